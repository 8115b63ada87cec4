/*
 * Vets web addresses and hands accepted ones to a helper program, or merely records them in the
 * test double. Both openers go through Check first, so they refuse the same addresses.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

bool UrlOpener::Check(const std::string& url, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (url.empty() || url.size() > 8192) return fail("the address is empty or too long");
    // Read as unsigned, so UTF-8 bytes from 0x80 up pass; as signed values they would be negative
    // and be refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return fail("the address holds spaces or control characters");
    size_t sep = url.find("://");
    if (sep == std::string::npos) return fail("only http and https addresses are opened");
    std::string scheme = url.substr(0, sep);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return fail("only http and https addresses are opened");
    size_t hostStart = sep + 3;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if (authority.empty() || authority.front() == ':') return fail("the address has no host");
    return true;
}

bool DesktopUrlOpener::Open(const std::string& url, std::string* error) {
    std::string why;
    if (!Check(url, &why)) {
        Log::Error("url opener: refused an address: ", why);
        if (error) *error = why;
        return false;
    }
    // An argument vector, no shell: the address cannot become a command.
    std::string program = mProgram;
    std::string arg = url;
    // argv needs writable strings, hence the copies; the null ends the list.
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so rc goes to strerror, not errno.
    if (rc != 0) {
        why = "cannot start " + mProgram + ": " + std::strerror(rc);
        Log::Error("url opener: ", why);
        if (error) *error = why;
        return false;
    }
    // Reap the helper when it ends so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool RecordingUrlOpener::Open(const std::string& url, std::string* error) {
    if (!Check(url, error)) {
        mRefused.push_back(url);
        return false;
    }
    mOpened.push_back(url);
    return true;
}

} // namespace engine
