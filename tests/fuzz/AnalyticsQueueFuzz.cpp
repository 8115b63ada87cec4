// The held analytics queue (the preference "trkofflineevent"): any text is a queue of at most MAX_EVENT
// well-formed events or an error; a queue that reads gives back its parameters and stores as text that reads
// to the same queue.
#include "services/tracking/OfflineEventHandler.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    OfflineEventHandler queue;
    std::string error;
    if (!OfflineEventHandler::FromText(fuzz::Text(data, size), queue, &error)) {
        if (error.empty()) fuzz::Fail("a queue was refused without a reason");
        if (!queue.events.empty()) fuzz::Fail("a refused queue kept events");
        return 0;
    }
    if (queue.events.size() > OfflineEventHandler::MAX_EVENT) fuzz::Fail("a queue read longer than its limit");
    for (const OfflineEvent& e : queue.events) {
        if (!e.IsWellFormed()) fuzz::Fail("a queue read an event whose lists differ in length", e.eName);
        (void)e.GetParams();
    }
    const std::string stored = queue.ToText();
    OfflineEventHandler back;
    if (!OfflineEventHandler::FromText(stored, back, &error)) fuzz::Fail("a stored queue does not read back", error);
    if (back.events != queue.events) fuzz::Fail("a stored queue reads back different", stored);
    return 0;
}
