#include "data/record/RecordServices.h"

#include "boot/RecordServicesLive.h"

namespace {
std::shared_ptr<RecordServices>& Slot() {
    static std::shared_ptr<RecordServices> services;
    return services;
}
} // namespace

RecordServices& RecordServices::I() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<RecordServicesLive>();
    return *slot;
}

void RecordServices::SetInstance(std::shared_ptr<RecordServices> services) { Slot() = std::move(services); }

void RecordServices::ResetForTests() { Slot().reset(); }
