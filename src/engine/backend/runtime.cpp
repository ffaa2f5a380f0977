#include "engine/backend/runtime.h"

#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include "engine/backend/null_renderer.h"
#include "engine/backend/sdl_window.h"
#include "engine/backend/software_target.h"
#include "engine/backend/text_input.h"
#include "engine/core/director.h"
#include "engine/core/input_script.h"
#include "engine/io/audio.h"
#include "engine/io/clock.h"
#include "engine/io/http.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/files.h"
#include "engine/res/folder_lock.h"
#include "engine/res/image.h"
#include "engine/res/settings.h"
#include "engine/ui/focus_walk.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr Color4B kClearColor{0, 0, 0, 255};
constexpr std::uintmax_t kMaxDumpedFile = 1u << 20;

std::atomic<int> gSignal{0};
std::atomic<bool> gQuit{false};
AppOptions gOptions;
int gWindowWidth = Runtime::kDefaultWidth, gWindowHeight = Runtime::kDefaultHeight;

void onSignal(int sig) { gSignal = sig; }

// Work time of each frame (script, network, game, draw; not the pacing sleep): the exit line and
// the --stats-every lines show that nothing stalls the game thread or piles up.
struct FrameStats {
    static constexpr double kSlowMs = 50;
    static constexpr double kLateMs = 33;  // two frames at 60 a second: a visible stutter
    long long frames = 0;
    long long worstFrame = 0;
    long long slow = 0;  // frames above kSlowMs
    long long late = 0;  // frames above kLateMs
    double worstMs = 0;
    double totalMs = 0;
    double worstPollMs = 0;  // the network's share: polling the transfers and their answers

    void add(double ms) {
        ++frames;
        totalMs += ms;
        if (ms > kSlowMs) ++slow;
        if (ms > kLateMs) ++late;
        if (ms > worstMs) {
            worstMs = ms;
            worstFrame = frames;
        }
    }
};

std::size_t countNodes(Node& node) {
    std::size_t n = 1;
    for (const auto& child : node.children()) n += countNodes(*child);
    return n;
}

long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The kernel's high-water mark: a peak between two samples counts too.
long peakResidentKiB() {
    struct rusage usage {};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

fs::path defaultPackageDir() {
    if (const char* env = std::getenv("REEFSHOT_PACKAGE"); env && *env) return env;
    // In the build tree the binary is build/<preset>/src/reefshot beside build/<preset>/package;
    // installed it is <prefix>/bin/reefshot with <prefix>/share/reefshot/package.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "package";
    const fs::path prefix = exe.parent_path().parent_path();
    if (fs::is_directory(prefix / "package", ec)) return prefix / "package";
    return prefix / "share/reefshot/package";
}

fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "reefshot";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/reefshot";
    return fs::path(".reefshot");
}

bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80           ? 1
                        : (c >> 5) == 0x6  ? 2
                        : (c >> 4) == 0xE  ? 3
                        : (c >> 3) == 0x1E ? 4
                                           : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t') return false;
        i += n;
    }
    return true;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

// Every line of this run goes to "reefshot.log" in `dir` too; the last run's is kept beside it
// as "reefshot.log.old".
void openLogFile(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path file = dir / "reefshot.log";
    fs::rename(file, dir / "reefshot.log.old", ec);
    if (!setLogFile(file)) log("cannot write the log file %s", file.c_str());
}

// Draws the running scene once into an off-screen picture and writes it.
bool screenshot(const fs::path& file, Size frame) {
    auto target =
        SoftwareTarget::create(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (!target) return false;
    Director& d = Director::get();
    auto& r = target->renderer();
    r.setDesignSize(d.visibleSize());
    r.beginFrame(kClearColor);
    if (Scene* s = d.runningScene()) s->visit(r, Affine::identity(), DrawColor{});
    FocusWalk::get().draw(r);
    r.endFrame();
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    return target->savePng(file);
}

bool writeShot(const Image& frame, const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    return savePng(frame, file.string());
}

}  // namespace

std::string Runtime::stateJson() {
    // The folder is listed from disk: every save must have reached it.
    Files::get().waitForSaves();
    std::string out = "{\n  \"settings\": {";
    bool first = true;
    for (const auto& [k, v] : Settings::get().all()) {
        out += (first ? "\n    " : ",\n    ") + jsonString(k) + ": " + jsonString(v);
        first = false;
    }
    out += first ? "},\n  \"files\": {" : "\n  },\n  \"files\": {";
    std::map<std::string, std::string> files;
    std::error_code ec;
    const fs::path dir = Files::get().writableDir();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->file_size(ec) > kMaxDumpedFile) continue;
        const std::string name = it->path().filename().string();
        if (auto bytes = Files::get().read(it->path().string()); bytes && validUtf8(*bytes)) {
            files.emplace(name, std::move(*bytes));
        }
    }
    first = true;
    for (const auto& [k, v] : files) {
        out += (first ? "\n    " : ",\n    ") + jsonString(k) + ": " + jsonString(v);
        first = false;
    }
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

