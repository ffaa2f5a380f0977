#pragma once
// Runs the real game binary for the reliability tests: headless, fixed frames, a fixed seed and
// clock, its own configuration and writable folder, its output in a log file. Also the temporary
// folders, the short scripted visit and the frame figures the runtime logs at exit.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace reliability {

namespace fs = std::filesystem;

// A listening socket on 127.0.0.1 at a free port (the port in `port`), for the tests' servers.
inline int listenLoopback(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 64);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The number a record file holds.
inline long long fileNumber(const fs::path& p) { return std::atoll(readFile(p).c_str()); }

inline fs::path gameBinary() {
    const char* bin = std::getenv("REEFSHOT_BIN");
    return bin ? bin : "";
}

inline fs::path packageDir() {
    const char* dir = std::getenv("REEFSHOT_PACKAGE");
    return dir ? dir : "";
}

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "reef_reliab_XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(std::string_view name) const { return path_ / name; }

  private:
    fs::path path_;
};

// One run of the game. The destructor kills a run that is still going.
class Game {
  public:
    Game(const std::vector<std::string>& args, const fs::path& log) {
        std::vector<std::string> all{gameBinary().string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // SDL keeps an error buffer per thread that decoded a picture and never frees it: not
        // ours to fix, and not a leak that grows.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (!std::string_view(*e).starts_with("LSAN_OPTIONS=")) env.emplace_back(*e);
        if (const char* source = std::getenv("REEFSHOT_SOURCE"))
            env.push_back(std::string("LSAN_OPTIONS=suppressions=") + source +
                          "/tests/reliability/lsan.supp");
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Game() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool started() const { return pid_ > 0; }
    void kill(int sig) {
        if (pid_ > 0) ::kill(pid_, sig);
    }
    // The exit status; 128 + the signal for a run ended by a signal; nullopt when it did not end
    // within the time (it is killed then).
    std::optional<int> wait(double seconds) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                pid_ = -1;
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

  private:
    pid_t pid_ = -1;
};

// Whether some process holds a folder's run lock (probed without keeping it).
inline bool folderHeld(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

// Polls until `done` or the time is up; false when it is up.
template <class Done>
bool waitFor(Done done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The command line of a reproducible headless run; `server` empty: a closed loopback port.
inline std::vector<std::string> gameArgs(const fs::path& data, const fs::path& config,
                                         const std::string& server = "") {
    return {"--headless", "--fixed-dt",
            "--seed",     "5",
            "--clock",    "1766000000",
            "--config",   config.string(),
            "--server",   server.empty() ? "http://127.0.0.1:9" : server,
            "--data-dir", data.string()};
}

// Title, start, the day's login reward, room 1, five seconds of fire, back to the hall: 18.5 s.
inline constexpr std::string_view kVisitScript =
    "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 2\ntap 512 422\nwait 5\n"
    "down 512 500\nwait 5\nup 512 500\nkey back\nwait 3\nquit\n";
inline constexpr long long kVisitFrames = 1110;  // 18.5 s at 60 frames a second

// The figures of the runtime's "frame stats" line at exit.
struct FrameFigures {
    long long frames = -1;
    double worstMs = 0;
    double meanMs = 0;
    long long slow = 0;
    double worstPollMs = 0;
    long long missed = 0;  // over 33 ms
};

inline std::optional<FrameFigures> frameFigures(const std::string& log) {
    const auto at = log.rfind("frame stats: ");
    if (at == std::string::npos) return std::nullopt;
    FrameFigures f;
    long long worstFrame = 0;
    if (std::sscanf(log.c_str() + at,
                    "frame stats: frames %lld, worst %lf ms (frame %lld), mean %lf ms, over 50 ms "
                    "%lld, worst network poll %lf ms, over 33 ms %lld",
                    &f.frames, &f.worstMs, &worstFrame, &f.meanMs, &f.slow, &f.worstPollMs,
                    &f.missed) != 7)
        return std::nullopt;
    return f;
}

}  // namespace reliability
