#pragma once
// Runs reefshot-server for a test: the admin command line, and a live server on 127.0.0.1 with an
// ephemeral port that stops when the object goes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

// Returns the process id, or -1 on failure. With stdoutFd set, the caller receives the read end of
// the child's output and has to close it.
inline pid_t spawnServer(const std::vector<std::string>& args, int* stdoutFd) {
    std::vector<std::string> all{REEFSHOT_SERVER_BIN};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, which must stay unchanged until the spawn
    // call returns.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFd[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd) {
        if (pipe(pipeFd) != 0) return -1;
        posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (stdoutFd) {
        // While the parent holds a write end, a reader would not see end of file even after the
        // child has exited.
        close(pipeFd[1]);
        *stdoutFd = pipeFd[0];
    }
    return pid;
}

// A TCP connection to 127.0.0.1:port, or -1.
inline int connectLoopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Exit status of one admin call; what it printed goes to `output` when given.
inline int runAdmin(const std::string& db, std::vector<std::string> args, std::string* output = nullptr) {
    args.insert(args.begin(), {"admin", "--db", db});
    int fd = -1;
    const pid_t pid = spawnServer(args, output ? &fd : nullptr);
    if (output) {
        output->clear();
        char buf[4096];
        // Reads to the end before waiting: a child with more output than the pipe holds would
        // block, and waitpid would never return.
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) output->append(buf, static_cast<size_t>(n));
        close(fd);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ServerProcess {
public:
    explicit ServerProcess(const std::string& db, std::vector<std::string> options = {}) {
        int fd = -1;
        options.insert(options.begin(), {"--db", db, "--listen", "127.0.0.1:0"});
        pid_ = spawnServer(options, &fd);
        if (pid_ < 0) return;
        out_ = fdopen(fd, "r");
        char line[256] = {};
        if (out_ && std::fgets(line, sizeof line, out_)) std::sscanf(line, "listening on 127.0.0.1:%d", &port_);
        for (const auto& o : options)
            if (o == "--admin-listen" && out_ && std::fgets(line, sizeof line, out_))
                std::sscanf(line, "console on 127.0.0.1:%d", &consolePort_);
        // The log goes on being read, or a full pipe would stop the server at its next line.
        if (out_)
            drain_ = std::thread([out = out_] {
                char buf[4096];
                while (std::fread(buf, 1, sizeof buf, out) > 0) {
                }
            });
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (drain_.joinable()) drain_.join();
        if (out_) std::fclose(out_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    int consolePort() const { return consolePort_; }  // with --admin-listen 127.0.0.1:0
    pid_t pid() const { return pid_; }
    // Ends it at once, as a crash or an out-of-memory kill would.
    void killHard() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    std::thread drain_;
    int port_ = 0;
    int consolePort_ = 0;
};

}  // namespace testsupport
