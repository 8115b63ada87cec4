/*
 * Builds one JSON line per record, stamps it with UTC time and appends it to the log file, moving
 * the file aside first when the line would not fit. The line is built before the mutex is taken;
 * the size check, the move and the write share one lock.
 */
#include "engine/platform/AnalyticsLog.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

std::string AnalyticsLog::FormatUtc(int64_t unixMicros) {
    int64_t seconds = unixMicros / 1000000;
    int64_t micros = unixMicros % 1000000;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 becomes second -1
    // with 999999 micros, printed as 23:59:59.999.
    if (micros < 0) {
        micros += 1000000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(micros / 1000));
    return buf;
}

void AnalyticsLog::Append(const std::string& source, const Json& fields) {
    Json line = Json::object();
    line["time"] = FormatUtc(Clock::UtcNowMicros());
    line["source"] = source;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = *it;
    const std::string text = DumpJson(line) + "\n";

    std::lock_guard lock(mMutex);
    std::error_code ec;
    const auto size = std::filesystem::file_size(mPath, ec);
    // A missing file sets ec and an empty one has size 0, so neither is rotated.
    if (!ec && size > 0 && size + text.size() > mMaxBytes) {
        std::filesystem::rename(mPath, RotatedPath(), ec);
        if (ec) Log::Error("analytics log: cannot rotate ", mPath, ": ", ec.message());
    }
    std::ofstream out(mPath, std::ios::app | std::ios::binary);
    if (out) out << text;
    if (!out) Log::Error("analytics log: cannot write ", mPath);
}

} // namespace engine
