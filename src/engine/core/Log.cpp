/*
 * Turns each message into sanitized text and hands it to stderr, the log file and the installed
 * captures. One process-wide state behind a mutex holds the file, its counted size and the capture
 * list; Write, SetFile and the captures' construction and destruction take that mutex. Write
 * rotates the file when the count has reached the cap. Each capture guards its own lines with a
 * second mutex, so reading them does not hold up the log.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/FileRotation.h"

namespace engine {
namespace {

// The log is process-wide by nature (the HTTP and audio threads write to it too).
struct LogState {
    std::mutex mutex;
    std::ofstream file;
    std::string path;
    uintmax_t fileBytes = 0;
    LogLevel consoleLevel = LogLevel::Info;
    std::vector<LogCapture*> captures;
};

LogState& Logs() {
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

// Length of the valid UTF-8 sequence at p (0 when it is not one).
size_t Utf8Length(std::string_view s, size_t p) {
    const auto b = static_cast<unsigned char>(s[p]);
    // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three. A continuation byte such
    // as 0x80 cannot start a sequence and gives 0.
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    // A sequence cut off by the end of the text counts as broken.
    if (n == 0 || p + n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[p + i]) & 0xC0) != 0x80) return 0;
    if (n == 2 && b < 0xC2) return 0; // overlong
    return n;
}

// Byte 0x1B is written as the four characters \x1b.
void AppendHex(std::string& out, unsigned char b) {
    static const char* hex = "0123456789abcdef";
    out += "\\x";
    out += hex[b >> 4];
    out += hex[b & 0x0F];
}

// Keeps line breaks and tabs (messages may span lines), escapes the other control bytes and broken UTF-8.
std::string Sanitize(const std::string& text) {
    // A first pass only checks, so ordinary text is returned without being rebuilt.
    bool clean = true;
    for (size_t i = 0; i < text.size() && clean;) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b < 0x20 && b != '\n' && b != '\t') || b == 0x7F) clean = false;
        const size_t n = Utf8Length(text, i);
        if (n == 0) clean = false;
        i += n ? n : 1;
    }
    if (clean) return text;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t n = Utf8Length(text, i);
        // Only one byte is escaped at a time, so the next is judged afresh: 0xC3 followed by 'A'
        // becomes \xc3A, and the letter survives.
        if (n == 0 || (b < 0x20 && b != '\n' && b != '\t') || b == 0x7F) {
            AppendHex(out, b);
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

// The caller holds the mutex. Appending continues an existing file, so the count starts from its
// size on disk, or from 0 when that cannot be read.
void OpenFile(LogState& s) {
    s.file.open(s.path, std::ios::app);
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(s.path, ec);
    s.fileBytes = ec ? 0 : size;
}

} // namespace

std::string Log::Printable(std::string_view bytes, size_t maxBytes) {
    std::string out;
    size_t i = 0;
    // maxBytes counts input bytes, not output, and a sequence that starts below the limit is kept
    // whole: with a limit of 4, "abc" and a two-byte character all pass.
    for (; i < bytes.size() && i < maxBytes;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const size_t n = Utf8Length(bytes, i);
        if (b == '\n') out += "\\n";
        else if (b == '\t') out += "\\t";
        else if (n == 0 || b < 0x20 || b == 0x7F) AppendHex(out, b);
        else {
            out.append(bytes.substr(i, n));
            i += n;
            continue;
        }
        ++i;
    }
    if (i < bytes.size()) out += "...";
    return out;
}

// The lock is held across all outputs, so lines from several threads keep the same order in each.
void Log::Write(LogLevel level, const std::string& raw) {
    const std::string text = Sanitize(raw);
    LogState& s = Logs();
    std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    // Checked before writing, so the last line may carry the file past the cap.
    if (s.file.is_open() && s.fileBytes >= kMaxFileBytes) {
        // Closed before the move, so that OpenFile can open the path anew.
        s.file.close();
        FileRotation::Rotate(s.path);
        OpenFile(s);
    }
    if (s.file.is_open()) {
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::tm tmUtc{};
        gmtime_r(&now, &tmUtc);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tmUtc);
        s.file << stamp << " [" << LevelName(level) << "] " << text << '\n';
        // Flushed per line so that the last messages are in the file if the process crashes.
        s.file.flush();
        // The 5 counts the fixed characters: " [", "] " and the line break.
        s.fileBytes += std::strlen(stamp) + std::strlen(LevelName(level)) + text.size() + 5;
    }
    for (LogCapture* c : s.captures) {
        // Lock order is the log's mutex first, then the capture's; taking them the other way round
        // elsewhere could deadlock.
        std::lock_guard inner(c->mMutex);
        c->mLines.push_back({level, text});
    }
}

void Log::SetFile(const std::string& path) {
    LogState& s = Logs();
    std::lock_guard lock(s.mutex);
    // An ofstream that is already open refuses a second open.
    if (s.file.is_open()) s.file.close();
    s.path = path;
    if (path.empty()) return;
    // A log left over large from an earlier run starts over, the old one kept as "<file>.1".
    FileRotation::RotateIfOver(path, kMaxFileBytes);
    OpenFile(s);
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = Logs();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

// The log keeps this raw address until the destructor takes it out, so a capture must not move.
LogCapture::LogCapture() {
    LogState& s = Logs();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

// Waiting for the log's mutex ensures that no Write is still adding to this capture when its
// members go away.
LogCapture::~LogCapture() {
    LogState& s = Logs();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

// Returns a copy, as other threads may go on writing.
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

// Searches the sanitized text, so a control byte has to be looked for in its \xNN form.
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
