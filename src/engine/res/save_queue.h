#pragma once
// Atomic file replacements done by one worker thread, in the order they were asked for, so that
// flushing a save to disk costs the game thread nothing. A file on disk is only ever the old or
// the new whole content, and after a crash the folder holds the saves of some prefix of the
// order: a later save is never on disk while an earlier one is lost.
//
// A file whose every change is also recorded elsewhere first (the coin journal's figures), or
// whose intermediate values matter to nobody (a progress counter), may be saved as mergeable: a
// later mergeable save of it replaces the content still waiting in the queue, in its place, so a
// figure saved every frame costs one write per turn of the queue, not one per change. Such a file
// may then reach the disk ahead of other files' earlier saves; every other save keeps the prefix
// promise, with the mergeable files at that save or a later one.
//
// Until a save is on disk (and for the rest of the run when the disk refused it) its content is
// what `pending` answers for the file. Safe from any thread.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

class SaveQueue {
  public:
    SaveQueue() = default;
    // Waits for every save asked for, then ends the worker.
    ~SaveQueue();
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    // Queues the replacement and returns at once; a failure is logged when it happens (the old
    // file then stays as it was).
    void save(const std::filesystem::path& path, std::string bytes, bool mergeable = false);
    // Queues it behind every earlier save and waits for it: true when it is on disk.
    bool saveAndWait(const std::filesystem::path& path, std::string bytes);
    // Returns once every save asked for so far is done.
    void waitForAll() const;
    // The newest content asked for `path` that is not on disk: queued, being written, or refused.
    std::optional<std::string> pending(const std::filesystem::path& path) const;

    // The replacement itself, on the calling thread: temporary file beside it, write, fsync,
    // rename, fsync of the folder. False and a log line on failure, with no temporary file left.
    static bool replace(const std::filesystem::path& path, std::string_view bytes);
    // The removal of a file, on the calling thread: unlink, fsync of the folder. True when the
    // file is gone (also when it was not there).
    static bool remove(const std::filesystem::path& path);

    // A test's view of every save at the moment it is asked for, on the asking thread, before it
    // is queued: what the disk holds then is all that any order of the queue can have written
    // ahead of it. Empty (the default): nothing is called. Set while no save is being asked for.
    using Observer = std::function<void(const std::filesystem::path&, std::string_view bytes)>;
    static void observe(Observer observer);

    // Replacements done so far, and saves that replaced a waiting one instead.
    struct Counts {
        long long written = 0;
        long long merged = 0;
    };
    Counts counts() const;

  private:
    struct Job {
        std::string path;  // absolute, normal form
        std::string bytes;
        bool waited = false;     // someone waits for this very job: its bytes stay its own
        bool mergeable = false;  // a later mergeable save of the file may take its place
        bool finished = false;   // written, or failed
        bool ok = false;
    };

    std::shared_ptr<Job> push(const std::filesystem::path& path, std::string bytes, bool wait,
                              bool mergeable);
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;               // the worker: a job came, or the queue is ending
    mutable std::condition_variable settled_;    // the waiters: a job is done
    std::deque<std::shared_ptr<Job>> jobs_;      // the front one is being written while busy_
    std::map<std::string, std::string> failed_;  // path -> content of its last refused save
    Counts counts_;
    bool busy_ = false;
    bool ending_ = false;
    std::thread worker_;
};

}  // namespace engine
