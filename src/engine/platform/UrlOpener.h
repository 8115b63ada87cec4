#pragma once
// Opens a web address in the system browser. Only http and https addresses are opened (anything else is
// refused with an error); the desktop starts xdg-open directly with the address as its one argument, never
// through a shell. The test double records what it was asked to open.
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False and *error when the address is refused or the browser could not be started.
    virtual bool Open(const std::string& url, std::string* error = nullptr) = 0;

    // The rule every opener applies: an http or https scheme, a host, no spaces or control characters.
    static bool Check(const std::string& url, std::string* error = nullptr);
};

class DesktopUrlOpener : public UrlOpener {
public:
    // `program` is looked up on PATH ("xdg-open"; tests pass a harmless one).
    explicit DesktopUrlOpener(std::string program = "xdg-open") : mProgram(std::move(program)) {}
    bool Open(const std::string& url, std::string* error = nullptr) override;

private:
    std::string mProgram;
};

class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url, std::string* error = nullptr) override;
    const std::vector<std::string>& Opened() const { return mOpened; }
    const std::vector<std::string>& Refused() const { return mRefused; }

private:
    std::vector<std::string> mOpened;
    std::vector<std::string> mRefused;
};

} // namespace engine
