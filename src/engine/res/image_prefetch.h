#pragma once
// Pictures decoded ahead of their load on a few worker threads, so that a loading step only
// picks up what is ready instead of decoding a large sheet on the game thread. Every call is
// made on the game thread; only the decoding runs elsewhere, and it logs nothing: a missing or
// undecodable picture is reported by whoever takes it, as a plain load would.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/res/image.h"

namespace engine {

class ImagePrefetch {
  public:
    static constexpr unsigned kMaxWorkers = 3;

    static ImagePrefetch& get();

    ImagePrefetch() = default;
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;
    // Lets the decodes in progress finish and joins the workers.
    ~ImagePrefetch();

    // Queues the pictures in the given order (the first needed first). A name held already is
    // not queued again; a name without a file is left to the plain load, which reports it.
    void prefetch(const std::vector<std::string>& names);
    // The read of a prefetched name, which is no longer held afterwards: waits while a worker
    // decodes it, and decodes it right here when no worker has started on it. nullopt when the
    // name is not held.
    std::optional<ImageRead> take(std::string_view name);
    // Forgets a name; a decode in progress finishes on its worker and is thrown away.
    void drop(std::string_view name);
    void clear();

    // Names queued, decoding or decoded, and not taken or dropped.
    std::size_t held() const;
    bool holds(std::string_view name) const;
    // False while `name` is queued or decoding: taking it now would wait (or decode here).
    bool ready(std::string_view name) const;

  private:
    struct Job {
        enum class State { queued, decoding, done, dropped };
        std::string name;
        std::string file;  // full path, found on the game thread
        State state = State::queued;
        ImageRead read;
    };

    void work();
    void startWorkers(std::size_t jobs);

    mutable std::mutex mutex_;
    std::condition_variable queued_;   // a job was queued, or the workers are to stop
    std::condition_variable decoded_;  // a job is done
    std::map<std::string, std::shared_ptr<Job>, std::less<>> held_;
    std::deque<std::shared_ptr<Job>> queue_;  // may hold jobs since taken or dropped: skipped
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace engine
