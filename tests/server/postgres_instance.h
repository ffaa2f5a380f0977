#pragma once
// A throw-away PostgreSQL server for a test: initdb and pg_ctl on a temporary folder, listening on
// 127.0.0.1 at a free port, stopped and removed when the object goes. PostgreSQL will not run as
// root, so under root (as in CI) the cluster belongs to "nobody" and its programs run as that user.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class PostgresInstance {
public:
    PostgresInstance() {
        const std::string bin = findBin();
        if (bin.empty()) {
            error_ = "no PostgreSQL programs (initdb, pg_ctl) under /usr/lib/postgresql";
            return;
        }
        // mkdtemp writes the final name over the X's, so this must be a writable array. The folder
        // is open to its owner alone, which is why it changes hands below when root made it.
        char pattern[] = "/tmp/reefpg-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        dir_ = pattern;
        port_ = freePort();
        const bool root = ::geteuid() == 0;
        // Put before each PostgreSQL command; empty when not root, so the commands then run as the
        // current user.
        as_ = root ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
        if (root && ::chown(dir_.c_str(), 65534, 65534) != 0) {
            error_ = "cannot hand " + dir_ + " to nobody";
            return;
        }
        const std::string data = dir_ + "/data";
        if (!sh(as_ + bin + "/initdb -D " + data + " -U reef --auth=trust --no-sync -E UTF8 >" + dir_ + "/initdb.log 2>&1")) {
            error_ = "initdb failed (see " + dir_ + "/initdb.log)";
            return;
        }
        bin_ = bin;
        ctl_ = as_ + bin + "/pg_ctl -D " + data;
        // -w returns only once the server accepts connections, or fails after 60 seconds, so ok()
        // also means ready. -k keeps the Unix socket in the temporary folder instead of a system
        // directory this user may not write to. fsync=off trades durability in an operating system
        // crash for speed; killing a client process does not touch it.
        if (!sh(ctl_ + " -w -t 60 -l " + dir_ + "/server.log -o \"-c listen_addresses=127.0.0.1 -p " +
                std::to_string(port_) + " -k " + dir_ + " -c fsync=off -c max_connections=300\" start >/dev/null")) {
            error_ = "pg_ctl start failed (see " + dir_ + "/server.log)";
            return;
        }
        started_ = true;
    }
    ~PostgresInstance() {
        // Immediate mode skips the shutdown checkpoint, as the data is deleted next. The wait
        // keeps the server from writing into a folder that is being removed.
        if (started_) sh(ctl_ + " -m immediate -w stop >/dev/null 2>&1");
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    // A copy would stop the same server and delete the same folder a second time.
    PostgresInstance(const PostgresInstance&) = delete;
    PostgresInstance& operator=(const PostgresInstance&) = delete;

    bool ok() const { return started_; }
    const std::string& error() const { return error_; }
    std::string uri(const std::string& database = "postgres") const {
        return "postgresql://reef@127.0.0.1:" + std::to_string(port_) + "/" + database;
    }
    // Stops the server where it stands (the postmaster and every backend), as a host that hangs
    // would, and lets it go on: its connections stay open and nothing answers on them.
    void pause() { signalAll(SIGSTOP); }
    void resume() { signalAll(SIGCONT); }
    // A fresh, empty database on this server; its URI.
    std::string freshDatabase() {
        const std::string name = "db" + std::to_string(++databases_);
        sh(as_ + bin_ + "/psql -q -h 127.0.0.1 -p " + std::to_string(port_) + " -U reef -d postgres -c 'CREATE DATABASE " +
           name + "' >/dev/null");
        return uri(name);
    }

private:
    void signalAll(int sig) const {
        pid_t postmaster = 0;
        std::ifstream(dir_ + "/data/postmaster.pid") >> postmaster;
        if (postmaster <= 0) return;
        ::kill(postmaster, sig);
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
            std::ifstream stat(e.path() / "stat");
            std::string pid, name, state;
            pid_t parent = 0;
            if (stat >> pid >> name >> state >> parent && parent == postmaster) ::kill(std::stoi(pid), sig);
        }
    }
    static bool sh(const std::string& command) { return std::system(command.c_str()) == 0; }
    static std::string findBin() {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
            if (std::filesystem::exists(e.path() / "bin" / "pg_ctl")) return (e.path() / "bin").string();
        return "";
    }
    static int freePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        const int port = ntohs(a.sin_port);
        ::close(fd);
        return port;
    }
    std::string dir_, as_, bin_, ctl_, error_;
    int port_ = 0;
    int databases_ = 0;
    bool started_ = false;
};

}  // namespace testsupport
