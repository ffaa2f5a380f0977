// `cmake --install` into a temporary prefix gives a game that finds its package and runs.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Exit status of a program run without a shell; REEFSHOT_PACKAGE is removed from its environment
// so the installed game must find its own package.
int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("REEFSHOT_PACKAGE=", 0) != 0) envStore.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Install, InstalledGameFindsItsPackageAndRuns) {
    const fs::path root = fs::temp_directory_path() / ("reefshot-install-" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path prefix = root / "prefix";
    ASSERT_EQ(run({REEFSHOT_CMAKE, "--install", REEFSHOT_BUILD_DIR, "--prefix", prefix.string()}), 0);

    for (const char* f : {"bin/reefshot", "share/applications/org.reefshot.reefshot.desktop",
                          "share/metainfo/org.reefshot.reefshot.metainfo.xml",
                          "share/icons/hicolor/256x256/apps/reefshot.png",
                          "share/reefshot/package/desktop/reefshot-64.png",  // the window's
                          "share/reefshot/package/gameinfo.plist", "share/reefshot/package/mimi.zip"})
        EXPECT_TRUE(fs::exists(prefix / f)) << f;

    // The software centres read the metadata only when it validates cleanly (warnings included).
    EXPECT_EQ(run({"/usr/bin/appstreamcli", "validate", "--no-net", "--pedantic",
                   (prefix / "share/metainfo/org.reefshot.reefshot.metainfo.xml").string()}),
              0)
        << "appstreamcli (Debian's appstream, see scripts/deps) finds fault with the metadata";

    const fs::path script = root / "run.txt";
    const fs::path shot = root / "first.png";
    std::ofstream(script) << "wait 0.5\nshot " << shot.string() << "\nquit\n";
    EXPECT_EQ(run({(prefix / "bin/reefshot").string(), "--headless", "--fixed-dt", "--data-dir",
                   (root / "data").string(), "--script", script.string()}),
              0);
    EXPECT_GT(fs::file_size(shot), 1000u);
    fs::remove_all(root);
}

}  // namespace
