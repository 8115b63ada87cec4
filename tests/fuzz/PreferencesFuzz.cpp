// The preferences file: any bytes either load or start the store from defaults with a reason, and reading any
// key of any kind never fails.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/FilePreferences.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const std::string& File() {
    static const std::string file = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kfight-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) fuzz::Fail("cannot make a temporary folder");
        return pattern + "/prefs.json";
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::FilePreferences prefs(File());
    for (const char* key : {"didu", "trkofflineevent", "CloudFirstEvent", "", "0"}) {
        (void)prefs.GetInt(key, 7);
        (void)prefs.GetFloat(key, 0.5f);
        (void)prefs.GetString(key, "x");
    }
    // Nothing changed, so nothing is written over the file (a damaged one is kept for whoever looks at it).
    return 0;
}
