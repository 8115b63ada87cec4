#pragma once
// Shared by the fuzz targets: the input as text, a quiet log, and a failure that stops the run with a reason
// (libFuzzer keeps the input that caused it).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

// The device id the save-set target unscrambles with (the seeds are scrambled with it).
inline constexpr const char* kDeviceId = "2f0c6f7e-8d4b-4c1a-9e2f-5b7d3a1c9e04";

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Loaders report bad input in the log; at fuzzing speed that would be all the run prints. Lines still pass
// through the log's own cleaning, which is part of what is tested.
inline void QuietLog() {
    static const bool done = [] {
        engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
        return true;
    }();
    (void)done;
}

// A broken promise of the loader (not bad input, which it must take): report and stop.
[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// The first byte chooses among n kinds; the rest is the input. Empty input gives kind 0 and no text.
inline size_t Choose(const uint8_t*& data, size_t& size, size_t n) {
    if (size == 0) return 0;
    const size_t kind = data[0] % n;
    ++data;
    --size;
    return kind;
}

} // namespace fuzz
