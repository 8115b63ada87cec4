#pragma once
// The engine's log: every line goes to stderr and, once a file is set, to the log file in the data folder.
// Tests install a capture to check what was reported. Control bytes and broken UTF-8 never reach a line as
// they are (a damaged file quoted in a message cannot garble the terminal or the log); the file is capped:
// past kMaxFileBytes it moves to "<file>.1" and a new one starts.
#include <functional>
#include <mutex>
#include <sstream>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    template <class... A> static void Info(const A&... parts) { Write(LogLevel::Info, Concat(parts...)); }
    template <class... A> static void Warning(const A&... parts) { Write(LogLevel::Warning, Concat(parts...)); }
    template <class... A> static void Error(const A&... parts) { Write(LogLevel::Error, Concat(parts...)); }

    static void Write(LogLevel level, const std::string& text);

    static constexpr uintmax_t kMaxFileBytes = 1u << 20;

    // Opens (appending) the log file; an empty path closes it.
    static void SetFile(const std::string& path);
    // Lines below this level are not printed to stderr (they still reach the file and captures).
    static void SetConsoleLevel(LogLevel level);

    // Bytes from outside (a damaged file, an answer) shown on one line: printable UTF-8 stays, everything else
    // is written as \n, \t or \xNN; past maxBytes the text is cut with "...".
    static std::string Printable(std::string_view bytes, size_t maxBytes = 160);

    template <class... A> static std::string Concat(const A&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

// Collects every line written while it lives; used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Errors() const;
    std::vector<std::string> Warnings() const;
    bool Contains(const std::string& fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    mutable std::mutex mMutex;
    std::vector<LogLine> mLines;
};

} // namespace engine
