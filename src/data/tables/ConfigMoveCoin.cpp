/*
 * Scans to the end and keeps the last fitting row: with targets 0, 10 and 50, amount 20 gives row
 * 10.
 */
#include "data/tables/ConfigMoveCoin.h"

const ConfigMoveCoinRecord* ConfigMoveCoin::GetForAmount(int32_t amount) const {
    const ConfigMoveCoinRecord* found = nullptr;
    for (const auto& r : records)
        if (r.targetAmount <= amount) found = &r;
    return found ? found : (records.empty() ? nullptr : &records.front());
}
