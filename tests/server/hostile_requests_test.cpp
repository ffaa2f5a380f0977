// reefshot-server under hostile clients on loopback: SQL-looking codes, bursts of redeem guesses,
// malformed and oversized raw requests, and many clients backing up at once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "server/server_process.h"
#include "server/temp_dir_test.h"
#include "store.h"

namespace {

using testsupport::runAdmin;
using testsupport::ServerProcess;

// Gives these tests a suite name of their own. The inherited db() is the one database that the
// server process, the admin tool and a directly opened Store share, so what goes in through one
// can be checked through another.
class HostileClients : public testsupport::TempDirTest {};

// The timeouts turn a server that hangs into an empty result the test can report, instead of a
// test that blocks. Callers on several threads each make their own client.
httplib::Client client(const ServerProcess& s) {
    httplib::Client c("127.0.0.1", s.port());
    c.set_connection_timeout(5, 0);
    c.set_read_timeout(10, 0);
    return c;
}

// Percent-encodes each byte that is not a letter or digit, so a code holding '&', '=' or '%' still
// arrives as one form value. A quote (0x27) becomes "%27".
std::string formEncode(const std::string& s) {
    std::string out;
    char buf[4];
    // Unsigned, because isalnum is undefined for negative values and a negative char would print
    // more than two hex digits: 0xC2 must come out as "%C2", which with its terminator just fills
    // buf.
    for (const unsigned char ch : s) {
        if (std::isalnum(ch)) {
            out += static_cast<char>(ch);
        } else {
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            out += buf;
        }
    }
    return out;
}

// Sends raw bytes on a fresh connection and returns what comes back before the server closes
// or two seconds pass.
std::string rawExchange(int port, const std::string& bytes) {
    const int fd = testsupport::connectLoopback(port);
    if (fd < 0) return "<no connection>";
    // The limit holds for each recv, so it counts silence from the server and not the length of
    // the whole exchange.
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // A send may take part of the bytes, hence the loop. The server may also close halfway
        // through an oversized request: MSG_NOSIGNAL makes that an error return instead of a
        // SIGPIPE that would kill the test process, and the answer sent before closing can still
        // be read.
        const auto n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    std::string out;
    char buf[4096];
    // Zero means the server closed, a negative value a timeout or a reset; either way the bytes
    // received so far are the result.
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

TEST_F(HostileClients, SqlLookingCodesAreOnlyCodes) {
    ASSERT_EQ(runAdmin(db(), {"create-code", "GOLD1", "3000", "1", "7"}), 0);
    ServerProcess s(db());
    ASSERT_GT(s.port(), 0);
    auto c = client(s);
    const char* codes[] = {
        "' OR '1'='1",        "GOLD1' --",          "x'; DROP TABLE codes; --",
        "GOLD1\" OR \"\"=\"", "%' OR code LIKE '%", "1; UPDATE codes SET uses=99"};
    // Every string must be looked up as a plain value and match nothing. Had one run as SQL, it
    // could have matched GOLD1, dropped the table or changed the uses, and either this loop or the
    // redemption after it would fail.
    for (const char* code : codes) {
        auto r = c.Post("/google/v1/gift.php", "code=" + formEncode(code),
                        "application/x-www-form-urlencoded");
        ASSERT_TRUE(r) << code;
        EXPECT_EQ(r->body, "error") << code;
    }
    // The real code is still there, worth what it was, and good once.
    auto r = c.Post("/google/v1/gift.php", "code=GOLD1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "3000");
    EXPECT_EQ(runAdmin(db(), {"list-backups"}), 0);
}

TEST_F(HostileClients, BurstsOfGuessesAreThrottled) {
    ASSERT_EQ(runAdmin(db(), {"create-code", "SECRET-9", "500", "5", "7"}), 0);
    ServerProcess s(db());
    ASSERT_GT(s.port(), 0);
    // Eight threads with 25 guesses each make 200 requests from one address. With at most 30
    // answered "error", at least 170 must get status 429, so the two bounds below fit together
    // only if nearly every request gets an answer.
    std::atomic<int> refused{0}, throttled{0}, credited{0};
    std::vector<std::thread> guessers;
    for (int t = 0; t < 8; ++t) {
        guessers.emplace_back([&, t] {
            auto c = client(s);
            for (int k = 0; k < 25; ++k) {
                // The numbers do not overlap between threads: guess 7 of thread 3 is GUESS307.
                auto r = c.Post("/google/v1/gift.php", "code=GUESS" + std::to_string(t * 100 + k),
                                "application/x-www-form-urlencoded");
                // A request without an answer is counted nowhere, so many broken connections would
                // show as too few throttled ones.
                if (!r) continue;
                if (r->status == 429)
                    ++throttled;
                else if (r->body == "error")
                    ++refused;
                else
                    ++credited;
            }
        });
    }
    for (auto& g : guessers) g.join();
    EXPECT_EQ(credited, 0);
    EXPECT_LE(refused, 30) << "more wrong guesses answered than one address is allowed";
    EXPECT_GE(throttled, 170);
    // While throttled, even the right code is refused: guessing gains nothing.
    auto c = client(s);
    auto r = c.Post("/google/v1/gift.php", "code=SECRET-9", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 429);
}

TEST_F(HostileClients, MalformedRawRequestsLeaveTheServerServing) {
    ServerProcess s(db());
    ASSERT_GT(s.port(), 0);
    // The 20,000 headers come to about 249 KB. The blank line that ends them is added where the
    // request is listed.
    std::string manyHeaders = "GET /time.php HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 20000; ++i) manyHeaders += "X-H" + std::to_string(i) + ": v\r\n";
    // The first request needs an explicit length: it begins with a zero byte, and built from the
    // bare literal it would be empty. The others include a negative length, one too large for 64
    // bits, and chunk sizes that are huge or not hexadecimal.
    const std::string requests[] = {
        std::string("\x00\xff\x13garbage\r\n\r\n", 15),
        "GET /" + std::string(1 << 20, 'a') + " HTTP/1.1\r\n\r\n",
        manyHeaders + "\r\n",
        "POST /google/v1/gift.php HTTP/1.1\r\nContent-Length: -1\r\n\r\ncode=x",
        "POST /google/v1/gift.php HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\ncode=x",
        "POST /wopa/jidi/v1.0.0/update_acount.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
        "fffffffffffffff\r\nuserid=1\r\n0\r\n\r\n",
        "POST /wopa/jidi/v1.0.0/update_acount.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
        "zz\r\n",
        "GET /../../../../etc/passwd HTTP/1.1\r\n\r\n",
        "GET /time.php HTTP/9.9\r\n\r\n",
        "GET\r\n\r\n",
    };
    for (const auto& req : requests) {
        rawExchange(s.port(), req);
        // The reply to the bad request is not judged here. A fresh client asks for the time after
        // each one, so a crash or a stuck server is pinned to the request that caused it.
        auto c = client(s);
        auto r = c.Get("/time.php");
        ASSERT_TRUE(r) << "no answer after: " << req.substr(0, 60);
        EXPECT_EQ(r->status, 200);
    }
    // The loop drops the replies, so the path that climbs out of the root is sent once more to
    // check that no password file comes back.
    EXPECT_EQ(rawExchange(s.port(), "GET /../../../../etc/passwd HTTP/1.1\r\n\r\n").find("root:"),
              std::string::npos);
}

TEST_F(HostileClients, RequestsTheGameNeverSendsGetTheirStatus) {
    ServerProcess s(db());
    ASSERT_GT(s.port(), 0);
    const std::string gift = "POST /google/v1/gift.php HTTP/1.1\r\nHost: x\r\n";
    const std::vector<std::pair<std::string, std::string>> cases{
        // Two lengths that differ leave the body's end in doubt.
        {gift + "Content-Length: 6\r\nContent-Length: 40\r\n\r\ncode=x", "HTTP/1.1 400"},
        {gift + "Content-Length: 6\r\nContent-Length: 6\r\n\r\ncode=x", "HTTP/1.1 200"},
        {gift + "Content-Length: 6\r\nTransfer-Encoding: chunked\r\n\r\ncode=x", "HTTP/1.1 411"},
        {gift + "Content-Length: 6x\r\n\r\ncode=x", "HTTP/1.1 400"},
        {gift + "Content-Length: 2048\r\n\r\n" + std::string(2048, 'a'), "HTTP/1.1 413"},
        {"POST /wopa/jidi/v1.0.0/update_acount.php HTTP/1.1\r\nHost: x\r\nContent-Length: 1100\r\n\r\nuserid=u&gamemoney=1&" +
             std::string(1079, 'x'),
         "HTTP/1.1 413"},
        {"GET /time.php HTTP/9.9\r\n\r\n", "HTTP/1.1 505"},
        {"GET /time.php HTTP/1.1\r\nHost: x\r\nBad Header: x\r\n\r\n", "HTTP/1.1 400"},
        // A known path with another method names the one it takes.
        {"DELETE /time.php HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405 Method Not Allowed\r\nAllow: GET\r\n"},
        {"HEAD /wopa/jidi/v1.0.0/gailv.php HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405 Method Not Allowed\r\nAllow: GET\r\n"},
        {"GET /google/v1/gift.php HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405 Method Not Allowed\r\nAllow: POST\r\n"},
        {"GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404"},
        // HTTP/1.1 needs one Host; HTTP/1.0 may leave it out.
        {"GET /time.php HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
        {"GET /time.php HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", "HTTP/1.1 400"},
        {"GET /time.php HTTP/1.0\r\n\r\n", "HTTP/1.1 200"},
        // Bare LF line ends are answered at once, not at the deadline.
        {"GET /time.php HTTP/1.1\nHost: x\n\n", "HTTP/1.1 200"},
        {gift + "Content-Length: 6\n\ncode=x", "HTTP/1.1 200"},
    };
    for (const auto& [request, status] : cases)
        EXPECT_EQ(rawExchange(s.port(), request).rfind(status, 0), 0u) << request.substr(0, 120);
    // The answer to HEAD ends with its head: a body would be read as the next answer.
    const std::string head = rawExchange(s.port(), "HEAD /time.php HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(head.size() > 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) << head;
    reefserver::Store store(db());
    EXPECT_EQ(store.backupCount(), 0);
}

TEST_F(HostileClients, UnacknowledgedRewardIsNotPaidAgain) {
    ASSERT_EQ(runAdmin(db(), {"create-code", "ONCE", "150000", "1", "7"}), 0);
    ServerProcess s(db());
    auto c = client(s);
    auto first = c.Post("/google/v1/gift.php", "code=ONCE", "application/x-www-form-urlencoded");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, "150000");
    // No acknowledgement, from this client or any other: the code stays spent.
    for (int i = 0; i < 3; ++i) {
        auto again = c.Post("/google/v1/gift.php", "code=ONCE", "application/x-www-form-urlencoded");
        ASSERT_TRUE(again);
        EXPECT_EQ(again->body, "error");
    }
    // The retries must leave no trace: one redemption recorded, and the uses at zero.
    reefserver::Store store(db());
    EXPECT_EQ(store.usesLeft("ONCE"), 0);
    EXPECT_EQ(store.redemptions("ONCE"), 1);
}

TEST_F(HostileClients, ListBackupsShowsClientBytesEscapedOneRowEach) {
    ServerProcess s(db());
    auto c = client(s);
    // Control bytes, and right-to-left overrides and isolates that would show the row reordered.
    const std::string forged =
        "evil\n999\t0\tvictim\tuserid=victim&gamemoney=99999999\x1b[2J\x1b]0;owned\x07\xc2\x9b\xe2\x80\xae"
        "1\xe2\x81\xa6";
    for (const std::string& user : {forged, std::string("plain")}) {
        auto r = c.Post("/wopa/jidi/v1.0.0/update_acount.php", "userid=" + formEncode(user) + "&gamemoney=5",
                        "application/x-www-form-urlencoded");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200);
    }
    std::string out;
    ASSERT_EQ(runAdmin(db(), {"list-backups"}, &out), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    for (const char bad : {'\x1b', '\x07', '\r'}) EXPECT_EQ(out.find(bad), std::string::npos) << out;
    EXPECT_EQ(out.find("\xc2\x9b"), std::string::npos);  // the one-character escape of 8-bit terminals
    EXPECT_EQ(out.find("\xe2\x80\xae"), std::string::npos);
    EXPECT_EQ(out.find("\xe2\x81\xa6"), std::string::npos);
    EXPECT_NE(out.find("\\xe2\\x80\\xae1\\xe2\\x81\\xa6"), std::string::npos) << out;
    EXPECT_NE(out.find("evil\\x0a999\\x090"), std::string::npos) << out;
    // Each row still has its four columns.
    std::size_t start = 0;
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_EQ(std::count(out.begin() + static_cast<long>(start), out.begin() + static_cast<long>(end), '\t'), 3);
    std::string filtered;
    ASSERT_EQ(runAdmin(db(), {"list-backups", forged}, &filtered), 0);
    EXPECT_EQ(std::count(filtered.begin(), filtered.end(), '\n'), 1) << filtered;
}

// A backup whose connection broke is sent again, as the game does with its next backup. Every
// backup then lands, once: none lost, none stored without its answer. (All clients share one
// address, and a client that reconnects may meet its old connection not yet closed on the
// server: the per-address caps are raised, they are not what this tests.)
TEST_F(HostileClients, ConcurrentBackupsAreAllKept) {
    ServerProcess s(db(), {"--backups-per-address", "100000", "--max-connections-per-address",
                           "1000"});
    ASSERT_GT(s.port(), 0);
    constexpr int kClients = 32, kEach = 25;
    std::atomic<int> ok{0}, broken{0};
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            auto c = client(s);
            for (int k = 0; k < kEach; ++k) {
                // The field after gamemoney puts an '&' behind the number, so the search at the
                // end for "gamemoney=2&" cannot match a backup holding 20.
                const std::string body = "userid=dev" + std::to_string(i) +
                                         "&gamemoney=" + std::to_string(k) + "&gamezuanshi=1";
                // Only a missing answer leads to another attempt; any answer, good or bad, ends
                // the loop. A backup that breaks five times adds nothing to ok, so the total below
                // falls short.
                for (int attempt = 0; attempt < 5; ++attempt) {
                    auto r = c.Post("/wopa/jidi/v1.0.0/update_acount.php", body,
                                    "application/x-www-form-urlencoded");
                    if (!r) {
                        ++broken;
                        continue;
                    }
                    if (r->status == 200 && r->body == "ok") {
                        ++ok;
                    } else {
                        // The vector is shared by the 32 client threads and needs the lock; the
                        // counters are atomic.
                        std::lock_guard lock(failuresMutex);
                        failures.push_back(std::to_string(r->status) + " " + r->body);
                    }
                    break;
                }
            }
        });
    }
    for (auto& t : clients) t.join();
    for (const auto& f : failures) ADD_FAILURE() << f;
    std::printf("[ figures ] %d backups answered ok, %d broken connections sent again\n", ok.load(),
                broken.load());
    EXPECT_EQ(ok, kClients * kEach);
    reefserver::Store store(db());
    // Both totals must be 800. A backup that was stored although its connection broke, and then
    // sent again, would leave ok at 800 but push this count above it.
    EXPECT_EQ(store.backupCount(), kClients * kEach);
    for (int i = 0; i < kClients; ++i) {
        // A client sends backup k after it is done with k - 1, and the history must keep that
        // order, oldest first: entry k holds gamemoney=k.
        const auto history = store.backups("dev" + std::to_string(i));
        ASSERT_EQ(history.size(), static_cast<std::size_t>(kEach)) << i;
        for (int k = 0; k < kEach; ++k)
            EXPECT_NE(history[static_cast<std::size_t>(k)].body.find(
                          "gamemoney=" + std::to_string(k) + "&"),
                      std::string::npos);
    }
}

}  // namespace