void Runtime::requestQuit() { gQuit = true; }

const AppOptions& Runtime::options() { return gOptions; }

void Runtime::setWindowSize(int width, int height) {
    gWindowWidth = width;
    gWindowHeight = height;
}

int Runtime::run(int argc, char** argv, Hooks hooks) {
#ifdef M_MMAP_THRESHOLD
    // Pictures are big blocks that come and go with the screens. By default the C library raises
    // its mmap threshold after the first one is freed and then keeps the later ones on the heap,
    // where freed space is seldom handed back: a fixed threshold gives every picture its own
    // mapping, returned when the picture goes (about 30 MB less after a few screen changes).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const std::string program = argc > 0 ? fs::path(argv[0]).filename().string() : "reefshot";
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    double statsEvery = 0;
    hooks.options.push_back(
        {"--stats-every", "S",
         "log frame times, node count and memory every S s of game time, and each frame over 33 ms",
         [&statsEvery](const std::string& value) {
             char* end = nullptr;
             statsEvery = std::strtod(value.c_str(), &end);
             return end != value.c_str() && *end == '\0' && statsEvery > 0;
         }});
    std::string error;
    const auto parsed = parseAppOptions(args, hooks.options, error);
    if (!parsed) {
        std::fprintf(stderr, "%s: %s (try --help)\n", program.c_str(), error.c_str());
        return 2;
    }
    gOptions = *parsed;
    gQuit = false;
    const AppOptions& opt = gOptions;
    if (opt.help) {
        std::fputs(appUsage(program, hooks.options).c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("%s\n", hooks.version.empty() ? program.c_str() : hooks.version.c_str());
        return 0;
    }

    std::optional<InputScript> script;
    if (!opt.script.empty()) {
        auto text = Files::get().read(fs::absolute(opt.script).string());
        if (!text) {
            std::fprintf(stderr, "%s: cannot read script %s\n", program.c_str(),
                         opt.script.c_str());
            return 2;
        }
        std::string why;
        script = InputScript::parse(*text, &why);
        if (!script) {
            std::fprintf(stderr, "%s: script %s: %s\n", program.c_str(), opt.script.c_str(),
                         why.c_str());
            return 2;
        }
    }

    const fs::path package = opt.packageDir.empty() ? defaultPackageDir() : opt.packageDir;
    std::error_code ec;
    if (!fs::is_directory(package, ec)) {
        std::fprintf(stderr, "%s: no app package at %s (build it, or pass --package DIR)\n",
                     program.c_str(), package.c_str());
        return 1;
    }
    const fs::path data = opt.dataDir.empty() ? defaultDataDir() : opt.dataDir;
    Files::get().setPackageDir(fs::absolute(package));
    Files::get().setWritableDir(fs::absolute(data));
    if (!fs::is_directory(Files::get().writableDir(), ec)) {
        std::fprintf(stderr, "%s: cannot use %s as the writable folder\n", program.c_str(),
                     data.c_str());
        return 1;
    }
    // One running copy per writable folder: two would each pay the same claims and overwrite
    // each other's saves. The second says so and leaves before it reads or writes anything.
    std::string lockError;
    const std::optional<FolderLock> folderLock =
        FolderLock::take(Files::get().writableDir(), lockError);
    if (!folderLock) {
        const std::string message = lockError +
                                    " (one save folder, one running game: close the "
                                    "other copy first, or give this one --data-dir)";
        std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
        // Started from a menu nobody reads stderr: the player is told in a box.
        if (!opt.headless) {
            std::string box = lockError +
                              ".\n\nOne save folder, one running game: close the "
                              "other copy first,\nor start this one with "
                              "--data-dir and another folder.";
            box[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(box[0])));
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Reefshot is already running",
                                     box.c_str(), nullptr);
        }
        return 1;
    }
    openLogFile(Files::get().writableDir() / "logs");
    setLogVerbose(opt.verbose);
    Settings::get().open(Files::get().writableDir() / "settings.txt");
    if (hooks.prepare) hooks.prepare();
    if (opt.seed)
        seedAll(*opt.seed);
    else
        seedFromEntropy();
    // A seeded run repeats exactly only if the device clock repeats too.
    constexpr long long kSeededClockStart = 1767225600;  // 2026-01-01 00:00 UTC
    if (opt.clock)
        fixClock(*opt.clock);
    else if (opt.seed)
        fixClock(kSeededClockStart);

    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    std::unique_ptr<SdlWindow> window;
    NullRenderer headlessRenderer(gWindowWidth, gWindowHeight);
    Renderer* renderer = &headlessRenderer;
    Director& director = Director::get();
    if (!opt.headless) {
        window = SdlWindow::open("Reefshot", gWindowWidth, gWindowHeight, opt.softDraw);
        if (!window) {
            std::fprintf(stderr, "%s: cannot open a window (no display? try --headless)\n",
                         program.c_str());
            return 1;
        }
        renderer = &window->renderer();
        if (!hooks.icon.empty())
            if (const auto icon = loadImage(hooks.icon)) window->setIcon(*icon);
    } else {
        director.setFrameSize(static_cast<float>(gWindowWidth), static_cast<float>(gWindowHeight));
        headlessRenderer.setDesignSize(director.visibleSize());
    }
    // Without a window nothing pumps SDL's events: a script's controller needs its own pump.
    std::unique_ptr<Gamepad> headlessPad;
    if (opt.headless && script && script->usesPad()) {
        headlessPad = std::make_unique<Gamepad>([](Vec2) {},
                                                [&] { return !director.touches().isTouching(0); });
    }
    Gamepad* pad = window ? &window->gamepad() : headlessPad.get();
    FocusWalk::get().reset();
    Audio::get().init(opt.headless);
    director.setRenderer(renderer);
    director.setRealTime(!opt.fixedDt);

    bool stop = false;
    bool failed = false;
    const auto toBackground = [&] {
        director.touches().cancelAll();
        if (hooks.background) hooks.background();
    };
    const auto toForeground = [&] {
        if (hooks.foreground) hooks.foreground();
    };
    if (window) window->setHandlers({[&] { stop = true; }, toBackground, toForeground});
    // In a window on a GPU a screenshot is the next shown frame read back: the window has handed
    // its pictures to the GPU and keeps no pixels for an off-screen copy.
    std::vector<std::string> windowShots;
    if (script) {
        script->setCallbacks({[&](const std::string& file) {
                                  if (window && window->gpu()) {
                                      window->gpu()->captureNextFrame();
                                      windowShots.push_back(file);
                                  } else if (!screenshot(file, director.frameSize())) {
                                      failed = true;
                                  }
                              },
                              toBackground, toForeground, [&] { stop = true; },
                              [](const std::string& text) {
                                  if (TextInputSink* field = TextInput::get().focused())
                                      field->insertText(text);
                              },
                              [&](const std::string& control, float value) {
                                  if (pad && pad->drive(control, value)) return;
                                  std::fprintf(stderr, "%s: script: no controller for '%s'\n",
                                               program.c_str(), control.c_str());
                                  failed = true;
                              },
                              [] { FocusWalk::get().hide(); },
                              [&](const std::string& why) {
                                  std::fprintf(stderr, "%s: script %s: %s\n", program.c_str(),
                                               opt.script.c_str(), why.c_str());
                                  log("script failed: %s", why.c_str());
                                  failed = true;
                                  stop = true;
                              }});
    }

    if (hooks.firstScene) {
        if (auto scene = hooks.firstScene()) director.runWithScene(std::move(scene));
    }

    auto last = Clock::now();
    // How long the player waits for the first picture and for the screen after the first one.
    const auto sinceStart = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    };
    const Scene* firstShown = nullptr;
    bool nextShown = false;
    double played = 0;
    double nextStats = statsEvery;
    FrameStats stats;
    const Scene* shownScene = nullptr;
    auto due = Clock::now();         // when the next frame is due to start
    auto statsSince = Clock::now();  // wall time and frame count at the last stats line
    long long framesSince = 0;
    while (!stop && gSignal == 0 && !gQuit) {
        if (opt.runFor && played >= *opt.runFor - 1e-9) break;
        const auto now = Clock::now();
        float dt = kFrameTime;
        if (!opt.fixedDt) {
            dt = std::min(kMaxFrameTime, std::chrono::duration<float>(now - last).count());
        }
        last = now;
        // A finished script ends a headless run (its last input has been handled); a window
        // stays open for the player.
        if (script && script->finished() && opt.headless && !opt.runFor) break;
        if (window) window->pumpEvents();
        if (headlessPad) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) headlessPad->handle(e);
            headlessPad->step();
        }
        Audio::get().adoptDevice();
        if (script) script->advance(dt);
        // A window shot asked for just before quitting still needs its frame drawn.
        if (stop && windowShots.empty()) break;
        const auto pollStart = Clock::now();
        Http::get().poll();
        stats.worstPollMs =
            std::max(stats.worstPollMs,
                     std::chrono::duration<double, std::milli>(Clock::now() - pollStart).count());
        advanceGameClock(dt);
        renderer->beginFrame(kClearColor);
        director.tick(dt);
        FocusWalk::get().draw(*renderer);
        renderer->endFrame();
        if (!windowShots.empty()) {
            const std::optional<Image> frame = window->gpu()->takeCapture();
            for (const std::string& file : windowShots) {
                if (!frame || !writeShot(*frame, file)) failed = true;
            }
            windowShots.clear();
        }
        if (stats.frames == 0) {
            firstShown = director.runningScene();
            log("start-up: first frame at %.0f ms", sinceStart());
        } else if (!nextShown && director.runningScene() != firstShown) {
            nextShown = true;
            log("start-up: second screen at %.0f ms", sinceStart());
        }
        played += dt;
        const double frameMs =
            std::chrono::duration<double, std::milli>(Clock::now() - now).count();
        stats.add(frameMs);
        Scene* scene = director.runningScene();
        if (scene != shownScene) {
            shownScene = scene;
            log("screen: %s at %.1f s, rss %ld KiB", scene ? scene->name().c_str() : "none", played,
                residentKiB());
        }
        // Only on request: under the sanitizers nearly every frame is slow.
        if (statsEvery > 0 && frameMs > FrameStats::kLateMs) {
            log("late frame: %.1f ms on %s", frameMs, scene ? scene->name().c_str() : "none");
        }
        if (statsEvery > 0 && played >= nextStats - 1e-9) {
            nextStats += statsEvery;
            const auto wall = Clock::now();
            const double seconds = std::chrono::duration<double>(wall - statsSince).count();
            const double fps =
                seconds > 0 ? static_cast<double>(stats.frames - framesSince) / seconds : 0;
            statsSince = wall;
            framesSince = stats.frames;
            log("stats: game time %.0f s, frames %lld, fps %.1f, scene %s, nodes %zu, rss %ld KiB, "
                "worst frame %.1f ms",
                played, stats.frames, fps,
                scene && !scene->name().empty() ? scene->name().c_str() : "-",
                scene ? countNodes(*scene) : 0, residentKiB(), stats.worstMs);
        }
        if (window || !opt.fixedDt) {
            // Real-time pacing when vsync does not hold the loop back (a headless run on real
            // time too, rather than spinning a core): frames are due on a fixed beat, so a sleep
            // that overshoots is made up by the next one; after a slow frame at most one frame is
            // made up, then the beat starts again.
            const auto frame = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(kFrameTime));
            due = std::max(due + frame, Clock::now() - frame);
            std::this_thread::sleep_until(due);
        }
    }

    log("frame stats: frames %lld, worst %.1f ms (frame %lld), mean %.2f ms, over 50 ms %lld, "
        "worst network poll %.1f ms, over 33 ms %lld",
        stats.frames, stats.worstMs, stats.worstFrame,
        stats.frames ? stats.totalMs / static_cast<double>(stats.frames) : 0.0, stats.slow,
        stats.worstPollMs, stats.late);
    log("memory: peak rss %ld KiB", peakResidentKiB());
    // The scene goes first: leaving a room credits the coins still in flight, and the state
    // written below must hold everything the save holds.
    director.reset();
    director.setRenderer(nullptr);
    Settings::get().flush();
    if (!opt.stateOut.empty()) {
        const std::string json = hooks.stateOut ? hooks.stateOut() : stateJson();
        if (!Files::get().writeAtomic(fs::absolute(opt.stateOut), json)) {
            std::fprintf(stderr, "%s: cannot write %s\n", program.c_str(), opt.stateOut.c_str());
            failed = true;
        }
    }
    // Requests still on their way (the backup sent when leaving, say) get a moment to finish.
    const auto drainUntil = Clock::now() + std::chrono::seconds(2);
    while (Http::get().pending() > 0 && Clock::now() < drainUntil) {
        Http::get().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Http::get().shutdown();
    // Saves still being flushed (the last answers' among them) are on disk before the exit.
    Files::get().waitForSaves();
    const SaveQueue::Counts saves = Files::get().saveCounts();
    log("saves: %lld written, %lld merged into a waiting one", saves.written, saves.merged);
    Audio::get().shutdown();
    window.reset();
    setLogFile({});
    if (gSignal != 0) return 128 + gSignal;
    return failed ? 1 : 0;
}

}  // namespace engine
