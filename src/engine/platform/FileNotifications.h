#pragma once
// The desktop stand-in for local notifications: every channel registration and every scheduled notification
// is appended as one JSON line to a file in the data folder ("notifications.jsonl"):
//   {"event":"channels","channels":[{"id":"Comback","name":"Default Game Channel",...}]}
//   {"event":"schedule","id":1,"title":"...","body":"...","group":"Comback","deliveryTime":"2024-05-01T18:20:00",...}
// The record is capped: past kMaxFileBytes it moves to "notifications.jsonl.1" and a new one starts.
#include <cstdint>
#include <string>

#include "engine/platform/LocalNotifications.h"

namespace engine {

class FileNotifications : public LocalNotifications {
public:
    static constexpr uintmax_t kMaxFileBytes = 256u << 10;

    explicit FileNotifications(std::string path, uintmax_t maxBytes = kMaxFileBytes)
        : mPath(std::move(path)), mMaxBytes(maxBytes) {}

    void Initialize(const std::vector<NotificationChannel>& channels) override;
    const std::string& Path() const { return mPath; }

protected:
    void OnScheduled(const PendingNotification& pending) override;

private:
    void Append(const Json& line);
    std::string mPath;
    uintmax_t mMaxBytes;
};

} // namespace engine
