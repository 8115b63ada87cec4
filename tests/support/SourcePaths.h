#pragma once
// Where the tests' own files lie in the source tree. The compile cache builds with paths relative to its base
// folder, so __FILE__ cannot be trusted from the folder ctest runs in; the assets folder the test environment
// names (KF_ASSETS_DIR, <source>/assets) can.
#include <cstdlib>
#include <filesystem>

namespace kftest {

// <source>/tests
inline std::filesystem::path TestsSourceDir() {
    const char* assets = std::getenv("KF_ASSETS_DIR");
    // Run by hand without the test environment: the header's own place, good from the build folder.
    if (assets == nullptr || *assets == '\0') return std::filesystem::path(__FILE__).parent_path().parent_path();
    return std::filesystem::path(assets).parent_path() / "tests";
}

} // namespace kftest
