/*
 * Holds the one shared instance and the factory that builds it on first use, so a factory or
 * instance must be set before I() is called.
 */
#include "data/record/RecordServices.h"

#include <stdexcept>

#include "framework/ProcessState.h"

KF_REGISTER_RESET(RecordServices::ResetForTests)

namespace {
// A function-local static is built on first call, so registration during program start does not
// depend on initialization order between source files.
std::shared_ptr<RecordServices>& Slot() {
    static std::shared_ptr<RecordServices> services;
    return services;
}
std::function<std::shared_ptr<RecordServices>()>& DefaultFactory() {
    static std::function<std::shared_ptr<RecordServices>()> factory;
    return factory;
}
} // namespace

RecordServices& RecordServices::I() {
    auto& slot = Slot();
    if (!slot) {
        if (!DefaultFactory()) throw std::logic_error("RecordServices: no implementation is registered");
        slot = DefaultFactory()();
    }
    return *slot;
}

void RecordServices::SetInstance(std::shared_ptr<RecordServices> services) { Slot() = std::move(services); }

void RecordServices::SetDefaultFactory(std::function<std::shared_ptr<RecordServices>()> factory) {
    DefaultFactory() = std::move(factory);
}

// The factory stays registered, so the next I() builds a new instance.
void RecordServices::ResetForTests() { Slot().reset(); }
