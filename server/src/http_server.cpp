#include "http_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace reefserver {
namespace {

// A steady clock, so that changes to the system time do not move the deadlines.
double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        default: return "Unknown";
    }
}

std::string serialize(const HttpResponse& r, bool keepAlive) {
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) +
                      (r.allow.empty() ? "" : "\r\nAllow: " + r.allow) +
                      "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(r.body.size()) +
                      (keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
    out += r.body;
    return out;
}

}  // namespace

struct HttpServer::Connection {
    int fd = -1;
    unsigned long long serial = 0;  // tells a reused descriptor from the one a worker answers
    std::string addr;
    std::string in;
    std::string out;
    std::size_t sent = 0;
    // While Working, a worker owns the connection; it stores Reading last when it gives it back.
    enum class State { Reading, Working, Writing, Draining };
    std::atomic<State> state = State::Reading;
    bool closeAfterWrite = false;
    std::atomic<bool> peerGone = false;
    bool refused = false;  // turned away at accept: counts against no address
    // In monotonic seconds. expire() ignores it while a worker has the request.
    double deadline = 0;
    // The epoll mask now set, which lets watch() skip needless system calls.
    unsigned events = 0;
};

HttpServer::HttpServer(HttpLimits limits, HttpHandler handler, QuickHandler quick)
    : limits_(limits), handler_(std::move(handler)), quick_(std::move(quick)) {
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

HttpServer::~HttpServer() {
    for (auto& [fd, c] : connections_) ::close(fd);
    if (listenFd_ >= 0) ::close(listenFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    if (epollFd_ >= 0) ::close(epollFd_);
}

// Binds the first address that works and returns the actual port, or -1 on failure. Port 0 lets
// the system choose one, which is why the port is read back from the socket.
int HttpServer::listen(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0) return -1;
    for (addrinfo* a = found; a && listenFd_ < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) listenFd_ = fd;
        else ::close(fd);
    }
    ::freeaddrinfo(found);
    if (listenFd_ < 0) return -1;
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &len);
    return bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

// The write wakes epoll_wait, so the loop sees the flag without waiting for its timeout.
void HttpServer::stop() {
    stopping_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
}

void HttpServer::run() {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = listenFd_;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &ev);
    ev.data.fd = wakeFd_;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &ev);
    for (int i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { work(); });

    double nextExpiry = 0;
    std::vector<epoll_event> events(256);
    while (!stopping_) {
        const int n = ::epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()), 100);
        const double now = monotonicSeconds();
        for (int i = 0; i < n; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            const unsigned what = events[static_cast<std::size_t>(i)].events;
            if (fd == listenFd_) {
                acceptAll(now);
            } else if (fd == wakeFd_) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto r = ::read(wakeFd_, &count, sizeof count);
                deliver(now);
            } else if (auto it = connections_.find(fd); it != connections_.end()) {
                Connection& c = *it->second;
                if (what & (EPOLLERR | EPOLLHUP)) {
                    if (c.state != Connection::State::Working) {
                        close(fd);
                    } else {
                        // Gone while its answer is being made: stop hearing about it, close it
                        // when the answer is ready.
                        ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
                        c.peerGone = true;
                    }
                } else if (c.state == Connection::State::Draining && (what & EPOLLIN)) {
                    drain(c);
                } else if (c.state == Connection::State::Reading && (what & EPOLLIN)) {
                    onReadable(c, now);
                } else if (c.state == Connection::State::Writing && (what & EPOLLOUT)) {
                    onWritable(c, now);
                }
            }
        }
        if (now >= nextExpiry) {
            expire(now);
            nextExpiry = now + 0.05;
        }
    }
    {
        std::lock_guard lock(jobsMutex_);
        workersStop_ = true;
    }
    jobsReady_.notify_all();
    for (auto& w : workers_) w.join();
    workers_.clear();
}

