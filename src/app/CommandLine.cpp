/*
 * Turns the argument list into a CommandLine, or into one message about the first thing found
 * wrong. Parse walks the arguments from left to right and lets an option that needs a value take
 * the next argument. ParseNumber does the strict number reading for it. Usage is fixed text, so a
 * change to the options or their defaults has to be made there too.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <limits>

#include "engine/platform/Settings.h"

namespace {

// TooLarge is kept apart from Bad so that --frames can name its limit.
enum class NumberResult { Ok, TooLarge, Bad };

// The whole text must be the number: "12x", "+5" and " 5" are Bad. When the number overflows,
// from_chars still moves past all its digits, so the first check passes and the second one
// decides: for an int, 99999999999 is TooLarge and -99999999999 is Bad. On failure out keeps its
// old value.
template <class T> NumberResult ParseNumber(const std::string& text, T& out) {
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    if (res.ptr != text.data() + text.size() || text.empty()) return NumberResult::Bad;
    if (res.ec == std::errc::result_out_of_range) return text[0] == '-' ? NumberResult::Bad : NumberResult::TooLarge;
    return res.ec == std::errc() ? NumberResult::Ok : NumberResult::Bad;
}

} // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
    CommandLine cl;
    // The caller may pass a null error when it only needs to know whether parsing worked.
    auto fail = [&](const std::string& msg) {
        if (error) *error = msg;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value so that the loop does not read it again as an option. False means
        // the option was the last argument.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") cl.headless = true;
        else if (a == "--help" || a == "-h") cl.help = true;
        else if (a == "--validate") cl.validate = true;
        else if (a == "--debug") cl.debug = true;
        else if (a == "--frames") {
            if (!value(v)) return fail("--frames needs a whole number >= 0");
            const NumberResult r = ParseNumber(v, cl.frames);
            if (r == NumberResult::TooLarge)
                return fail("--frames " + v + " is too large (at most " + std::to_string(std::numeric_limits<int>::max()) + ")");
            // -1 stands for "no limit" inside the program only; typed on the command line it is
            // refused.
            if (r != NumberResult::Ok || cl.frames < 0) return fail("--frames needs a whole number >= 0");
        } else if (a == "--seed") {
            uint64_t s = 0;
            // An unsigned target makes from_chars reject a minus sign, so -1 is an error and does
            // not wrap to a huge seed.
            if (!value(v) || ParseNumber(v, s) != NumberResult::Ok) return fail("--seed needs a whole number");
            cl.seed = s;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir) || cl.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--assets") {
            if (!value(cl.assetsDir) || cl.assetsDir.empty()) return fail("--assets needs a folder");
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot) || cl.screenshot.empty()) return fail("--screenshot needs a file name");
        } else if (a == "--input-script") {
            if (!value(cl.inputScript) || cl.inputScript.empty()) return fail("--input-script needs a file name");
        } else if (a == "--size") {
            // For "1280x720" x is 4, and the parts are "1280" and "720". Only the first x splits,
            // so "1280x720x2" fails on "720x2". The search has to come before the substr calls,
            // which rely on x being valid.
            size_t x = std::string::npos;
            if (!value(v) || (x = v.find('x')) == std::string::npos ||
                ParseNumber(v.substr(0, x), cl.width) != NumberResult::Ok ||
                ParseNumber(v.substr(x + 1), cl.height) != NumberResult::Ok || cl.width < 64 || cl.height < 64)
                return fail("--size needs WIDTHxHEIGHT, at least 64x64");
        } else if (a == "--set") {
            if (!value(v)) return fail("--set needs key=value");
            // Checked the way the settings will take it, so a bad one is a usage error before anything starts.
            std::string why;
            // A new Settings for each override, used only for the check. The text itself is
            // stored, and App::Run passes it on to the platform services.
            engine::Settings probe;
            if (!probe.ApplyOverride(v, &why)) return fail("--set '" + v + "': " + why);
            // Overrides add up in the order given, while another option given twice keeps its last
            // value.
            cl.settings.push_back(v);
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    // Checked after the loop so that --headless may come before or after these options.
    if (!cl.screenshot.empty() && !cl.headless) return fail("--screenshot works with --headless");
    if (!cl.inputScript.empty() && !cl.headless) return fail("--input-script works with --headless");
    return cl;
}

std::string CommandLine::Usage() {
    return "usage: kfight [options]\n"
           "  (no options)        open the game window\n"
           "  --headless          run without a window, at a fixed 1/60 s step, as fast as the CPU allows\n"
           "  --frames N          headless: stop after N frames, 60 to a second of game time (default: run\n"
           "                      until the game quits or Ctrl+C, which quits with the quit save)\n"
           "  --screenshot FILE   headless: write the last frame as a PNG\n"
           "  --input-script FILE headless: play the clicks, keys and waits of a JSON script (see README);\n"
           "                      a step that cannot be done ends the run with exit code 1\n"
           "  --size WxH          window or screenshot size (default 1280x720)\n"
           "  --seed N            seed the random generator (same seed, same game)\n"
           "  --data-dir DIR      keep saves, preferences and logs in DIR (default $XDG_DATA_HOME/kfight)\n"
           "  --assets DIR        load content from DIR instead of the built-in assets folder\n"
           "  --set KEY=VALUE     override a setting of settings.json for this run\n"
           "                      (e.g. debug.colliders=true draws collider outlines; F3 in the window)\n"
           "  --validate          load every asset, report every error, exit 1 if any\n"
           "  --debug             enable the debug panels (a DEBUG button on the hub)\n"
           "  --help              this text\n"
           "A run that ends by itself: kfight --headless --frames 900 --screenshot demo.png (make demo).\n";
}
