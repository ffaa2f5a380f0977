#pragma once
// The command line of the game binary: the automation options, plus any the game adds.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    bool headless = false;              // no window, no audio device
    bool softDraw = false;              // our rasteriser draws the window, even with a GPU
    bool fixedDt = false;               // every frame is exactly 1/60 s
    bool verbose = false;               // debug lines on the terminal too, not only in the log
    std::optional<std::uint64_t> seed;  // seeds every random source
    std::optional<long long> clock;     // the device clock starts here (seconds since 1970)
    std::filesystem::path dataDir;      // writable folder (empty: the default)
    std::filesystem::path packageDir;   // app package (empty: the default)
    std::filesystem::path script;       // input script to run
    std::optional<double> runFor;       // stop after this much game time
    std::filesystem::path stateOut;     // state dump written at exit
    bool help = false;
    bool version = false;
};

// An option the game adds ("--server URL"): `handle` gets the value (empty without one) and
// returns false for a bad value.
struct ExtraOption {
    std::string name;       // with the dashes
    std::string valueName;  // empty: a flag without value
    std::string help;
    std::function<bool(const std::string& value)> handle;
};

// Nullopt with a one-line message in `error` for an unknown option or a bad value.
std::optional<AppOptions> parseAppOptions(const std::vector<std::string>& args,
                                          const std::vector<ExtraOption>& extras,
                                          std::string& error);
std::string appUsage(const std::string& program, const std::vector<ExtraOption>& extras);

}  // namespace engine
