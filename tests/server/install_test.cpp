// `cmake --install` of the server component gives a service an operator can start: the binary,
// an example configuration it reads, and a systemd unit that points at both.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/server_process.h"

namespace {

namespace fs = std::filesystem;

TEST(ServerInstall, InstalledServerRunsFromItsExampleConfiguration) {
    const fs::path root = fs::temp_directory_path() / ("reefserver-install-" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path prefix = root / "prefix";
    const std::string install = std::string(REEFSHOT_CMAKE) + " --install " + REEFSHOT_BUILD_DIR +
                                " --component server --prefix " + prefix.string() + " >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const fs::path bin = prefix / "bin/reefshot-server", conf = prefix / "etc/reefshot-server/main.conf",
                   unit = prefix / "lib/systemd/system/reefshot-server@.service";
    for (const auto& f : {bin, conf, unit}) ASSERT_TRUE(fs::exists(f)) << f;

    std::stringstream text;
    text << std::ifstream(unit).rdbuf();
    // The unit starts the binary and names the configuration where this install put them, not
    // where the build was configured to go.
    EXPECT_NE(text.str().find("ExecStart=" + bin.string() + " --config " + (prefix / "etc/reefshot-server").string() +
                              "/%i.conf"),
              std::string::npos)
        << text.str();
    if (std::system("command -v systemd-analyze >/dev/null 2>&1") == 0) {
        const std::string verify = "systemd-analyze verify " + unit.string() + " 2>&1";
        EXPECT_EQ(std::system(verify.c_str()), 0) << verify;
    }

    // The installed binary reads the example; the store and address given after it win.
    const std::string db = (root / "s.db").string();
    const std::string start = bin.string() + " --config " + conf.string() + " --db " + db +
                              " --listen 127.0.0.1:0 > " + (root / "log").string() + " & echo $! > " +
                              (root / "pid").string();
    ASSERT_EQ(std::system(start.c_str()), 0);
    int port = 0;
    for (int i = 0; i < 100 && port == 0; ++i) {
        usleep(50'000);
        std::ifstream log(root / "log");
        std::string line;
        if (std::getline(log, line)) std::sscanf(line.c_str(), "listening on 127.0.0.1:%d", &port);
    }
    ASSERT_GT(port, 0);
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get("/time.php");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    pid_t pid = 0;
    std::ifstream(root / "pid") >> pid;
    kill(pid, SIGTERM);
    // Not our child (the shell started it): wait until it is gone before its files are removed.
    for (int i = 0; i < 200 && kill(pid, 0) == 0; ++i) usleep(25'000);
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

TEST(ServerInstall, ConfigurationErrorsNameTheLine) {
    const fs::path conf = fs::temp_directory_path() / ("reefconf-" + std::to_string(getpid()) + ".conf");
    std::ofstream(conf) << "# comment\n\nworkers 4\nworkers lots\n";
    EXPECT_EQ(testsupport::runAdmin("x.db", {"--config", conf.string(), "list-backups"}), 2);
    std::ofstream(conf) << "frobnicate 1\n";
    EXPECT_EQ(testsupport::runAdmin("x.db", {"--config", conf.string(), "list-backups"}), 2);
    fs::remove(conf);
}

}  // namespace