void HttpServer::acceptAll(double now) {
    for (;;) {
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // EAGAIN, or out of descriptors: the rest wait in the backlog
        char text[INET6_ADDRSTRLEN] = "?";
        if (peer.ss_family == AF_INET)
            ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&peer)->sin_addr, text, sizeof text);
        else if (peer.ss_family == AF_INET6)
            ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr, text, sizeof text);
        int& count = perAddress_[text];
        if (count >= limits_.maxConnectionsPerAddress ||
            static_cast<int>(connections_.size()) - refusing_ >= limits_.maxConnections) {
            if (count == 0) perAddress_.erase(text);
            refuse(fd, now);
            continue;
        }
        ++count;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->serial = nextSerial_++;
        c->addr = text;
        c->deadline = now + limits_.idleSeconds;
        Connection& ref = *c;
        connections_[fd] = std::move(c);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
        ref.events = EPOLLIN;
    }
}

void HttpServer::refuse(int fd, double now) {
    const std::string busy = serialize({503, "busy"}, false);
    [[maybe_unused]] const auto w = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (refusing_ >= kMaxRefusing) {
        ::close(fd);
        return;
    }
    // Closed at once, a request the client has already sent would reset the connection and take
    // the answer with it: the refusal reads what comes for a second, then closes.
    ::shutdown(fd, SHUT_WR);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->serial = nextSerial_++;
    c->refused = true;
    c->state = Connection::State::Draining;
    c->deadline = now + 1;
    connections_[fd] = std::move(c);
    ++refusing_;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
    connections_[fd]->events = EPOLLIN;
}

// A mask of 0 stops reading and writing events while a worker is busy; epoll still reports errors
// and hang-ups.
void HttpServer::watch(Connection& c, unsigned events) {
    if (c.events == events) return;
    epoll_event ev{};
    ev.events = events;
    ev.data.fd = c.fd;
    ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &ev);
    c.events = events;
}

void HttpServer::close(int fd) {
    auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    if (it->second->refused) --refusing_;
    else if (auto a = perAddress_.find(it->second->addr); a != perAddress_.end() && --a->second <= 0)
        perAddress_.erase(a);
    ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    connections_.erase(it);
}

void HttpServer::onReadable(Connection& c, double now) {
    char buf[4096];
    const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        close(c.fd);
        return;
    }
    if (n < 0) return;
    // The whole request must arrive within its deadline, counted from its first byte.
    if (c.in.empty()) c.deadline = now + limits_.requestSeconds;
    c.in.append(buf, static_cast<std::size_t>(n));
    tryParse(c, now);
    if (c.state == Connection::State::Reading) {
        // A client that sends its head and body in two writes with Nagle on waits for our
        // acknowledgement of the first before sending the second: give it at once, not after
        // the 40 ms the kernel would otherwise delay it.
        const int one = 1;
        ::setsockopt(c.fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
    }
}

void HttpServer::tryParse(Connection& c, double now) {
    ParsedRequest p = parseRequest(c.in, limits_.maxHeadBytes, limits_.maxBodyBytes);
    if (p.state == ParsedRequest::State::Incomplete) return;
    if (p.state == ParsedRequest::State::Invalid) {
        respond(c, {p.errorStatus, "error"}, false, now);
        return;
    }
    c.in.erase(0, p.consumed);
    p.request.remoteAddr = c.addr;
    if (quick_)
        if (const auto answer = quick_(p.request)) {
            respond(c, *answer, p.request.keepAlive, now);
            return;
        }
    c.state = Connection::State::Working;
    watch(c, 0);
    {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back({&c, std::move(p.request)});
    }
    jobsReady_.notify_one();
}

void HttpServer::respond(Connection& c, const HttpResponse& response, bool keepAlive, double now) {
    c.out = serialize(response, keepAlive);
    c.sent = 0;
    c.closeAfterWrite = !keepAlive;
    c.state = Connection::State::Writing;
    c.deadline = now + limits_.writeSeconds;
    onWritable(c, now);
}

