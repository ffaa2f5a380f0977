#include "engine/res/save_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "engine/io/log.h"
#include "engine/io/write_fault.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The rename is only durable once the folder entry itself is on disk.
bool syncFolder(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

SaveQueue::Observer& observer() {
    static SaveQueue::Observer o;
    return o;
}

std::string normalPath(const fs::path& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return (ec ? path : full).lexically_normal().string();
}

}  // namespace

SaveQueue::~SaveQueue() {
    waitForAll();
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool SaveQueue::replace(const fs::path& path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    const fs::path dir = path.parent_path();
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("write failed: %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        log("write failed: %s: %s", path.c_str(), std::strerror(err));
        return false;
    }
    // The next save may only reach the disk after this one: that is what keeps the order.
    if (!syncFolder(dir)) log("folder sync failed: %s: %s", dir.c_str(), std::strerror(errno));
    noteCompletedWrite();
    return true;
}

bool SaveQueue::remove(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        log("remove failed: %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    if (!syncFolder(path.parent_path()))
        log("folder sync failed: %s: %s", path.parent_path().c_str(), std::strerror(errno));
    noteCompletedWrite();
    return true;
}

void SaveQueue::observe(Observer o) { observer() = std::move(o); }

std::shared_ptr<SaveQueue::Job> SaveQueue::push(const fs::path& path, std::string bytes, bool wait,
                                                bool mergeable) {
    if (observer()) observer()(path, bytes);
    std::string key = normalPath(path);
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(mutex_);
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        if (!wait) {
            for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it) {
                if ((*it)->path != key) continue;
                // Two saves of one file in a row, with nothing between them: the disk may skip
                // the first, as no other file's save depends on it having been there. Further
                // back only a mergeable save of a mergeable file is taken over. The save being
                // written, and one somebody waits for, keep their bytes.
                const bool inFlight = busy_ && it == std::prev(jobs_.rend());
                const bool last = it == jobs_.rbegin();
                if (!inFlight && !(*it)->waited && (last || (mergeable && (*it)->mergeable))) {
                    (*it)->bytes = std::move(bytes);
                    ++counts_.merged;
                    return *it;
                }
                break;
            }
        }
        job = std::make_shared<Job>(Job{std::move(key), std::move(bytes), wait, mergeable});
        jobs_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void SaveQueue::save(const fs::path& path, std::string bytes, bool mergeable) {
    push(path, std::move(bytes), false, mergeable);
}

bool SaveQueue::saveAndWait(const fs::path& path, std::string bytes) {
    const auto job = push(path, std::move(bytes), true, false);
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return job->finished; });
    return job->ok;
}

void SaveQueue::waitForAll() const {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return jobs_.empty(); });
}

SaveQueue::Counts SaveQueue::counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

std::optional<std::string> SaveQueue::pending(const fs::path& path) const {
    const std::string key = normalPath(path);
    std::lock_guard lock(mutex_);
    for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it)
        if ((*it)->path == key) return (*it)->bytes;
    if (const auto it = failed_.find(key); it != failed_.end()) return it->second;
    return std::nullopt;
}

void SaveQueue::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return ending_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // ending, with nothing left to write
        const std::shared_ptr<Job> job = jobs_.front();
        busy_ = true;
        // The bytes of the job in flight no longer change (a later save queues behind it).
        const std::string bytes = job->bytes;
        lock.unlock();
        const bool ok = replace(job->path, bytes);
        lock.lock();
        // A failed save stays what reads see for the rest of the run: the game does not take
        // back a figure because the disk refused it (a later save of the file tries again).
        if (ok) {
            ++counts_.written;
            failed_.erase(job->path);
        } else {
            failed_[job->path] = bytes;
        }
        job->ok = ok;
        job->finished = true;
        jobs_.pop_front();
        busy_ = false;
        settled_.notify_all();
    }
}

}  // namespace engine
