#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace engine {
namespace {

// The log is process-wide by nature (the HTTP and audio threads write to it too).
struct LogState {
    std::mutex mutex;
    std::ofstream file;
    LogLevel consoleLevel = LogLevel::Info;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

void Log::Write(LogLevel level, const std::string& text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    if (s.file.is_open()) {
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::tm tmUtc{};
        gmtime_r(&now, &tmUtc);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tmUtc);
        s.file << stamp << " [" << LevelName(level) << "] " << text << '\n';
        s.file.flush();
    }
    for (LogCapture* c : s.captures) {
        std::lock_guard inner(c->mMutex);
        c->mLines.push_back({level, text});
    }
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mMutex);
    return mLines;
}

std::vector<std::string> LogCapture::Errors() const {
    std::lock_guard lock(mMutex);
    std::vector<std::string> out;
    for (auto& l : mLines)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Warnings() const {
    std::lock_guard lock(mMutex);
    std::vector<std::string> out;
    for (auto& l : mLines)
        if (l.level == LogLevel::Warning) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(const std::string& fragment) const {
    std::lock_guard lock(mMutex);
    for (auto& l : mLines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mMutex);
    return static_cast<int>(std::count_if(mLines.begin(), mLines.end(), [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mMutex);
    mLines.clear();
}

} // namespace engine
