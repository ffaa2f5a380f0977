#include "engine/res/image_prefetch.h"

#include <algorithm>
#include <utility>

#include "engine/res/files.h"

namespace engine {

ImagePrefetch& ImagePrefetch::get() {
    // Files first, so that it outlives the workers that read through it.
    Files::get();
    static ImagePrefetch prefetch;
    return prefetch;
}

ImagePrefetch::~ImagePrefetch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    queued_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void ImagePrefetch::prefetch(const std::vector<std::string>& names) {
    std::size_t added = 0;
    {
        std::lock_guard lock(mutex_);
        for (const auto& name : names) {
            if (held_.contains(name)) continue;
            // The path is looked up here: the package folder is the game thread's to change.
            std::string file = Files::get().fullPath(name);
            if (file.empty()) continue;
            auto job = std::make_shared<Job>();
            job->name = name;
            job->file = std::move(file);
            held_.emplace(name, job);
            queue_.push_back(std::move(job));
            ++added;
        }
        startWorkers(queue_.size());
    }
    if (added) queued_.notify_all();
}

// Workers start with the first jobs and stay for the next screen; never more than there is
// work for, and one core is left to the game thread.
void ImagePrefetch::startWorkers(std::size_t jobs) {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const std::size_t most = std::min<std::size_t>(kMaxWorkers, cores - 1);
    while (workers_.size() < std::min(most, jobs))
        workers_.emplace_back([this] {
            work();
            releaseDecoderThreadState();
        });
}

void ImagePrefetch::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        if (job->state != Job::State::queued) continue;
        job->state = Job::State::decoding;
        lock.unlock();
        ImageRead read = readImage(job->name, job->file);
        lock.lock();
        job->read = std::move(read);
        job->state = Job::State::done;
        decoded_.notify_all();
    }
}

std::optional<ImageRead> ImagePrefetch::take(std::string_view name) {
    std::unique_lock lock(mutex_);
    const auto it = held_.find(name);
    if (it == held_.end()) return std::nullopt;
    const std::shared_ptr<Job> job = it->second;
    held_.erase(it);
    if (job->state == Job::State::queued) {
        // No worker has started on it: the game thread would only wait behind the others.
        job->state = Job::State::decoding;
        lock.unlock();
        return readImage(job->name, job->file);
    }
    decoded_.wait(lock, [&job] { return job->state == Job::State::done; });
    return std::move(job->read);
}

void ImagePrefetch::drop(std::string_view name) {
    std::lock_guard lock(mutex_);
    const auto it = held_.find(name);
    if (it == held_.end()) return;
    // A queued job is skipped by the workers; a decoding one is freed when its worker is done.
    if (it->second->state == Job::State::queued) it->second->state = Job::State::dropped;
    held_.erase(it);
}

void ImagePrefetch::clear() {
    std::lock_guard lock(mutex_);
    held_.clear();
    queue_.clear();  // decodes in progress are freed by their workers
}

std::size_t ImagePrefetch::held() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

bool ImagePrefetch::holds(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return held_.find(name) != held_.end();
}

bool ImagePrefetch::ready(std::string_view name) const {
    std::lock_guard lock(mutex_);
    const auto it = held_.find(name);
    return it == held_.end() || it->second->state == Job::State::done;
}

}  // namespace engine
