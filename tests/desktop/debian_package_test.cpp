// cpack's Debian packages of the game and of the server: their fields, their files, and each
// program run from a temporary root the packages were unpacked into (dpkg -x).

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// What a shell command printed, or "" when it failed.
std::string output(const std::string& command) {
    std::string out;
    if (FILE* f = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        if (::pclose(f) != 0) out.clear();
    }
    return out;
}

// The one file under `root` whose path ends in `tail`.
fs::path findUnder(const fs::path& root, const std::string& tail) {
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().string().ends_with(tail)) return e.path();
    return {};
}

class DebianPackages : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(work_);
        fs::create_directories(root_);
        const std::string log = (work_ / "cpack.log").string();
        ASSERT_EQ(std::system(("cd '" REEFSHOT_BUILD_DIR "' && '" REEFSHOT_CPACK
                               "' --config CPackDebian.cmake -B " +
                               quoted(work_) + " >'" + log + "' 2>&1")
                                  .c_str()),
                  0)
            << std::ifstream(log).rdbuf();
        for (const auto& e : fs::directory_iterator(work_)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("reefshot_") && name.ends_with(".deb")) game_ = e.path();
            if (name.starts_with("reefshot-server_") && name.ends_with(".deb")) server_ = e.path();
        }
        ASSERT_FALSE(game_.empty()) << "no reefshot_*.deb in " << work_;
        ASSERT_FALSE(server_.empty()) << "no reefshot-server_*.deb in " << work_;
        for (const auto& deb : {game_, server_})
            ASSERT_EQ(std::system(("dpkg -x " + quoted(deb) + " " + quoted(root_)).c_str()), 0);
    }
    void TearDown() override { fs::remove_all(work_); }

    std::string field(const fs::path& deb, const std::string& name) {
        return output("dpkg-deb -f " + quoted(deb) + " " + name);
    }

    const fs::path work_ = fs::temp_directory_path() / ("reefshot-deb-" + std::to_string(getpid()));
    const fs::path root_ = work_ / "root";
    fs::path game_, server_;
};

// One test: making the packages is the slow part.
TEST_F(DebianPackages, DeclareWhatTheyNeedHoldTheirFilesAndRunUnpacked) {
    EXPECT_EQ(field(game_, "Package"), "reefshot\n");
    EXPECT_EQ(field(game_, "Section"), "games\n");
    EXPECT_EQ(field(server_, "Package"), "reefshot-server\n");
    // From the libraries the binaries link: a package that installs where they are missing
    // would not start.
    const std::string gameDeps = field(game_, "Depends");
    for (const char* lib : {"libsdl2-2.0-0", "libsdl2-mixer", "libsdl2-ttf", "libcurl", "libzip"})
        EXPECT_NE(gameDeps.find(lib), std::string::npos) << lib << " missing from: " << gameDeps;
    const std::string serverDeps = field(server_, "Depends");
    for (const char* lib : {"libpq5", "libsqlite3", "libsodium"})
        EXPECT_NE(serverDeps.find(lib), std::string::npos)
            << lib << " missing from: " << serverDeps;
    EXPECT_EQ(serverDeps.find("libsdl2"), std::string::npos) << "the server needs no SDL";

    for (const char* f :
         {"usr/bin/reefshot", "usr/share/applications/org.reefshot.reefshot.desktop",
          "usr/share/metainfo/org.reefshot.reefshot.metainfo.xml",
          "usr/share/icons/hicolor/64x64/apps/reefshot.png",
          "usr/share/icons/hicolor/256x256/apps/reefshot.png",
          "usr/share/reefshot/package/mimi.zip", "usr/bin/reefshot-server"})
        EXPECT_TRUE(fs::exists(root_ / f)) << f;
    EXPECT_FALSE(findUnder(root_, "/reefshot-server/main.conf").empty());
    EXPECT_FALSE(findUnder(root_, "/systemd/system/reefshot-server@.service").empty());
    // Each package holds its own part only.
    const std::string gameFiles = output("dpkg-deb -c " + quoted(game_));
    EXPECT_EQ(gameFiles.find("reefshot-server"), std::string::npos);
    const std::string serverFiles = output("dpkg-deb -c " + quoted(server_));
    EXPECT_EQ(serverFiles.find("share/reefshot/package"), std::string::npos);

    // The game finds its package beside its binary, not through the test's REEFSHOT_PACKAGE.
    const fs::path script = work_ / "run.txt", shot = work_ / "first.png";
    std::ofstream(script) << "wait 0.5\nshot " << shot.string() << "\nquit\n";
    const std::string game = "env -u REEFSHOT_PACKAGE " + quoted(root_ / "usr/bin/reefshot") +
                             " --headless --fixed-dt --data-dir " + quoted(work_ / "data") +
                             " --script " + quoted(script) + " >" + quoted(work_ / "game.log") +
                             " 2>&1";
    EXPECT_EQ(std::system(game.c_str()), 0) << std::ifstream(work_ / "game.log").rdbuf();
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 1000u);

    // The server reads the packaged example configuration; the store and address given after it
    // win.
    const fs::path conf = findUnder(root_, "/reefshot-server/main.conf");
    ASSERT_FALSE(conf.empty());
    const std::string start = quoted(root_ / "usr/bin/reefshot-server") + " --config " +
                              quoted(conf) + " --db " + quoted(work_ / "s.db") +
                              " --listen 127.0.0.1:0 >" + quoted(work_ / "server.log") +
                              " 2>&1 & echo $! >" + quoted(work_ / "pid");
    ASSERT_EQ(std::system(start.c_str()), 0);
    int port = 0;
    for (int i = 0; i < 100 && port == 0; ++i) {
        usleep(50'000);
        std::ifstream log(work_ / "server.log");
        std::string line;
        if (std::getline(log, line)) std::sscanf(line.c_str(), "listening on 127.0.0.1:%d", &port);
    }
    pid_t pid = 0;
    std::ifstream(work_ / "pid") >> pid;
    EXPECT_GT(port, 0) << std::ifstream(work_ / "server.log").rdbuf();
    if (port > 0) {
        httplib::Client c("127.0.0.1", port);
        const auto r = c.Get("/time.php");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
    }
    ::kill(pid, SIGTERM);
    // Not our child (the shell started it): gone before its files are removed.
    for (int i = 0; i < 200 && ::kill(pid, 0) == 0; ++i) usleep(25'000);
}

}  // namespace
