#include "engine/backend/worker_pool.h"

#include <sched.h>

#include <algorithm>

namespace engine {

WorkerPool::WorkerPool(int threads) {
    for (int k = 1; k < threads; ++k) workers_.emplace_back([this] { work(); });
}

int WorkerPool::usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
}

bool WorkerPool::runTasks(std::uint32_t job) {
    const std::uint64_t tag = std::uint64_t{job} << 32;
    std::uint64_t c = claim_.load();
    for (;;) {
        if ((c & ~0xFFFFFFFFull) != tag || (c & 0xFFFFFFFFu) >= static_cast<std::uint32_t>(tasks_))
            return false;
        if (!claim_.compare_exchange_weak(c, c + 1)) continue;
        // A claimed task keeps the job running, so task_ and tasks_ still hold it.
        (*task_)(static_cast<int>(c & 0xFFFFFFFFu));
        // Counted under the job's number too, so a count can never land in another job.
        std::uint64_t d = done_.load();
        while ((d & ~0xFFFFFFFFull) == tag && !done_.compare_exchange_weak(d, d + 1)) {
        }
        if ((d & ~0xFFFFFFFFull) == tag && static_cast<int>((d + 1) & 0xFFFFFFFFu) == tasks_) {
            std::lock_guard lock(mutex_);
            finished_.notify_all();
        }
        c = claim_.load();
    }
}

void WorkerPool::run(int tasks, const std::function<void(int)>& task) {
    if (tasks <= 0) return;
    if (workers_.empty()) {
        for (int k = 0; k < tasks; ++k) task(k);
        return;
    }
    std::uint32_t job;
    {
        std::lock_guard lock(mutex_);
        job = ++job_;
        // The old job is closed before its task and size are replaced: a worker that read the
        // new size can then no longer claim a task under the old job's number.
        claim_ = (std::uint64_t{job} << 32) | 0xFFFFFFFFu;
        task_ = &task;
        tasks_ = tasks;
        done_ = std::uint64_t{job} << 32;
        claim_ = std::uint64_t{job} << 32;
    }
    wake_.notify_all();
    runTasks(job);
    std::unique_lock lock(mutex_);
    const std::uint64_t all = (std::uint64_t{job} << 32) | static_cast<std::uint32_t>(tasks);
    finished_.wait(lock, [&] { return done_.load() == all; });
}

void WorkerPool::work() {
    std::uint32_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || job_ != seen; });
        if (stopping_) return;
        seen = job_;
        lock.unlock();
        runTasks(seen);
        lock.lock();
    }
}

}  // namespace engine
