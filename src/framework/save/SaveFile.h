#pragma once
// File operations of the save manager. Writes are atomic: the bytes go to a temporary of their own
// ("<file>.tmp-XXXXXX") in the same folder, are flushed to the disk, and the temporary is renamed over the
// file, so a crash at any moment leaves either the old or the new content. Failures throw std::system_error
// naming the file.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace KFramework {

class SaveFile {
public:
    static bool Exists(const std::string& path);
    static std::vector<uint8_t> ReadAll(const std::string& path);
    // With a backup path, an existing file is first renamed to it (replacing the old backup) once the new
    // content is safely on disk.
    static void WriteAtomic(const std::string& path, std::span<const uint8_t> bytes,
                            const std::string& backupPath = {});
    // Copies the file next to itself as "<file>.unreadable.<UTC time>" (AtomicFile::AsidePath) and returns the
    // copy's path.
    static std::string KeepAside(const std::string& path);
    static void EnsureFolder(const std::string& folder);
    static void Remove(const std::string& path);
};

} // namespace KFramework
