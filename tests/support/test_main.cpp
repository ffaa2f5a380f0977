// The main of every test executable: the build tree's paths and the headless SDL drivers as
// environment defaults (a value already set by the caller wins), then GoogleTest. A write to a
// connection the peer has closed is an error for the test to see, not a signal that ends the
// whole test program (a server that drops a kept-alive connection did that on a busy machine).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    setenv("REEFSHOT_PACKAGE", REEFSHOT_TEST_PACKAGE, 0);
    setenv("REEFSHOT_BIN", REEFSHOT_TEST_BIN, 0);
    setenv("REEFSHOT_SOURCE", REEFSHOT_TEST_SOURCE, 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
