#pragma once
// Asynchronous HTTP(S) client. Requests run on a worker thread; answers wait until the game thread
// calls poll(), which runs their callbacks there. Connect timeout 5 s, whole request 10 s,
// answers larger than 1 MiB fail.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpResponse {
    bool ok = false;    // transfer completed with a 2xx status
    int status = 0;     // HTTP status, 0 when no answer came
    std::string body;   // the answer, also with a non-2xx status; empty when none came
    std::string tag;    // as given with the request
    std::string error;  // why it failed, empty when ok
};

class Http {
  public:
    using Callback = std::function<void(const HttpResponse&)>;
    static constexpr std::size_t kMaxBody = 1024u * 1024u;
    static constexpr long kConnectTimeoutMs = 5000;
    static constexpr long kTotalTimeoutMs = 10000;

    static Http& get();

    void get(std::string url, std::string tag, Callback callback);
    // body is sent as it is (form-encoded by the caller).
    void post(std::string url, std::string body, std::string tag, Callback callback);

    // Runs the callbacks of finished requests on the calling thread; returns how many ran.
    int poll();
    // Requests sent and not yet handed to poll().
    int pending() const;

    // For tests: shorter limits (milliseconds).
    void setTimeouts(long connectMs, long totalMs);

    // Stops the worker; unfinished requests are dropped without callbacks.
    void shutdown();
    ~Http();

  private:
    struct Request {
        std::string url;
        std::string body;
        bool isPost = false;
        std::string tag;
        Callback callback;
    };
    struct Done {
        HttpResponse response;
        Callback callback;
    };

    Http() = default;
    void start(Request request);
    void run();

    mutable std::mutex mutex_;
    std::deque<Request> queue_;
    std::vector<Done> done_;
    int inFlight_ = 0;
    bool stopping_ = false;
    long connectMs_ = kConnectTimeoutMs;
    long totalMs_ = kTotalTimeoutMs;
    void* multi_ = nullptr;  // CURLM, owned by the worker
    std::thread worker_;
};

}  // namespace engine
