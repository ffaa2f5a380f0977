/*
 * Checks the HTTP client against a real server on the loopback address, run in a thread of its
 * own. A test starts requests, which proceed in the background, and then pumps poll(), where the
 * callbacks run on the test's own thread. Answers can arrive in any order, so tests with several
 * requests match them by tag. Each test gets a fresh server, while the client is shared, so the
 * fixture puts its timeouts back afterwards.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/io/http.h"

using engine::Http;
using engine::HttpResponse;
using namespace std::chrono_literals;

namespace {

// A loopback server with the answers the client must cope with.
class LoopbackServer {
  public:
    // Sets up every route before the thread starts, and returns only once the server is running,
    // so a test can send requests at once.
    LoopbackServer() {
        // The client keeps connections for reuse; closing them here keeps the server's stop quick.
        server_.set_keep_alive_max_count(1);
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi there", "text/plain");
        });
        // Sends back the content type and the body, so the test can see what the client really
        // sent.
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        // Exactly at the limit, which must still pass; the next route is one byte over.
        server_.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(Http::kMaxBody, 'e'), "application/octet-stream");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(Http::kMaxBody + 1, 'b'), "application/octet-stream");
        });
        // No length announced: the cap has to hold while the answer streams in.
        server_.Get("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 // `offset` is the number of bytes sent so far.
                                                 // Blocks go out until it has passed the limit, so
                                                 // the whole answer is sure to be too long.
                                                 if (offset > Http::kMaxBody) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string block(64 * 1024, 'c');
                                                 return sink.write(block.data(), block.size());
                                             });
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Up to 300 naps of 10 ms, about 3 s in all. The short naps let the handler notice a
            // stop quickly.
            for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        // The system picks a free port, and binding before the thread starts means `port_` is
        // known without waiting.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        // Set before the stop, so that a handler still busy with "/slow" gives up and the join
        // does not wait out its 3 s.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    // Atomic, because the test's thread writes it while a server thread reads it.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A loopback port nobody listens on.
int closedPort() {
    // Binding to port 0 makes the system choose a free port, and getsockname tells which. Closing
    // the socket leaves the port without a listener, so a connection to it is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Pumps the client like the frame loop does until n answers arrived or time runs out.
std::vector<HttpResponse> pump(std::vector<HttpResponse>& got, std::size_t n,
                               std::chrono::seconds limit = 8s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // `got` is filled by callbacks inside poll() on this same thread, so it needs no lock. After a
    // timeout the vector is simply short, and callers must check its size.
    while (got.size() < n && std::chrono::steady_clock::now() < end) {
        Http::get().poll();
        std::this_thread::sleep_for(2ms);
    }
    return got;
}

class HttpClient : public ::testing::Test {
  protected:
    // Undoes what a test may have set, since the client outlives it.
    void TearDown() override {
        Http::get().setTimeouts(Http::kConnectTimeoutMs, Http::kTotalTimeoutMs);
    }
    LoopbackServer server;
};

TEST_F(HttpClient, GetAndPostAnswerOnTheGameThread) {
    std::vector<HttpResponse> got;
    std::vector<std::thread::id> threads;
    auto keep = [&](const HttpResponse& r) {
        got.push_back(r);
        threads.push_back(std::this_thread::get_id());
    };
    Http::get().get(server.url("/hello"), "greeting", keep);
    Http::get().post(server.url("/echo"), "uid=a%26b&n=1", "backup", keep);
    // Still two even if the server has already answered, since a request counts as pending until
    // poll() delivers it.
    EXPECT_EQ(Http::get().pending(), 2);
    pump(got, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Http::get().pending(), 0);
    for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    // Either request may finish first, so the tags decide which answer is which.
    const HttpResponse& hello = got[0].tag == "greeting" ? got[0] : got[1];
    const HttpResponse& echo = got[0].tag == "greeting" ? got[1] : got[0];
    EXPECT_TRUE(hello.ok);
    EXPECT_EQ(hello.status, 200);
    EXPECT_EQ(hello.body, "hi there");
    EXPECT_TRUE(echo.ok);
    EXPECT_EQ(echo.tag, "backup");
    // The form content type is the default for a post. The body arrives byte for byte, with %26
    // neither decoded nor escaped again.
    EXPECT_EQ(echo.body, "application/x-www-form-urlencoded|uid=a%26b&n=1");
}

TEST_F(HttpClient, AnswersWaitForPoll) {
    std::vector<HttpResponse> got;
    Http::get().get(server.url("/hello"), "t", [&](const HttpResponse& r) { got.push_back(r); });
    // Plenty of time for a loopback answer, so one delivered outside poll() would show.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(got.empty());  // nothing runs behind the game thread's back
    pump(got, 1);
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(HttpClient, FailuresAndLimits) {
    struct Case {
        std::string url;
        bool ok;
        int status;
        std::size_t bodySize;
    };
    // A body over the limit keeps its status 200 but is not ok and comes back empty. A 404 is not
    // ok either, yet keeps its two-byte body. Status 0 means that no HTTP answer came at all.
    const std::vector<Case> cases = {
        {server.url("/exact"), true, 200, Http::kMaxBody},
        {server.url("/big"), false, 200, 0},
        {server.url("/bigchunked"), false, 200, 0},
        {server.url("/missing"), false, 404, 2},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", false, 0, 0},
        {"ftp://127.0.0.1/file", false, 0, 0},
        {"not a url", false, 0, 0},
    };
    std::vector<HttpResponse> got;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The tag carries the row number, which the check below turns back into an index.
        Http::get().get(cases[i].url, std::to_string(i),
                        [&](const HttpResponse& r) { got.push_back(r); });
    }
    pump(got, cases.size());
    ASSERT_EQ(got.size(), cases.size());
    for (const HttpResponse& r : got) {
        const Case& c = cases[std::stoul(r.tag)];
        SCOPED_TRACE(c.url);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body.size(), c.bodySize);
        // There is an error text exactly when the request was not ok.
        EXPECT_EQ(r.error.empty(), c.ok);
    }
}

TEST_F(HttpClient, SlowAnswerTimesOut) {
    // 300 ms in total against a handler that takes about 3 s, so the client gives up first.
    Http::get().setTimeouts(1000, 300);
    std::vector<HttpResponse> got;
    const auto start = std::chrono::steady_clock::now();
    Http::get().get(server.url("/slow"), "slow", [&](const HttpResponse& r) { got.push_back(r); });
    pump(got, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].ok);
    EXPECT_EQ(got[0].status, 0);
    // Less than the handler's 3 s, so the client cannot have waited for the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(HttpClient, ShutdownDropsUnfinishedRequestsAndRestarts) {
    int calls = 0;
    Http::get().get(server.url("/slow"), "dropped", [&](const HttpResponse&) { ++calls; });
    // Gives the request time to get under way, so the shutdown interrupts one in progress.
    std::this_thread::sleep_for(50ms);
    const auto start = std::chrono::steady_clock::now();
    Http::get().shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(Http::get().pending(), 0);
    std::vector<HttpResponse> got;
    // No explicit restart: the next request is enough to bring the client back.
    Http::get().get(server.url("/hello"), "again",
                    [&](const HttpResponse& r) { got.push_back(r); });
    pump(got, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].ok);
    // Checked last, after more polling, so a late delivery of the dropped request would be caught
    // too.
    EXPECT_EQ(calls, 0);
}

}  // namespace
