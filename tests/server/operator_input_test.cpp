// What an operator types, wrong or at once: each mistake is refused with one clear line, and
// commands run side by side each report their own result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "server/server_process.h"
#include "server/temp_dir_test.h"

namespace {

class OperatorInput : public testsupport::TempDirTest {
  protected:
    // Exit status of the server binary with `args`; its standard error in `err`.
    int run(const std::string& args, std::string* err) const {
        const auto errFile = dir / "stderr";
        const std::string command =
            std::string(REEFSHOT_SERVER_BIN) + " " + args + " >/dev/null 2>" + errFile.string();
        const int status = std::system(command.c_str());
        std::stringstream text;
        text << std::ifstream(errFile).rdbuf();
        *err = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(OperatorInput, MistakesAreRefusedInOneLineThatNamesThem) {
    const auto conf = dir / "bad.conf";
    std::ofstream(conf) << "workers 4000   # too many\n";
    const std::string store = "--db " + db() + " ";
    const std::vector<std::pair<std::string, std::string>> cases{
        {store + "--listen 127.0.0.1:0 --workers 3000000",
         "--workers wants a whole number from 1 to 1024, got '3000000'"},
        {store + "--listen 127.0.0.1:0 --max-connections 4294967296", "got '4294967296'"},
        {store + "--listen 127.0.0.1:0 --db-pool 99999999999999999999",
         "got '99999999999999999999'"},
        {store + "--listen 127.0.0.1:0 --workers ' 4'", "got ' 4'"},
        {store + "--listen 127.0.0.1:0 --keep-all-days 10 --daily-days 5",
         "--daily-days (5) must be at least"},
        {"--config " + conf.string() + " " + store + "--listen 127.0.0.1:0",
         "bad.conf:1: --workers wants"},
        {store + "--listen 127.0.0.1:0 --frobnicate 1", "unknown option '--frobnicate'"},
        {"admin " + store + "frobnicate", "bad admin command 'frobnicate'"},
        {"admin " + store + "create-code X 4294967296 1 1", "create-code wants CODE"},
        {"admin " + store + "create-code X 5 1 99999999999999", "create-code wants CODE"},
    };
    for (const auto& [args, message] : cases) {
        std::string err;
        EXPECT_EQ(run(args, &err), 2) << args;
        EXPECT_NE(err.find(message), std::string::npos) << args << "\n" << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.find("\\x0a"), std::string::npos) << err;
    }
}

TEST_F(OperatorInput, ACommentAfterAConfigValueIsNotPartOfIt) {
    const auto conf = dir / "main.conf";
    std::ofstream(conf) << "db " << db()
                        << "  # the store\nworkers 4\t# four\nkeep-all-days 3 #three\n";
    std::string err;
    EXPECT_EQ(run("admin --config " + conf.string() + " list-backups", &err), 0) << err;
    EXPECT_TRUE(std::filesystem::exists(db()));  // not a file named "... # the store"
}

TEST_F(OperatorInput, PublishersAtOnceEachPrintTheVersionTheyTook) {
    std::vector<std::string> outputs(8);
    std::vector<std::thread> publishers;
    for (std::size_t i = 0; i < outputs.size(); ++i)
        publishers.emplace_back([&, i] {
            EXPECT_EQ(
                testsupport::runAdmin(db(), {"publish", "t" + std::to_string(i), "c"}, &outputs[i]),
                0);
        });
    for (auto& p : publishers) p.join();
    std::set<std::string> printed(outputs.begin(), outputs.end());
    std::set<std::string> expected;
    for (int v = 1; v <= 8; ++v) expected.insert("published version " + std::to_string(v) + "\n");
    EXPECT_EQ(printed, expected);
}

}  // namespace
