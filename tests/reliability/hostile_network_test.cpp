// The game against a hostile game server on 127.0.0.1: answers dribbled byte by byte, no answer
// at all, reset connections, garbage, a 100 MB body, and well-formed answers with hostile tables.
// The game plays the scripted visit through; no frame waits for the network, memory stays level,
// and nothing unreadable reaches the stored announcement.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <thread>

#include "reliability/game_run.h"

namespace reliability {
namespace {

enum class Mode { Slow, Silent, Reset, Garbage, Huge, HostileTables };

const char* modeName(Mode m) {
    switch (m) {
        case Mode::Slow:
            return "slow";
        case Mode::Silent:
            return "silent";
        case Mode::Reset:
            return "reset";
        case Mode::Garbage:
            return "garbage";
        case Mode::Huge:
            return "huge";
        case Mode::HostileTables:
            return "hostile_tables";
    }
    return "";
}

// Well-formed answers whose contents go past every bound: overlong fields, numbers far out of
// range, not-a-number, missing end marks, an announcement with a huge version.
std::string hostileBody(const std::string& request) {
    if (request.find("gailv.php") != std::string::npos) {
        std::string s;
        for (int i = 0; i < 400; ++i) s += i % 3 ? "123456789012345678901234567890%" : "nan%";
        return s;  // no "-" end mark
    }
    if (request.find("boss_para.php") != std::string::npos) {
        std::string s;
        for (int i = 0; i < 400; ++i) s += i % 2 ? "1e300%" : "-inf%";
        return s;
    }
    if (request.find("time.php") != std::string::npos) return "-99999999999999999999";
    if (request.find("gonggao.php") != std::string::npos)
        return std::string(100000, 'T') + "-" + std::string(100000, 'C') + "-99999999999999-x";
    return std::string(200000, '9');
}

// A one-thread server: each connection is read up to the end of its headers, then answered (or
// not) the way the mode says, with many connections open at once.
class HostileServer {
  public:
    explicit HostileServer(Mode mode) : mode_(mode) {
        listen_ = listenLoopback(&port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~HostileServer() {
        stop_ = true;
        thread_.join();
        for (auto& [fd, c] : conns_) ::close(fd);
        ::close(listen_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int requests() const { return requests_; }

  private:
    struct Conn {
        std::string request;
        std::string out;       // still to send
        std::size_t sent = 0;  // of out, or of the huge body
        bool answering = false;
        std::chrono::steady_clock::time_point next;
    };

    static constexpr std::size_t kHugeBody = 100u << 20;

    void start(int fd, Conn& c) {
        c.answering = true;
        ++requests_;
        const std::string body = mode_ == Mode::HostileTables ? hostileBody(c.request) : "0.5%";
        switch (mode_) {
            case Mode::Slow:
            case Mode::HostileTables:
                c.out = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n\r\n" + body;
                break;
            case Mode::Huge:
                c.out = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kHugeBody) +
                        "\r\nConnection: close\r\n\r\n";
                break;
            case Mode::Garbage: {
                std::mt19937 gen(static_cast<unsigned>(fd));
                c.out.resize(5000);
                for (auto& ch : c.out) ch = static_cast<char>(gen());
                break;
            }
            case Mode::Reset: {
                linger l{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                break;
            }
            case Mode::Silent:
                break;
        }
    }

    // False when the connection is done with.
    bool pump(int fd, Conn& c) {
        const auto now = std::chrono::steady_clock::now();
        switch (mode_) {
            case Mode::Silent:
                return true;
            case Mode::Reset:
                return false;
            case Mode::Slow:
                if (now < c.next || c.sent >= c.out.size()) return c.sent < c.out.size();
                c.next = now + std::chrono::milliseconds(100);
                return ::send(fd, c.out.data() + c.sent++, 1, MSG_NOSIGNAL) == 1;
            case Mode::Huge: {
                static const std::string chunk(64 * 1024, '9');
                if (c.sent < c.out.size()) {
                    const auto n = ::send(fd, c.out.data() + c.sent, c.out.size() - c.sent,
                                          MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (n > 0) c.sent += static_cast<std::size_t>(n);
                    return n >= 0 || errno == EAGAIN;
                }
                const std::size_t bodySent = c.sent - c.out.size();
                if (bodySent >= kHugeBody) return false;
                const auto n =
                    ::send(fd, chunk.data(), std::min(chunk.size(), kHugeBody - bodySent),
                           MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0) c.sent += static_cast<std::size_t>(n);
                return n >= 0 || errno == EAGAIN;
            }
            case Mode::Garbage:
            case Mode::HostileTables: {
                const auto n = ::send(fd, c.out.data() + c.sent, c.out.size() - c.sent,
                                      MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0) c.sent += static_cast<std::size_t>(n);
                return (n >= 0 || errno == EAGAIN) && c.sent < c.out.size();
            }
        }
        return false;
    }

    void serve() {
        while (!stop_) {
            std::vector<pollfd> fds{{listen_, POLLIN, 0}};
            for (auto& [fd, c] : conns_) fds.push_back({fd, POLLIN, 0});
            ::poll(fds.data(), fds.size(), 5);
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept(listen_, nullptr, nullptr);
                if (fd >= 0) conns_[fd] = Conn{};
            }
            for (auto it = conns_.begin(); it != conns_.end();) {
                auto& [fd, c] = *it;
                char buf[4096];
                const auto n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
                if (n == 0 && !c.answering) {
                    ::close(fd);
                    it = conns_.erase(it);
                    continue;
                }
                if (n > 0) c.request.append(buf, static_cast<std::size_t>(n));
                if (!c.answering && c.request.find("\r\n\r\n") != std::string::npos) start(fd, c);
                if (c.answering && !pump(fd, c)) {
                    ::close(fd);
                    it = conns_.erase(it);
                    continue;
                }
                ++it;
            }
        }
    }

    Mode mode_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::map<int, Conn> conns_;  // the server thread's alone
    std::thread thread_;
};

struct RunFigures {
    FrameFigures frames;
    long firstRssKiB = 0, maxRssKiB = 0;
    std::string state, log;
};

// In real time (no --fixed-dt), so that the server's pace and the client's time limits play out
// within the visit.
std::optional<RunFigures> playVisit(const TempDir& tmp, const std::string& server) {
    writeFile(tmp / "visit.script", kVisitScript);
    auto args = gameArgs(tmp / "data", tmp / "reefshot.conf", server);
    args.erase(std::find(args.begin(), args.end(), "--fixed-dt"));
    args.insert(args.end(),
                {"--package", packageDir().string(), "--script", (tmp / "visit.script").string(),
                 "--state-out", (tmp / "state.json").string(), "--stats-every", "1"});
    Game game(args, tmp / "log");
    if (game.wait(180) != 0) return std::nullopt;
    RunFigures r;
    r.log = readFile(tmp / "log");
    r.state = readFile(tmp / "state.json");
    const auto frames = frameFigures(r.log);
    if (!frames) return std::nullopt;
    r.frames = *frames;
    static const std::regex rss("stats: .*, rss ([0-9]+) KiB");
    for (auto it = std::sregex_iterator(r.log.begin(), r.log.end(), rss);
         it != std::sregex_iterator(); ++it) {
        const long kib = std::stol((*it)[1]);
        if (!r.firstRssKiB) r.firstRssKiB = kib;
        r.maxRssKiB = std::max(r.maxRssKiB, kib);
    }
    return r;
}

std::string setting(const std::string& state, const std::string& key) {
    const std::regex re("\"" + key + "\": \"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(state, m, re) ? m[1].str() : "<absent>";
}

class HostileNetwork : public ::testing::TestWithParam<Mode> {};

TEST_P(HostileNetwork, TheGamePlaysOn) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    // The same visit with no server at all: its memory is the yardstick.
    TempDir quietTmp;
    const auto quiet = playVisit(quietTmp, "");
    ASSERT_TRUE(quiet);

    HostileServer server(GetParam());
    TempDir tmp;
    const auto run = playVisit(tmp, server.url());
    ASSERT_TRUE(run) << readFile(tmp / "log").substr(0, 4000);
    EXPECT_GT(server.requests(), 0) << "the game never asked the server";
    // Paced to 60 frames a second, the script's 18.5 s are about as many frames; the few long
    // frames of loading count for more time each. A network stall of a second would cost 60.
    EXPECT_GE(run->frames.frames, kVisitFrames * 95 / 100);
    // A readable announcement opens the news panel over the hall, where the script's taps land.
    if (GetParam() != Mode::HostileTables) {
        EXPECT_NE(run->log.find("analytics event: enter_putong_room1"), std::string::npos);
    }
    // The transfers run off the game thread: the network's share of any frame stays small.
    EXPECT_LT(run->frames.worstPollMs, 50.0);
    std::printf(
        "[ figures ] %s: worst frame %.1f ms (no server %.1f ms), worst network poll "
        "%.1f ms, slow frames %lld (no server %lld), rss %ld -> %ld KiB (no server max "
        "%ld KiB)\n",
        modeName(GetParam()), run->frames.worstMs, quiet->frames.worstMs, run->frames.worstPollMs,
        run->frames.slow, quiet->frames.slow, run->firstRssKiB, run->maxRssKiB, quiet->maxRssKiB);
    // Answers are capped, so a huge body costs a bounded buffer, not its size.
    EXPECT_LT(run->maxRssKiB, quiet->maxRssKiB + 64 * 1024);
    // Only a readable announcement is stored, its fields within their bounds.
    const std::string title = setting(run->state, "gg_title");
    EXPECT_LE(title.size(), 255u);
    EXPECT_LE(setting(run->state, "gg_content").size(), 255u);
    if (GetParam() != Mode::HostileTables) {
        EXPECT_EQ(setting(run->state, "gonggao_version"), setting(quiet->state, "gonggao_version"));
        EXPECT_EQ(title, setting(quiet->state, "gg_title"));
    } else {
        // The version keeps its first nine digits, the texts their first 255 bytes.
        EXPECT_EQ(setting(run->state, "gonggao_version"), "999999999");
        EXPECT_EQ(title, std::string(255, 'T'));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HostileNetwork,
                         ::testing::Values(Mode::Slow, Mode::Silent, Mode::Reset, Mode::Garbage,
                                           Mode::Huge, Mode::HostileTables),
                         [](const ::testing::TestParamInfo<Mode>& p) {
                             return std::string(modeName(p.param));
                         });

}  // namespace
}  // namespace reliability
