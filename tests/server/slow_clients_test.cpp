// Clients that hold connections: slow senders, idle keep-alives, one address opening many. The
// server must drop them on time and go on answering everyone else within a second.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "server/server_process.h"
#include "server/temp_dir_test.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::ServerProcess;

// True when the server has closed the connection (after any answer) within `seconds`.
bool closedWithin(int fd, double seconds, std::string* got = nullptr) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    char buf[512];
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return true;
        if (got) got->append(buf, static_cast<size_t>(n));
    }
    return false;
}

class SlowClients : public testsupport::TempDirTest {};

// The worst answer time of `n` normal requests, each on a fresh connection.
double slowestNormalRequest(const ServerProcess& s, int n) {
    double worst = 0;
    for (int i = 0; i < n; ++i) {
        httplib::Client c("127.0.0.1", s.port());
        c.set_connection_timeout(5, 0);
        c.set_read_timeout(5, 0);
        const auto start = Clock::now();
        auto r = c.Get("/time.php");
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        worst = std::max(worst, r && r->status == 200 ? took : 99.0);
    }
    return worst;
}

TEST_F(SlowClients, SlowAndIdleConnectionsDoNotDelayOthers) {
    // All clients here share 127.0.0.1, so its connection cap is raised above what the test holds.
    ServerProcess s(db(), {"--request-seconds", "3", "--idle-seconds", "2", "--max-connections-per-address", "2000"});
    ASSERT_GT(s.port(), 0);
    std::vector<int> idle;
    for (int i = 0; i < 1000; ++i) {
        const int fd = testsupport::connectLoopback(s.port());
        ASSERT_GE(fd, 0) << i;
        idle.push_back(fd);
    }
    // Fourteen clients each sending one header line at a time, never finishing.
    std::atomic<bool> stop{false};
    std::atomic<int> cut{0};
    std::vector<std::thread> slow;
    for (int i = 0; i < 14; ++i)
        slow.emplace_back([&] {
            const int fd = testsupport::connectLoopback(s.port());
            const std::string start = "POST /google/v1/gift.php HTTP/1.1\r\nHost: x\r\n";
            ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
            const auto began = Clock::now();
            for (int k = 0; !stop; ++k) {
                const std::string line = "X-Slow-" + std::to_string(k) + ": 1\r\n";
                if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) < 0 || closedWithin(fd, 0.3)) {
                    // Cut at the deadline for the whole request, not let run on.
                    if (std::chrono::duration<double>(Clock::now() - began).count() < 4.5) ++cut;
                    break;
                }
            }
            ::close(fd);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(slowestNormalRequest(s, 20), 1.0);
    for (auto& t : slow) t.join();
    EXPECT_EQ(cut, 14);
    // The idle ones are dropped after their wait.
    int dropped = 0;
    for (const int fd : idle) {
        if (closedWithin(fd, dropped == 0 ? 3.0 : 0.05)) ++dropped;
        ::close(fd);
    }
    EXPECT_EQ(dropped, 1000);
    stop = true;
}

TEST_F(SlowClients, OneAddressGetsItsCapOfConnections) {
    ServerProcess s(db(), {"--max-connections-per-address", "8", "--idle-seconds", "30"});
    ASSERT_GT(s.port(), 0);
    std::vector<int> held;
    for (int i = 0; i < 8; ++i) held.push_back(testsupport::connectLoopback(s.port()));
    // Held connections are still served: a request on one of them answers.
    const std::string get = "GET /time.php HTTP/1.1\r\nHost: x\r\n\r\n";
    ::send(held[0], get.data(), get.size(), MSG_NOSIGNAL);
    std::string answer;
    closedWithin(held[0], 0.5, &answer);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    // The ninth is refused at once.
    const int ninth = testsupport::connectLoopback(s.port());
    std::string refusal;
    EXPECT_TRUE(closedWithin(ninth, 1.0, &refusal));
    EXPECT_EQ(refusal.rfind("HTTP/1.1 503", 0), 0u) << refusal;
    ::close(ninth);
    // Refused clients that send their request at once read the 503 and then the end of the
    // connection, not a reset (which can take the answer with it).
    const std::string post = "POST /google/v1/gift.php HTTP/1.1\r\nHost: x\r\nContent-Length: 6\r\n\r\ncode=x";
    int resets = 0;
    for (int i = 0; i < 50; ++i) {
        const int fd = testsupport::connectLoopback(s.port());
        ::send(fd, post.data(), post.size(), MSG_NOSIGNAL);
        std::string got;
        char buf[512];
        ssize_t n = 0;
        for (pollfd p{fd, POLLIN, 0}; ::poll(&p, 1, 2000) > 0 && (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
            got.append(buf, static_cast<size_t>(n));
        EXPECT_EQ(got.rfind("HTTP/1.1 503", 0), 0u) << got;
        if (n < 0 && errno == ECONNRESET) ++resets;
        ::close(fd);
    }
    EXPECT_EQ(resets, 0);
    // One let go makes room.
    ::close(held.back());
    held.pop_back();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(slowestNormalRequest(s, 1), 1.0);
    for (const int fd : held) ::close(fd);
}

}  // namespace
