/*
 * Runs HTTP requests on one worker thread that drives a curl multi handle. start() puts a request
 * in queue_ and wakes the worker; run() turns it into a Transfer, and when that ends puts a Done
 * in done_, from which poll() takes it to run the callback on its caller's thread. mutex_ guards
 * both queues, the counter, the timeouts and the stop flag. The worker starts with the first
 * request, and after shutdown() the next request starts a new one.
 */
#include "engine/io/http.h"

#include <curl/curl.h>

#include <map>
#include <memory>

namespace engine {
namespace {

// Must stay at one address while active, because curl holds pointers to the body's owner and to
// errorText; run() therefore keeps it in a unique_ptr.
struct Transfer {
    CURL* easy = nullptr;
    std::string url;
    std::string tag;
    Http::Callback callback;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // Runs before the members are destroyed, so the handle is gone before the buffers it points
    // to.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Exactly 1048576 bytes still pass; one more aborts. The flag is needed because curl reports
    // the abort as a mere write error.
    if (t->body.size() + n > Http::kMaxBody) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

}  // namespace

Http& Http::get() {
    static Http http;
    return http;
}

// Joins the worker, since destroying a running std::thread would end the program.
Http::~Http() { shutdown(); }

void Http::get(std::string url, std::string tag, Callback callback) {
    start(Request{std::move(url), {}, false, std::move(tag), std::move(callback)});
}

void Http::post(std::string url, std::string body, std::string tag, Callback callback) {
    start(Request{std::move(url), std::move(body), true, std::move(tag), std::move(callback)});
}

void Http::setTimeouts(long connectMs, long totalMs) {
    std::lock_guard lock(mutex_);
    connectMs_ = connectMs;
    totalMs_ = totalMs;
}

int Http::pending() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

void Http::start(Request request) {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::lock_guard lock(mutex_);
    if (!worker_.joinable()) {
        // multi_ and stopping_ are set before the thread exists, so run() may read multi_ without
        // the lock.
        multi_ = curl_multi_init();
        stopping_ = false;
        worker_ = std::thread(&Http::run, this);
    }
    queue_.push_back(std::move(request));
    ++inFlight_;
    // Ends the worker's wait in curl_multi_poll; if it is not waiting yet, its next wait returns
    // at once, so the request is not left lying.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

int Http::poll() {
    std::vector<Done> done;
    {
        std::lock_guard lock(mutex_);
        // The answers are taken out under the lock but called back outside it, so a callback may
        // send another request without deadlocking. pending() no longer counts this batch by then.
        done.swap(done_);
        inFlight_ -= static_cast<int>(done.size());
    }
    for (Done& d : done) {
        if (d.callback) d.callback(d.response);
    }
    return static_cast<int>(done.size());
}

void Http::shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (!worker_.joinable()) return;
        stopping_ = true;
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
    // Joined without the lock, because the worker needs the mutex to see stopping_.
    worker_.join();
    std::lock_guard lock(mutex_);
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    queue_.clear();
    done_.clear();
    inFlight_ = 0;
}

void Http::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::deque<Request> fresh;
        long connectMs = 0, totalMs = 0;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            fresh.swap(queue_);
            connectMs = connectMs_;
            totalMs = totalMs_;
        }
        for (Request& r : fresh) {
            auto t = std::make_unique<Transfer>();
            t->easy = curl_easy_init();
            t->url = std::move(r.url);
            t->tag = std::move(r.tag);
            t->callback = std::move(r.callback);
            CURL* e = t->easy;
            curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            // Keeps curl from using signals for timeouts, which does not work with several
            // threads.
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, totalMs);
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBody));
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
            curl_easy_setopt(e, CURLOPT_USERAGENT, "Reefshot");
            if (r.isPost) {
                // The size goes first: COPYPOSTFIELDS copies that many bytes, and without it would
                // stop at the first zero byte. A copy is needed because the request ends with this
                // batch.
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(r.body.size()));
                curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
            }
            curl_multi_add_handle(multi, e);
            active.emplace(e, std::move(t));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            const auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            Transfer& t = *it->second;
            const CURLcode result = msg->data.result;
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);

            Done d;
            // Callback, tag and body are moved out because the Transfer is destroyed below.
            d.callback = std::move(t.callback);
            d.response.tag = std::move(t.tag);
            d.response.status = static_cast<int>(status);
            // Tested first, so an abort by collect() gets this text and not curl's write error.
            if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
                d.response.error = "answer larger than 1 MiB";
            } else if (result != CURLE_OK) {
                d.response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
            } else if (status < 200 || status > 299) {
                d.response.error = "HTTP status " + std::to_string(status);
                d.response.body = std::move(t.body);
            } else {
                d.response.ok = true;
                d.response.body = std::move(t.body);
            }
            // The handle leaves the multi before erase() cleans it up.
            curl_multi_remove_handle(multi, t.easy);
            active.erase(it);
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(d));
        }
        // Sleeps until there is network activity, a wakeup or one second has passed.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Detaches what is unfinished before the map frees the handles; their callbacks are dropped
    // uncalled.
    for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
}

}  // namespace engine
