#pragma once
// The program around the game: reads the command line, sets up files, settings, random sources
// and the clock, opens the window (or runs headless), and runs the frame loop until the window
// closes, the script quits or the --run-for time is up. The game plugs in through hooks.
//
// Exit status: 0 when the run ended as asked; 1 when something failed on the way (no window, a
// screenshot or the state file could not be written); 2 for a bad command line or script.

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/app_options.h"
#include "engine/core/scene.h"

namespace engine {

class Runtime {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    static constexpr float kMaxFrameTime = 0.1f;  // real frame times are capped here
    static constexpr int kDefaultWidth = 1024, kDefaultHeight = 768;

    struct Hooks {
        // Called once the folders and settings are ready, before the window opens: work that
        // can start early (the first screen's pictures decoding on the workers).
        std::function<void()> prepare;
        // The scene shown first; called once everything is set up.
        std::function<Ptr<Scene>()> firstScene;
        // The JSON written to --state-out; by default the settings and the text files of the
        // writable folder (see stateJson).
        std::function<std::string()> stateOut;
        // The app goes to the background (window minimised, script "background") and back.
        std::function<void()> background;
        std::function<void()> foreground;
        // What --version prints (a line).
        std::string version;
        // The package picture of the window's icon; none when empty.
        std::string icon;
        // Options the game adds to the command line.
        std::vector<ExtraOption> options;
    };

    static int run(int argc, char** argv, Hooks hooks);

    // Ends the running loop after the current frame, as a finished run (status 0). Safe from
    // any thread.
    static void requestQuit();
    // The options of the running program (defaults before run() parsed them).
    static const AppOptions& options();
    // The window (or the headless frame and its screenshots) starts at this size in pixels
    // instead of the default; set before run() opens it, from a command-line option say.
    static void setWindowSize(int width, int height);

    // {"settings": {...}, "files": {name: content}}: every setting and every regular file of the
    // writable folder up to 1 MiB that is valid UTF-8 text, names sorted.
    static std::string stateJson();
};

}  // namespace engine
