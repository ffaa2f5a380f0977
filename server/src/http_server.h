#pragma once
// A small HTTP/1.1 server: one thread owns every connection (epoll), a pool of workers runs the
// handler. Each connection is held to a deadline for its whole request and a wait for the next
// one, and each client address to a number of connections, so slow or idle clients cannot hold
// the server. An answer goes out in one write, with no delay on the socket, sent by the worker
// that made it; the loop takes over only what cannot go out at once.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "http_request.h"

namespace reefserver {

struct HttpResponse {
    HttpResponse() = default;
    HttpResponse(int s, std::string b, std::string a = "")
        : status(s), body(std::move(b)), allow(std::move(a)) {}
    int status = 200;
    std::string body;
    std::string allow;  // the methods a 405 names
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
// Answers what needs no worker (nothing that can wait) on the loop itself; nullopt for the rest.
using QuickHandler = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

struct HttpLimits {
    int workers = 16;
    double requestSeconds = 10;  // from a request's first byte to its last
    double idleSeconds = 5;      // a kept-alive connection's wait for its next request
    double writeSeconds = 10;    // for the client to take an answer
    int maxConnections = 10000;
    int maxConnectionsPerAddress = 64;
    std::size_t maxHeadBytes = 8 * 1024;
    std::size_t maxBodyBytes = 1024;  // the game's largest body, a backup, is a few hundred bytes
};

class HttpServer {
public:
    HttpServer(HttpLimits limits, HttpHandler handler, QuickHandler quick = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens; the bound port (useful with port 0), or -1.
    int listen(const std::string& host, int port);
    // Serves until stop(); the workers finish what they hold before it returns.
    void run();
    // Safe from a signal handler.
    void stop();

private:
    struct Connection;
    struct Job {
        Connection* connection;  // the worker's alone until it gives it back
        HttpRequest request;
    };
    // An answer the loop has to finish: its bytes, how many a worker already sent.
    struct Done {
        int fd;
        unsigned long long serial;
        std::string out;
        std::size_t sent;
        bool keepAlive;
    };

    void acceptAll(double now);
    // Answers 503 and lets the connection go without a reset.
    void refuse(int fd, double now);
    void onReadable(Connection& c, double now);
    void onWritable(Connection& c, double now);
    void drain(Connection& c);
    void tryParse(Connection& c, double now);
    void respond(Connection& c, const HttpResponse& response, bool keepAlive, double now);
    void watch(Connection& c, unsigned events);
    void close(int fd);
    void expire(double now);
    void deliver(double now);
    void work();
    void finish(Job& job, const HttpResponse& response);

    HttpLimits limits_;
    HttpHandler handler_;
    QuickHandler quick_;
    int listenFd_ = -1;
    int epollFd_ = -1;
    int wakeFd_ = -1;  // eventfd: stop() and finished work
    std::atomic<bool> stopping_{false};
    unsigned long long nextSerial_ = 1;
    std::unordered_map<int, std::unique_ptr<Connection>> connections_;
    std::unordered_map<std::string, int> perAddress_;
    static constexpr int kMaxRefusing = 1024;  // refusals waiting to close; past it they close at once
    int refusing_ = 0;

    std::mutex jobsMutex_;
    std::condition_variable jobsReady_;
    std::deque<Job> jobs_;
    bool workersStop_ = false;
    std::mutex doneMutex_;
    std::vector<Done> done_;
    std::vector<std::thread> workers_;
};

}  // namespace reefserver
