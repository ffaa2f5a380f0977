/*
 * Parses the command line into AppOptions and writes the matching help text. Built-in options are
 * tried first, then those the program passes as extras, whose handlers are called during the scan.
 * The first bad argument ends parsing with nullopt and a message in error. The help table and the
 * parser's chain of comparisons are separate, so a new built-in option has to be added to both.
 */
#include "engine/backend/app_options.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// The whole string must be the number: "12abc" stops before the end and fails, as do an empty
// string, a leading space and a value too large for T. For an unsigned T a minus sign fails too.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Used for the help text only; parsing does not consult it.
struct Builtin {
    const char* name;
    const char* value;  // nullptr: flag
    const char* help;
};

constexpr Builtin kBuiltins[] = {
    {"--headless", nullptr, "no window and no audio device"},
    {"--fixed-dt", nullptr, "every frame advances exactly 1/60 s"},
    {"--soft-draw", nullptr,
     "draw the window with the built-in rasteriser (the default where there is no GPU renderer)"},
    {"--seed", "N", "seed every random source with N (the clock starts at 2026-01-01 unless --clock)"},
    {"--clock", "T", "start the device clock at T (seconds since 1970)"},
    {"--data-dir", "DIR", "writable folder (default $XDG_DATA_HOME/reefshot)"},
    {"--package", "DIR", "app package folder (default: beside the build, or $REEFSHOT_PACKAGE)"},
    {"--script", "FILE",
     "drive input from FILE (wait, tap, down/move/up, key/keydown/keyup NAME, shot, quit...)"},
    {"--run-for", "S", "stop after S seconds of game time"},
    {"--state-out", "FILE", "write the player record, files and settings as JSON at exit"},
    {"--verbose", nullptr,
     "show the debug lines on the terminal too (they always go to DATA/logs/reefshot.log)"},
    {"--help", nullptr, "show this help"},
    {"--version", nullptr, "show the version"},
};

}  // namespace

std::optional<AppOptions> parseAppOptions(const std::vector<std::string>& args,
                                          const std::vector<ExtraOption>& extras,
                                          std::string& error) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. It takes whatever follows: in "--seed --headless" the seed's value is
        // "--headless", which is then refused as a number.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Names must match in full, so "--seed=5" is an unknown option. When an option is repeated
        // the last value stays.
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fixed-dt") {
            o.fixedDt = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--soft-draw") {
            o.softDraw = true;
        } else if (a == "--help" || a == "-h") {
            // Help and version only set a flag and the scan goes on, so a bad argument after them
            // still makes parsing fail.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, n)) {
                error = "--seed: not a number: " + v;
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--clock") {
            long long t = 0;
            if (!value(v)) return std::nullopt;
            // A signed type lets "-5" through parseNumber, so negative times need their own check.
            if (!parseNumber(v, t) || t < 0) {
                error = "--clock: not a time in seconds: " + v;
                return std::nullopt;
            }
            o.clock = t;
        } else if (a == "--run-for") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            // from_chars accepts "inf" and "nan" for a double, hence the test for a finite number.
            if (!parseNumber(v, s) || !std::isfinite(s) || s < 0) {
                error = "--run-for: not a number of seconds: " + v;
                return std::nullopt;
            }
            o.runFor = s;
        } else if (a == "--data-dir" || a == "--package" || a == "--script" || a == "--state-out") {
            if (!value(v)) return std::nullopt;
            // An empty argument counts as a value for value(), but these four need a real path.
            if (v.empty()) {
                error = a + " needs a non-empty value";
                return std::nullopt;
            }
            if (a == "--data-dir")
                o.dataDir = v;
            else if (a == "--package")
                o.packageDir = v;
            else if (a == "--script")
                o.script = v;
            else
                o.stateOut = v;
        } else {
            const ExtraOption* extra = nullptr;
            for (const auto& e : extras) {
                // There is no break, so of two extras with the same name the later one is used. An
                // extra named like a built-in option is not reached at all.
                if (e.name == a) extra = &e;
            }
            if (!extra) {
                error = "unknown option: " + a;
                return std::nullopt;
            }
            // An empty valueName marks a flag: no argument is consumed and the handler receives an
            // empty string.
            if (!extra->valueName.empty() && !value(v)) return std::nullopt;
            // The handler acts at once, so what it changed remains even if a later argument fails.
            // An extra without a handler is accepted and ignored.
            if (extra->handle && !extra->handle(v)) {
                error = a + ": bad value: " + v;
                return std::nullopt;
            }
        }
    }
    return o;
}

std::string appUsage(const std::string& program, const std::vector<ExtraOption>& extras) {
    std::string out = "usage: " + program + " [options]\n";
    const auto line = [&](const std::string& name, const std::string& value,
                          const std::string& help) {
        std::string left = "  " + name + (value.empty() ? "" : " " + value);
        // Help texts line up at column 22: "  --seed N" has 10 characters and gets 12 spaces. A
        // left part of 22 or more gets a single space, so the two columns do not run together.
        if (left.size() < 22)
            left.resize(22, ' ');
        else
            left += ' ';
        out += left + help + "\n";
    };
    // A null value marks a flag and is turned into an empty string, since a std::string must not
    // be built from a null pointer.
    for (const auto& b : kBuiltins) line(b.name, b.value ? b.value : "", b.help);
    for (const auto& e : extras) line(e.name, e.valueName, e.help);
    return out;
}

}  // namespace engine
