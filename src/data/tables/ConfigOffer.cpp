/*
 * Converts imported sheet rows into offers and replaces the table's list only after every row has
 * converted.
 */
#include "data/tables/ConfigOffer.h"

#include <stdexcept>

#include "engine/core/Log.h"

void ConfigOffer::Sync() {
    ReadSheet::FillData<ConfigOfferRecord>(sheetId, gridId, [this](std::vector<ConfigOfferRecord> rows) {
        std::vector<LevelOfferInfo> offers;
        try {
            // The offers are built in a local list, so a throw from one bad row leaves records
            // untouched.
            offers = OffersFromRows(rows);
        } catch (const std::invalid_argument& e) {
            engine::Log::Error("ConfigOffer: tab ", gridId, ": ", e.what(), "; the table keeps its offers");
            return;
        }
        // Reached only after a full conversion; the table is then marked changed.
        records = std::move(offers);
        MarkChanged();
    });
}

std::vector<LevelOfferInfo> ConfigOffer::OffersFromRows(const std::vector<ConfigOfferRecord>& rows) {
    std::vector<LevelOfferInfo> offers;
    offers.reserve(rows.size());
    for (const auto& row : rows) {
        LevelOfferInfo offer;
        offer.Init(row);
        offers.push_back(std::move(offer));
    }
    return offers;
}
