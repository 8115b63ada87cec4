/*
 * Makes a uniquely named directory under the system's temporary path and deletes it with all its
 * content when the object goes out of scope; paths given to the methods are relative to it.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards; files are written with Write.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kftest {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kf-test-XXXXXX").string();
        // mkdtemp writes the name it chose over the six X's, so it needs a writable buffer.
        char* made = mkdtemp(pattern.data());
        mPath = made ? made : pattern;
    }
    ~ScratchFolder() {
        // With an error code remove_all reports a file error instead of throwing it out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string operator/(const std::string& rel) const { return (mPath / rel).string(); }

    void Write(const std::string& rel, const std::string& text) const {
        auto file = mPath / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string Read(const std::string& rel) const {
        std::ifstream in(mPath / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& rel) const { return std::filesystem::exists(mPath / rel); }

private:
    std::filesystem::path mPath;
};

} // namespace kftest
