/*
 * Records notification channels and scheduled notifications as JSON, one object per line, appended
 * to a file that is rotated by size.
 */
#include "engine/platform/FileNotifications.h"

#include <fstream>

#include "engine/core/FileRotation.h"
#include "engine/core/Log.h"

namespace engine {

void FileNotifications::Initialize(const std::vector<NotificationChannel>& channels) {
    LocalNotifications::Initialize(channels);
    Json line = Json::object();
    line["event"] = "channels";
    line["channels"] = Json::array();
    for (const auto& c : channels) line["channels"].push_back(ToJson(c));
    Append(line);
}

void FileNotifications::OnScheduled(const PendingNotification& pending) {
    Json line = Json::object();
    line["event"] = "schedule";
    const Json fields = ToJson(pending);
    // The fields sit beside "event" in one flat object, so a field of that name would replace it.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = *it;
    Append(line);
}

void FileNotifications::Append(const Json& line) {
    // Done before the open, so the stream does not hold a file that is then rotated.
    FileRotation::RotateIfOver(mPath, mMaxBytes);
    std::ofstream out(mPath, std::ios::app | std::ios::binary);
    if (out) out << DumpJson(line) << '\n';
    if (!out) Log::Error("notifications: cannot write ", mPath);
}

} // namespace engine
