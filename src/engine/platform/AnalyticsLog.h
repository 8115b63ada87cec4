#pragma once
// The local record of analytics: one JSON object per line, appended to a file in the data folder
// ("analytics.jsonl"). When a line would take the file past its size limit, the file is moved to
// "<path>.1" (replacing an older one) and a new file begins, so the record never grows without bound.
// Both the cloud service and the attribution service of the desktop write here.
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/data/Json.h"

namespace engine {

class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr uint64_t kDefaultMaxBytes = 4ull * 1024 * 1024;

    explicit AnalyticsLog(std::string path, uint64_t maxBytes = kDefaultMaxBytes)
        : mPath(std::move(path)), mMaxBytes(maxBytes) {}

    // Writes {"time": <UTC now>, "source": source, then every member of `fields`} as one line.
    void Append(const std::string& source, const Json& fields);
    const std::string& Path() const { return mPath; }
    std::string RotatedPath() const { return mPath + ".1"; }

    // "2024-06-01T12:00:00.000Z" for UTC microseconds since 1970.
    static std::string FormatUtc(int64_t unixMicros);

private:
    std::mutex mMutex;
    std::string mPath;
    uint64_t mMaxBytes;
};

} // namespace engine
