/*
 * Runs the settings store and the atomic file writer against real files in a temporary folder.
 * Values saved by one store are read back by another, and damaged files are opened to see which
 * lines are kept, where the original goes and whether a later flush may write. Other tests make
 * the system refuse a write, by a file size limit or by folder permissions, and check that the old
 * content survives.
 */
#include <map>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <csignal>

#include "engine/res/settings.h"
#include "res_temp_dir.h"

using engine::Settings;
using enginetest::TempDir;

namespace {

TEST(Settings, RoundTripKeepsEveryByteAndType) {
    TempDir dir;
    const auto file = dir.data() / "settings.txt";
    // The length 23 is spelled out because the literal holds a zero byte, where a plain C string
    // would end. The two bytes added after it are not valid UTF-8.
    const std::string awkward = std::string("line1\nline2\r\n=x\\n\\ \0end", 23) + "\xff\xfe ü";
    {
        Settings s;
        EXPECT_TRUE(s.open(file));
        s.setInt("coins", 1234);
        s.setInt("neg", INT_MIN);
        s.setString("text", awkward);
        // The key itself holds an equals sign, a line break and a final backslash, so keys need
        // escaping as much as values do.
        s.setString("a=b\nc\\", "key with separators");
        s.setString("empty", "");
        ASSERT_TRUE(s.flush());
    }
    // A second store has only the file to go by, so nothing can pass by staying in the first one's
    // memory.
    Settings s;
    ASSERT_TRUE(s.open(file));
    EXPECT_EQ(s.getInt("coins"), 1234);
    EXPECT_EQ(s.getInt("neg"), INT_MIN);
    EXPECT_EQ(s.getString("text"), awkward);
    EXPECT_EQ(s.getString("a=b\nc\\"), "key with separators");
    EXPECT_TRUE(s.has("empty"));
    // A stored empty string counts as present, so the default is not used.
    EXPECT_EQ(s.getString("empty", "def"), "");
    EXPECT_EQ(s.all().size(), 5u);
    EXPECT_EQ(s.all().at("coins"), "1234");
}

TEST(Settings, DefaultsForMissingAndNonIntegerValues) {
    Settings s;
    // Leading digits are not enough: the whole text must be a number, or the default is returned.
    s.setString("word", "12abc");
    // This is all digits but too large for an int, so it gives the default and not a cut-off
    // number.
    s.setString("huge", "99999999999");
    EXPECT_EQ(s.getInt("absent", 7), 7);
    EXPECT_EQ(s.getInt("word", 7), 7);
    EXPECT_EQ(s.getInt("huge", 7), 7);
    EXPECT_EQ(s.getString("absent", "d"), "d");
    s.setInt("n", 5);
    EXPECT_EQ(s.getString("n"), "5");
}

TEST(Settings, FlushLeavesNoTemporaryFile) {
    TempDir dir;
    Settings s;
    s.open(dir.data() / "settings.txt");
    s.setInt("k", 1);
    ASSERT_TRUE(s.flush());
    s.setInt("k", 2);
    ASSERT_TRUE(s.flush());
    // The second flush replaces an existing file, and listing the whole folder would show anything
    // left beside it.
    EXPECT_EQ(TempDir::list(dir.data()), std::vector<std::string>{"settings.txt"});
}

TEST(Settings, FlushWithoutFileFails) {
    // No open call has given this store a path, so flush has nowhere to write.
    Settings s;
    s.setInt("k", 1);
    EXPECT_FALSE(s.flush());
}

// A write that fails half-way (here: the file size limit) must leave the old file as it was.
TEST(Files, FailedAtomicWriteKeepsOldContent) {
    TempDir dir;
    const auto file = dir.data() / "f.txt";
    ASSERT_TRUE(engine::Files::get().writeAtomic(file, "old content"));

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Passing the size limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again afterwards. Four bytes are too few
    // for the 23 of the new content.
    small.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = engine::Files::get().writeAtomic(file, "much longer new content");
    // The limit covers the whole process, so it is lifted before the checks, which may themselves
    // write output.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(TempDir::read(file), "old content");
    EXPECT_EQ(TempDir::list(dir.data()), std::vector<std::string>{"f.txt"});
}

TEST(Files, AtomicWriteInReadOnlyFolderFails) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TempDir dir;
    const auto file = dir.data() / "f.txt";
    ASSERT_TRUE(engine::Files::get().writeAtomic(file, "old"));
    // Without write permission on the folder, no file can be created or renamed in it, yet the old
    // one can still be read and listed.
    std::filesystem::permissions(
        dir.data(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(engine::Files::get().writeAtomic(file, "new"));
    EXPECT_EQ(TempDir::read(file), "old");
    EXPECT_EQ(TempDir::list(dir.data()), std::vector<std::string>{"f.txt"});
}

// Damaged files of every kind: each is kept aside untouched and the store starts empty.
TEST(Settings, CorruptFileIsKeptAside) {
    const std::vector<std::string> bad = {
        "",                                           // empty
        "garbage\n",                                  // no header
        "reefshot-settings 1\ncoins=5\\q\nend 1\n",   // bad escape, nothing else
        "reefshot-settings 1\nnoseparator\nend 1\n",  // no '='
        "reefshot-settings 1\ncoins=5",               // its only line torn
        std::string("\x89PNG\r\n\x1a\n\0\0", 10),     // another file entirely
    };
    for (const std::string& content : bad) {
        SCOPED_TRACE(content);
        TempDir dir;
        const auto file = dir.data() / "settings.txt";
        TempDir::write(file, content);
        Settings s;
        EXPECT_FALSE(s.open(file));
        EXPECT_TRUE(s.all().empty());
        EXPECT_EQ(TempDir::read(dir.data() / "settings.txt.corrupt-1"), content);
        EXPECT_FALSE(std::filesystem::exists(file));
        // With the bad file moved away its path is free again, so the store can save there without
        // touching the kept copy.
        s.setInt("coins", 9);
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(TempDir::read(dir.data() / "settings.txt.corrupt-1"), content);
    }
}

// A file edited by hand from the README's description, or cut short, keeps every whole line:
// the original is kept aside and the store holds what could be read.
TEST(Settings, EditedOrCutShortFileKeepsItsWholeLines) {
    // The end line carries the number of entries, three here, so adding a line without changing it
    // leaves the two at odds.
    const std::string ours = "reefshot-settings 1\nLoginDays=3\nfirstLogin=8\nname=a\\=b\nend 3\n";
    struct Case {
        const char* what;
        std::string text;
        std::map<std::string, std::string> want;
    };
    const std::map<std::string, std::string> all = {
        {"LoginDays", "3"}, {"firstLogin", "8"}, {"name", "a=b"}};
    auto with = [&](const char* k, const char* v) {
        auto m = all;
        m[k] = v;
        return m;
    };
    // The cuts are measured on the text above: dropping the last 3 characters leaves "end" without
    // its number, and stopping 3 characters into "name=" leaves "nam", a torn line that must not
    // become an entry.
    const Case cases[] = {
        {"a line added", ours.substr(0, ours.find("end")) + "volume=7\nend 3\n",
         with("volume", "7")},
        {"end line removed", ours.substr(0, ours.find("end")), all},
        {"cut inside the end line", ours.substr(0, ours.size() - 3), all},
        {"cut inside a line", ours.substr(0, ours.find("name=") + 3), {{"LoginDays", "3"}, {"firstLogin", "8"}}},
        {"a value changed twice", ours.substr(0, ours.find("end")) + "LoginDays=5\nend 3\n",
         with("LoginDays", "5")},
        {"no header, Windows line ends", "LoginDays=3\r\nfirstLogin=8\r\nname=a\\=b\r\n", all},
        {"a note among the lines", ours.substr(0, ours.find("end")) + "my save\nend 3\n", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir.data() / "settings.txt";
        TempDir::write(file, c.text);
        Settings s;
        // Open succeeds here although the file is damaged, because some entries could be read; it
        // fails when none could.
        EXPECT_TRUE(s.open(file));
        EXPECT_EQ(s.all(), c.want);
        EXPECT_EQ(TempDir::read(dir.data() / "settings.txt.corrupt-1"), c.text);
        // What the store writes next is a whole file again.
        EXPECT_TRUE(s.flush());
        std::map<std::string, std::string, std::less<>> back;
        EXPECT_TRUE(Settings::parse(TempDir::read(file), back));
    }
}

TEST(Settings, SecondCorruptFileDoesNotReplaceTheFirst) {
    TempDir dir;
    const auto file = dir.data() / "settings.txt";
    TempDir::write(file, "first bad");
    Settings s;
    s.open(file);
    TempDir::write(file, "second bad");
    // The first open moved its file aside, so the same path could be written again. This one must
    // take the next number, since corrupt-1 is in use.
    s.open(file);
    EXPECT_EQ(TempDir::read(dir.data() / "settings.txt.corrupt-1"), "first bad");
    EXPECT_EQ(TempDir::read(dir.data() / "settings.txt.corrupt-2"), "second bad");
}

TEST(Settings, BadFileThatCannotBeMovedIsNeverOverwritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TempDir dir;
    const auto file = dir.data() / "settings.txt";
    TempDir::write(file, "bad");
    // The file stays readable, but renaming it needs write permission on the folder, so open
    // cannot set it aside.
    std::filesystem::permissions(
        dir.data(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Settings s;
    EXPECT_FALSE(s.open(file));
    // Permissions come back before the flush, so its refusal must come from the store remembering
    // the failed move, not from the folder.
    std::filesystem::permissions(dir.data(), std::filesystem::perms::owner_all);
    s.setInt("k", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(TempDir::read(file), "bad");
}

}  // namespace
