#pragma once
// A fixed set of threads that live as long as the pool: run() hands one job to every worker and to
// the calling thread and returns when all of them are done. Starting threads costs far more than
// waking them, so a renderer keeps one pool for its whole life rather than spawning per batch.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
  public:
    // `threads` counts the caller: a pool of 1 starts no thread and runs jobs inline.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int size() const { return static_cast<int>(workers_.size()) + 1; }
    // Calls job(k) once for each k in [0, size()), k = 0 on the caller, concurrently; returns after
    // the last call ended. Not reentrant: one run() at a time.
    void run(const std::function<void(int)>& job);

  private:
    void work(int index);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a new job, or the end
    std::condition_variable done_;  // a worker finished its part
    const std::function<void(int)>* job_ = nullptr;
    unsigned long generation_ = 0;  // counts jobs, so a worker runs each exactly once
    int busy_ = 0;                  // workers still on the current job
    bool stopping_ = false;
};

}  // namespace engine
