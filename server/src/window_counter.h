#pragma once
// Counts of events per key in the current fixed window, in this process's memory: for limits
// that may hold per instance (backup floods), where counting in the store would make every
// request write one shared row.

#include <mutex>
#include <string>
#include <unordered_map>

namespace reefserver {

class WindowCounter {
public:
    explicit WindowCounter(long long windowSeconds) : window_(windowSeconds) {}
    // Counts one event for `key` at `now` and returns the window's count so far.
    long long count(const std::string& key, long long now) {
        const long long start = now - now % window_;
        std::lock_guard lock(mutex_);
        if (start != windowStart_) {
            counts_.clear();
            windowStart_ = start;
        }
        return ++counts_[key];
    }

private:
    const long long window_;
    std::mutex mutex_;
    long long windowStart_ = -1;
    std::unordered_map<std::string, long long> counts_;
};

}  // namespace reefserver
