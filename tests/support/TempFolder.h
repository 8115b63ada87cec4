#pragma once
// A fresh temporary folder, removed with everything in it when the object goes. The one temporary folder of
// every test program; files are written and read by their path relative to it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace kftest {

// The whole content of a file as bytes; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kfight-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return mPath; }
    // The path of `rel` inside the folder.
    std::string operator/(const std::string& rel) const { return (std::filesystem::path(mPath) / rel).string(); }

    // Writes `text` to `rel`, making the folders on the way.
    void Write(const std::string& rel, const std::string& text) const {
        const std::filesystem::path file = std::filesystem::path(mPath) / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string Read(const std::string& rel) const {
        std::ifstream in(std::filesystem::path(mPath) / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& rel) const { return std::filesystem::exists(std::filesystem::path(mPath) / rel); }

private:
    std::string mPath;
};

} // namespace kftest
