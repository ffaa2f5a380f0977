/*
 * Exercises the engine's logging, random number, clock and link-opening functions. They work on
 * process-wide state, so order matters: the tests that open a log file close it with an empty path
 * before reading it back, and reset the quiet or verbose switch they set. Random sequences are
 * compared by seeding again before each draw, and the clock is pinned to a fixed second so that
 * game time alone moves it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/io/clock.h"
#include "engine/io/log.h"
#include "engine/io/open_url.h"
#include "engine/io/random.h"
#include "res_temp_dir.h"

using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

TEST(Log, FormatsAndWritesTheLogFile) {
    TempDir dir;
    const auto file = dir.path() / "game.log";
    ASSERT_TRUE(engine::setLogFile(file));
    LogCapture logs;
    // Quiet does not keep lines from the capture: the three lines expected below are all logged
    // while it is on.
    engine::setLogQuiet(true);
    engine::log("HTTP Status Code: %d, tag = %s", 200, "gailv");
    engine::log("%s", std::string(5000, 'x').c_str());  // longer than any fixed buffer
    engine::setLogFile({});
    // Logged with no file set, so the capture holds three lines while the file keeps two.
    engine::log("after close");
    engine::setLogQuiet(false);
    ASSERT_EQ(logs.lines().size(), 3u);
    EXPECT_EQ(logs.lines()[0], "HTTP Status Code: 200, tag = gailv");
    EXPECT_EQ(logs.lines()[1].size(), 5000u);
    EXPECT_EQ(TempDir::read(file),
              "HTTP Status Code: 200, tag = gailv\n" + std::string(5000, 'x') + "\n");
}

// Debug lines go to the file always and to the terminal only when verbose; plain lines go to
// both. What the terminal showed is compared line for line.
TEST(Log, DebugLinesReachTheTerminalOnlyWhenVerbose) {
    TempDir dir;
    const auto file = dir.path() / "game.log";
    ASSERT_TRUE(engine::setLogFile(file));
    // The file stays open over both rounds, so it ends up with both lines twice, although the
    // quiet round shows only the plain one on the terminal.
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        engine::setLogVerbose(verbose);
        ::testing::internal::CaptureStderr();
        engine::log("plain %d", 1);
        engine::debugLog("roomIndex : %d", 2);
        const std::string terminal = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(terminal, verbose ? "plain 1\nroomIndex : 2\n" : "plain 1\n");
    }
    engine::setLogVerbose(false);
    engine::setLogFile({});
    EXPECT_EQ(TempDir::read(file), "plain 1\nroomIndex : 2\nplain 1\nroomIndex : 2\n");
}

// A run that logs for days stops the file at its cap with one line saying so.
TEST(Log, TheLogFileStopsAtItsCap) {
    TempDir dir;
    const auto file = dir.path() / "game.log";
    ASSERT_TRUE(engine::setLogFile(file));
    engine::setLogQuiet(true);
    const std::string line(1023, 'y');  // 1 KiB with its newline
    // The division gives the number of 1 KiB lines that fit under the cap; ten more push past it.
    for (std::size_t i = 0; i < engine::kMaxLogFile / 1024 + 10; ++i)
        engine::debugLog("%s", line.c_str());
    engine::setLogQuiet(false);
    engine::setLogFile({});
    const std::string text = TempDir::read(file);
    // The spare 100 bytes leave room for the closing notice, which takes 40 bytes with its
    // newline.
    EXPECT_LE(text.size(), engine::kMaxLogFile + 100);
    // The notice must be the very end of the file: the lines logged after it leave no trace, and
    // the last kept line is whole.
    EXPECT_TRUE(text.ends_with("y\nlog file full: later lines are not kept\n"));
}

TEST(Log, MissingResourceOncePerName) {
    // Forgets names reported earlier in the process, so both names below count as new.
    engine::resetMissingResources();
    LogCapture logs;
    const int before = engine::missingResourceCount();
    engine::missingResource("log_test/a.png");
    engine::missingResource("log_test/a.png");
    engine::missingResource("log_test/b.png");
    EXPECT_EQ(engine::missingResourceCount(), before + 2);
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"missing resource: log_test/a.png",
                                                      "missing resource: log_test/b.png"}));
}

TEST(Random, SeededSourcesRepeat) {
    // Each round appends one value from each of the three functions, giving 150 values with
    // random01 at indexes 0, 3, 6 and so on. A repeat therefore shows that seedAll restarts all
    // three.
    auto draw = [] {
        std::vector<double> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(engine::random01());
            v.push_back(static_cast<double>(engine::rand48()));
            v.push_back(engine::drand48());
        }
        return v;
    };
    engine::seedAll(1234);
    const auto a = draw();
    engine::seedAll(1234);
    EXPECT_EQ(draw(), a);
    engine::seedAll(1235);
    // A neighbouring seed must change the sequence, which rules out a seedAll that ignores its
    // argument.
    EXPECT_NE(draw(), a);
    for (std::size_t i = 0; i < a.size(); i += 3) {
        EXPECT_GE(a[i], 0.0);
        EXPECT_LE(a[i], 1.0);
        EXPECT_GE(a[i + 1], 0.0);
        // 2147483648 is 2^31, the exclusive upper bound of lrand48. random01 may return 1.0
        // itself, while drand48 must stay below it.
        EXPECT_LT(a[i + 1], 2147483648.0);
        EXPECT_LT(a[i + 2], 1.0);
    }
}

// Game code that calls the POSIX functions directly sees the same generator as the wrappers.
TEST(Random, Rand48WrapsThePosixGenerator) {
    engine::seedRand48(77);
    // Stored before the direct reseed, because the wrapper and the POSIX call advance the same
    // state.
    const long first = engine::rand48();
    ::srand48(77);
    EXPECT_EQ(::lrand48(), first);
}

TEST(Clock, FixedClockMovesWithGameTimeOnly) {
    const long long real = std::time(nullptr);
    // Two seconds of tolerance absorb a second ticking over between the two readings.
    EXPECT_NEAR(static_cast<double>(engine::nowSeconds()), static_cast<double>(real), 2.0);
    engine::fixClock(1'700'000'000);
    EXPECT_EQ(engine::nowSeconds(), 1'700'000'000);
    for (int i = 0; i < 59; ++i) engine::advanceGameClock(1.0 / 60);
    // 59/60 s is not yet a whole second, so the reading must not round up.
    EXPECT_EQ(engine::nowSeconds(), 1'700'000'000);
    engine::advanceGameClock(1.0 / 60);  // sixty steps of 1/60 s are one whole second
    // Adding 1/60 sixty times in floating point need not give exactly 1, yet the second has to
    // turn over on this step.
    EXPECT_EQ(engine::nowSeconds(), 1'700'000'001);
    for (int i = 0; i < 3600; ++i) engine::advanceGameClock(1.0 / 60);
    EXPECT_EQ(engine::nowSeconds(), 1'700'000'061);
    engine::unfixClock();
    // Once the clock is real again, 100 s of game time must not show in the reading.
    engine::advanceGameClock(100);
    EXPECT_NEAR(static_cast<double>(engine::nowSeconds()), static_cast<double>(real), 2.0);
}

TEST(OpenUrl, OnlyWebAndMailLinks) {
    engine::setOpenUrlHeadless(true);
    for (const char* url : {"http://example.com/review", "https://example.com/a?b=c&d=e",
                            "HTTPS://x.org", "mailto:someone@example.com"}) {
        EXPECT_TRUE(engine::openUrl(url)) << url;
        // The link is kept exactly as given, so the upper-case scheme is accepted without being
        // rewritten.
        EXPECT_EQ(engine::lastOpenedUrl(), url);
    }
    // Covers other schemes, a web scheme without its slashes, text with no scheme, a space or
    // newline inside a link, and a mail link with no address.
    for (const char* url :
         {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://example.com", "http:example",
          "-h", "example.com", "https://a.b/ c", "https://a.b/\n--help", "mailto:"}) {
        EXPECT_FALSE(engine::openUrl(url)) << url;
        EXPECT_NE(engine::lastOpenedUrl(), url);
    }
}

}  // namespace
