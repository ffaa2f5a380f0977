// Saves flushed behind the caller: in the order asked for, each file replaced whole, reads seeing
// the newest content at once, and nothing left unwritten when the queue ends.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/res/files.h"
#include "engine/res/save_queue.h"
#include "res_temp_dir.h"

using enginetest::TempDir;

namespace {

namespace fs = std::filesystem;

// The disk as another process sees it, without waiting for anything.
std::string onDisk(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

long number(const std::string& s) { return s.empty() ? -1 : std::stol(s); }

// Round i saves "i" to a.txt, then "i" to b.txt. Watched from another thread (b read first),
// the disk may lag but never shows b ahead of a, nor a half-written file: any other order of
// the renames would show it within a few hundred rounds.
TEST(SaveQueue, DiskFollowsTheOrderOfTheSaves) {
    TempDir dir;
    fs::create_directories(dir.data());
    const fs::path a = dir.data() / "a.txt", b = dir.data() / "b.txt";
    constexpr int kRounds = 200;
    std::atomic<bool> done{false};
    int observations = 0, outOfOrder = 0, torn = 0;
    std::thread watcher([&] {
        while (!done) {
            const std::string bs = onDisk(b), as = onDisk(a);
            ++observations;
            if ((!bs.empty() && bs.back() != ';') || (!as.empty() && as.back() != ';')) ++torn;
            if (number(bs) > number(as)) ++outOfOrder;
        }
    });
    {
        engine::SaveQueue queue;
        for (int i = 0; i < kRounds; ++i) {
            queue.save(a, std::to_string(i) + std::string(2000, ' ') + ";");
            queue.save(b, std::to_string(i) + std::string(2000, ' ') + ";");
        }
    }
    done = true;
    watcher.join();
    EXPECT_GT(observations, 0);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(number(onDisk(a)), kRounds - 1);
    EXPECT_EQ(number(onDisk(b)), kRounds - 1);
    EXPECT_EQ(TempDir::list(dir.data()), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// Two figures saved as mergeable every round, as the coins and diamonds are every shot, and a
// plain file now and then. The figures' waiting saves take the new content, so the disk is not
// asked for every intermediate value; each plain save on disk still has both figures at its round
// or later, and the last values all land.
TEST(SaveQueue, MergeableSavesTakeOverTheWaitingOneAndPlainOnesKeepTheirOrder) {
    TempDir dir;
    fs::create_directories(dir.data());
    const fs::path a = dir.data() / "a.txt", b = dir.data() / "b.txt", c = dir.data() / "c.txt";
    constexpr int kRounds = 3000;
    std::atomic<bool> done{false};
    int observations = 0, behind = 0;
    std::thread watcher([&] {
        while (!done) {
            const long cs = number(onDisk(c)), as = number(onDisk(a)), bs = number(onDisk(b));
            ++observations;
            if (as < cs || bs < cs) ++behind;
        }
    });
    engine::SaveQueue::Counts counts;
    long long asked = 0;
    {
        engine::SaveQueue queue;
        for (int i = 0; i < kRounds; ++i) {
            queue.save(a, std::to_string(i), true);
            queue.save(b, std::to_string(i), true);
            asked += 2;
            if (i % 50 == 0) {
                queue.save(c, std::to_string(i));
                ++asked;
            }
        }
        queue.waitForAll();
        counts = queue.counts();
    }
    done = true;
    watcher.join();
    EXPECT_GT(observations, 0);
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(number(onDisk(a)), kRounds - 1);
    EXPECT_EQ(number(onDisk(b)), kRounds - 1);
    EXPECT_EQ(number(onDisk(c)), kRounds - 50);
    EXPECT_EQ(counts.written + counts.merged, asked);
    EXPECT_GT(counts.merged, asked / 2);
    std::printf("[ figures ] %lld saves asked, %lld written\n", asked, counts.written);
}

TEST(SaveQueue, EndingWritesEverySaveAskedFor) {
    TempDir dir;
    fs::create_directories(dir.data());
    {
        engine::SaveQueue queue;
        for (int i = 0; i < 40; ++i)
            queue.save(dir.data() / ("f" + std::to_string(i % 8) + ".txt"), std::to_string(i));
    }
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(onDisk(dir.data() / ("f" + std::to_string(k) + ".txt")), std::to_string(32 + k));
}

// What the game reads through Files is the newest save, before the disk has it: a file being
// created exists, and the content is the last one asked for, under any spelling of its path.
TEST(SaveQueue, ReadsThroughFilesSeeTheNewestSaveAtOnce) {
    TempDir dir;
    auto& files = engine::Files::get();
    for (int round = 0; round < 50; ++round) {
        const std::string name = "new" + std::to_string(round) + ".txt";
        files.save(dir.data() / name, "1");
        files.save(dir.data() / "." / name, "2");
        ASSERT_TRUE(files.exists(name));
        ASSERT_EQ(files.read(name), "2");
        ASSERT_EQ(files.read((dir.data() / name).string()), "2");
    }
    files.waitForSaves();
    EXPECT_EQ(onDisk(dir.data() / "new49.txt"), "2");
}

// The synchronous replacement keeps the order too: when it returns, every earlier save and its
// own are on disk, and its answer is the real one.
TEST(SaveQueue, WriteAtomicWaitsForEarlierSaves) {
    TempDir dir;
    auto& files = engine::Files::get();
    for (int i = 0; i < 20; ++i) files.save(dir.data() / "record.txt", std::to_string(i));
    ASSERT_TRUE(files.writeAtomic(dir.data() / "state.json", "{}"));
    EXPECT_EQ(onDisk(dir.data() / "record.txt"), "19");
    EXPECT_EQ(onDisk(dir.data() / "state.json"), "{}");
    EXPECT_FALSE(files.writeAtomic(dir.data() / "no-such-folder" / "x.txt", "x"));
}

}  // namespace
