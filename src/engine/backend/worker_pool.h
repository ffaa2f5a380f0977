#pragma once
// A fixed set of threads that live as long as the pool. run() shares a job's tasks out between the
// calling thread and whichever workers are free, and returns when every task is done. Starting
// threads costs far more than waking them, so a renderer keeps one pool for its whole life rather
// than spawning per batch. The caller takes tasks too and never waits for a worker that has not
// started: on a busy machine the job finishes on the threads that got to run.

#include <atomic>
#include <condition_variable>
#include <cstdint>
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
    // Cores this process may run on (its affinity mask: `taskset -c 0` makes it 1), at least 1.
    static int usableCores();
    // Calls task(k) once for each k in [0, tasks), spread over the threads; returns after the
    // last call ended. One run() at a time.
    void run(int tasks, const std::function<void(int)>& task);

  private:
    void work();
    // Claims and runs tasks of job `job` while any are left; false once none is.
    bool runTasks(std::uint32_t job);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;      // a new job, or the end
    std::condition_variable finished_;  // the last task of the job ended
    // The running job: its number in the high half, the next unclaimed task in the low half, so
    // a worker that wakes late can never claim a task of a later job.
    std::atomic<std::uint64_t> claim_{0};
    std::atomic<std::uint64_t> done_{0};  // the job's number and how many of its tasks ended
    const std::function<void(int)>* task_ = nullptr;
    std::atomic<int> tasks_{0};  // of the running job
    std::uint32_t job_ = 0;      // number of the latest job (guarded by mutex_)
    bool stopping_ = false;
};

}  // namespace engine
