#pragma once
// Where day-based and time-limited logic reads the time: the device clock in UTC, read afresh every time.
// One component placed in a scene registers itself when created; users reach it through TimeServer::I().
// The server list is kept for scene data, but no time is fetched from servers.
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "framework/singleton/ManualSingletonMono.h"
#include "framework/time/DateTime.h"

namespace KFramework {

class TimeServer : public ManualSingletonMono<TimeServer> {
public:
    struct TimerServerFormat {
        enum class TimeTypeFormat { Second = 0, Tick = 1, FileTime = 2 };
        TimerServerFormat() = default;
        TimerServerFormat(std::string url, std::string field, TimeTypeFormat timeType)
            : ServerURL(std::move(url)), TimeField(std::move(field)), SecondTypeFormat(timeType) {}
        std::string ServerURL;
        std::string TimeField;
        TimeTypeFormat SecondTypeFormat = TimeTypeFormat::Second;
        KF_FIELDS(TimerServerFormat, ServerURL, TimeField, SecondTypeFormat)
    };

    // The device clock's current UTC time (Utility::GetCurrentTime), never cached.
    DateTime CurrentDateTime() const;
    bool IsServerTime() const { return true; }

    KF_FIELDS(TimeServer, mServerInfo)

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<TimerServerFormat> mServerInfo;
    int mCurrentServerIndex = 0;
    bool mIsTimeUpdated = false;
    double mOffsetTime = 0.0;
    bool mIsServerTime = false;
    DateTime mBeginDefaultTime{1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc};
    DateTime _CurrentDateTime;
};

} // namespace KFramework
