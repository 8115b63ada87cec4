#pragma once
// What the picture tools share: the `TOOL [--size WxH] OUTDIR` command line, the output and scratch folders,
// and a screenshot written with its path on stdout (or the reason on stderr). Header only: every .cpp in
// tools/ is a program of its own.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/HeadlessView.h"

class ToolOutput {
public:
    // "WxH" with each side in [smallest, 8192].
    static bool ParseSize(const std::string& text, int& width, int& height, int smallest = 1) {
        const auto x = text.find('x');
        if (x == std::string::npos) return false;
        const char* b = text.data();
        auto w = std::from_chars(b, b + x, width);
        auto h = std::from_chars(b + x + 1, b + text.size(), height);
        return w.ec == std::errc() && w.ptr == b + x && h.ec == std::errc() && h.ptr == b + text.size() &&
               width >= smallest && height >= smallest && width <= 8192 && height <= 8192;
    }

    struct ShotArgs {
        int width = engine::HeadlessView::kDefaultWidth;
        int height = engine::HeadlessView::kDefaultHeight;
        std::filesystem::path dir;
    };
    // `[--size WxH] OUTDIR`, with the folder made; none (and the reason on stderr: exit 2) on a bad line.
    static std::optional<ShotArgs> ParseShotArgs(const char* tool, int argc, char** argv) {
        ShotArgs args;
        std::string outDir;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--size" && i + 1 < argc) {
                if (!ParseSize(argv[++i], args.width, args.height)) {
                    std::fprintf(stderr, "%s: --size wants WxH, got \"%s\"\n", tool, argv[i]);
                    return std::nullopt;
                }
            } else if (!a.empty() && a[0] != '-' && outDir.empty()) {
                outDir = a;
            } else {
                outDir.clear();
                break;
            }
        }
        if (outDir.empty()) {
            std::fprintf(stderr, "usage: %s [--size WxH] OUTDIR\n", tool);
            return std::nullopt;
        }
        args.dir = outDir;
        MakeFolder(args.dir);
        return args;
    }

    // The first argument, or the current folder, made. A folder that cannot be made shows when a picture
    // cannot be written into it.
    static std::filesystem::path OutputFolder(int argc, char** argv) {
        std::filesystem::path out = argc > 1 ? argv[1] : ".";
        MakeFolder(out);
        return out;
    }
    static void MakeFolder(const std::filesystem::path& dir) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    }

    // A fresh folder under the system's temporary folder for everything a run writes besides its pictures;
    // empty (and the reason on stderr) when none can be made.
    static std::string ScratchFolder(const char* tool, const std::string& prefix) {
        std::string scratch = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(scratch.data())) return scratch;
        std::fprintf(stderr, "%s: no temporary folder\n", tool);
        return {};
    }

    static bool WriteShot(const char* tool, engine::HeadlessView& view, const std::string& file) {
        std::string error;
        if (!view.Screenshot(file, &error)) {
            std::fprintf(stderr, "%s: cannot write %s: %s\n", tool, file.c_str(), error.c_str());
            return false;
        }
        std::printf("%s\n", file.c_str());
        return true;
    }
};