// Sends as much as the socket takes, then either drains and closes or turns back to reading.
// Called directly by respond() and again by the loop when there is room.
void HttpServer::onWritable(Connection& c, double now) {
    while (c.sent < c.out.size()) {
        const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            watch(c, EPOLLOUT);
            return;
        }
        if (n <= 0) {
            close(c.fd);
            return;
        }
        c.sent += static_cast<std::size_t>(n);
    }
    if (c.closeAfterWrite) {
        // Read what the client still sends before closing, so that its unread bytes do not
        // reset the connection before it has read the answer.
        ::shutdown(c.fd, SHUT_WR);
        c.state = Connection::State::Draining;
        // The deadline is not extended by further bytes, so a client that keeps sending is still
        // cut off by expire().
        c.deadline = now + 1;
        watch(c, EPOLLIN);
        return;
    }
    c.out.clear();
    c.state = Connection::State::Reading;
    // Leftover bytes are the start of a request and get the request deadline; an empty buffer gets
    // the idle one.
    c.deadline = now + (c.in.empty() ? limits_.idleSeconds : limits_.requestSeconds);
    watch(c, EPOLLIN);
    // Those bytes will raise no new event, so they must be parsed here. The recursion stays short:
    // a valid request goes to a worker, an invalid one ends in closing.
    if (!c.in.empty()) tryParse(c, now);  // a request sent before this answer arrived
}

// Throws away what arrives and closes once the client has closed its side or the read fails.
void HttpServer::drain(Connection& c) {
    char buf[4096];
    const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) close(c.fd);
}

void HttpServer::expire(double now) {
    std::vector<int> late;
    for (const auto& [fd, c] : connections_)
        if (c->state != Connection::State::Working && now >= c->deadline) late.push_back(fd);
    for (const int fd : late) {
        Connection& c = *connections_[fd];
        if (c.state == Connection::State::Reading && !c.in.empty()) {
            // Too slow: say so in one non-blocking write, then drop it.
            const std::string timeout = serialize({408, "error"}, false);
            [[maybe_unused]] const auto w = ::send(fd, timeout.data(), timeout.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        close(fd);
    }
}

void HttpServer::deliver(double now) {
    std::vector<Done> finished;
    {
        std::lock_guard lock(doneMutex_);
        finished.swap(done_);
    }
    for (auto& d : finished) {
        auto it = connections_.find(d.fd);
        if (it == connections_.end() || it->second->serial != d.serial) continue;
        Connection& c = *it->second;
        if (c.peerGone) {
            close(d.fd);
            continue;
        }
        c.out = std::move(d.out);
        c.sent = d.sent;
        c.closeAfterWrite = !d.keepAlive;
        c.state = Connection::State::Writing;
        c.deadline = now + limits_.writeSeconds;
        onWritable(c, now);
    }
}

void HttpServer::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobsMutex_);
            jobsReady_.wait(lock, [this] { return workersStop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        HttpResponse response;
        try {
            response = handler_(job.request);
        } catch (const std::exception&) {
            response = {500, "error"};
        }
        finish(job, response);
    }
}

void HttpServer::finish(Job& job, const HttpResponse& response) {
    Connection& c = *job.connection;
    const bool keepAlive = job.request.keepAlive;
    std::string out = serialize(response, keepAlive);
    std::size_t sent = 0;
    while (!c.peerGone && sent < out.size()) {
        const ssize_t n = ::send(c.fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    if (sent == out.size() && keepAlive && c.in.empty() && !c.peerGone) {
        // All sent and nothing more waiting: back to reading, without a round through the loop.
        c.deadline = monotonicSeconds() + limits_.idleSeconds;
        c.events = EPOLLIN;
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = c.fd;
        ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &ev);
        c.state = Connection::State::Reading;
        return;
    }
    {
        std::lock_guard lock(doneMutex_);
        done_.push_back({c.fd, c.serial, std::move(out), sent, keepAlive});
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
}

}  // namespace reefserver
