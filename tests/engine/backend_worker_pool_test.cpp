// The renderer's worker pool: every task of every job runs exactly once, and run() returns only
// after all of them, with job sizes changing from one job to the next (a worker that wakes late
// must not take a task of the wrong job).
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/backend/worker_pool.h"

namespace engine {
namespace {

TEST(WorkerPool, EveryTaskOfEveryJobRunsOnceBeforeRunReturns) {
    for (const int threads : {1, 2, 7}) {
        WorkerPool pool(threads);
        ASSERT_EQ(pool.size(), threads);
        std::vector<std::atomic<int>> runs(64);
        for (int job = 0; job < 3000; ++job) {
            const int tasks = 1 + (job * 37) % 64;  // sizes jump up and down
            for (auto& r : runs) r = 0;
            pool.run(tasks, [&](int k) { runs[static_cast<std::size_t>(k)].fetch_add(1); });
            for (int k = 0; k < 64; ++k) {
                ASSERT_EQ(runs[static_cast<std::size_t>(k)].load(), k < tasks ? 1 : 0)
                    << threads << " threads, job " << job << " of " << tasks << " tasks, task "
                    << k;
            }
        }
    }
}

}  // namespace
}  // namespace engine
