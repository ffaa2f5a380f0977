// File-backed integers of the player record.

#include <filesystem>
#include <mutex>
#include <string>

#include "core/static_func.h"
#include "engine/io/log.h"
#include "core_fixture.h"

namespace reef::test {
namespace {

using FileDataTest = CoreTest;

TEST_F(FileDataTest, MissingFileIsCreatedWithItsDefault) {
    ASSERT_FALSE(hasFile("gameMoney.txt"));
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 1000);
    EXPECT_EQ(fileText("gameMoney.txt"), "1000");

    EXPECT_EQ(StaticFunc::getFileData("nengLiang.txt"), 0);
    EXPECT_EQ(fileText("nengLiang.txt"), "0");
}

TEST_F(FileDataTest, ReadsLikeAtoi) {
    struct Case {
        const char* text;
        int value;
    } const cases[] = {
        {"-5", -5},
        {"12ab", 12},
        {"abc", 0},
        {"", 0},
        {"  42", 42},
        {"7\n99", 7},
        {"+3", 3},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648},
        {"99999999999", 2147483647},
    };
    for (const auto& c : cases) {
        writeFile("gameMoney.txt", c.text);
        EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), c.value) << "text \"" << c.text << '"';
        // A read never rewrites an existing file, whatever it holds.
        EXPECT_EQ(fileText("gameMoney.txt"), c.text);
    }
}

TEST_F(FileDataTest, OnlyTheFirst99CharactersOfTheFirstLineCount) {
    // 99 digits would overflow anyway; zeros keep the value readable: "0...01" with the 1 at
    // position 100 is cut off.
    writeFile("sendMoney.txt", std::string(99, '0') + "1");
    EXPECT_EQ(StaticFunc::getFileData("sendMoney.txt"), 0);
    writeFile("sendMoney.txt", std::string(98, '0') + "1");
    EXPECT_EQ(StaticFunc::getFileData("sendMoney.txt"), 1);
}

TEST_F(FileDataTest, WriteReplacesTheWholeFile) {
    writeFile("gameMoney.txt", "123456789");
    StaticFunc::setFileData("gameMoney.txt", -5);
    EXPECT_EQ(fileText("gameMoney.txt"), "-5");
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), -5);

    StaticFunc::setFileData("gameMoney.txt", 77);
    EXPECT_EQ(fileText("gameMoney.txt"), "77");

    // The replace goes through a temporary file that must not be left behind (the coin journal
    // beside it is the record of the change).
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
        const auto name = e.path().filename();
        if (name != "settings.txt" && name != CoinJournal::kFileName) ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(FileDataTest, AddingHoldsTheFigureInsideTheIntRange) {
    struct Case {
        const char* text;
        long long delta;
        int value;
    } const cases[] = {
        {"100", 25, 125},
        {"100", -250, -150},
        {"2147483000", 888, 2147483647},
        {"-2147483000", -5000, -2147483648},
        {"2147483647", 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        writeFile("gameMoney.txt", c.text);
        EXPECT_EQ(StaticFunc::addFileData("gameMoney.txt", c.delta), c.value) << c.text;
        EXPECT_EQ(fileText("gameMoney.txt"), std::to_string(c.value));
    }
}

TEST_F(FileDataTest, AFigureThatIsNotAPlainFileReadsAsDefaultAndIsLeftAlone) {
    // A folder under the figure's name cannot be read as a file.
    std::filesystem::create_directory(file("vipLevel.txt"));
    EXPECT_EQ(StaticFunc::getFileData("vipLevel.txt"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(file("vipLevel.txt")));
}

// The save is flushed behind the game, so its failure comes later: the figure stays as written
// for the run (it does not flip back once the disk refuses it), and nothing reaches the disk.
TEST_F(FileDataTest, WithoutAWritableFolderWritesFailAndTheRunKeepsItsFigures) {
    // A folder that cannot be written: its path is taken by a plain file.
    writeFile("blocker", "x");
    engine::Files::get().setWritableDir(file("blocker") / "sub");
    std::mutex linesMutex;
    std::string lines;  // the worker thread logs the failure
    engine::setLogHook([&](const std::string& line) {
        std::lock_guard lock(linesMutex);
        lines += line + "\n";
    });
    EXPECT_EQ(StaticFunc::getFileData("totalbuy.txt"), 0);
    StaticFunc::setFileData("gameMoney.txt", 5);
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 5);
    engine::Files::get().waitForSaves();
    EXPECT_EQ(StaticFunc::getFileData("gameMoney.txt"), 5);
    engine::setLogHook(nullptr);
    EXPECT_NE(lines.find("write failed: " + (file("blocker") / "sub/gameMoney.txt").string()),
              std::string::npos)
        << lines;
    EXPECT_EQ(readFile(file("blocker")), "x");
}

}  // namespace
}  // namespace reef::test
