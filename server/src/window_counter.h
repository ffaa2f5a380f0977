#pragma once
// Counts of events per key over a sliding window, in this process's memory: for limits that may
// hold per instance (backup floods on a store no other instance shares), where counting in the
// store would make every request write one shared row.

#include <mutex>
#include <string>
#include <unordered_map>

namespace reefserver {

// The count over the last `window` seconds, from the current fixed window's count and the
// previous one's, weighted by the part of it that still lies within (rounded up): a burst across
// a window's boundary counts whole.
inline long long slidingCount(long long previous, long long current, long long window,
                              long long now) {
    const long long into = now % window;
    return current + (previous * (window - into) + window - 1) / window;
}

class WindowCounter {
  public:
    explicit WindowCounter(long long windowSeconds) : window_(windowSeconds) {}
    // Counts `delta` events for `key` at `now`; the count over the window so far.
    long long count(const std::string& key, long long now, long long delta = 1) {
        std::lock_guard lock(mutex_);
        roll(now);
        const long long current = current_[key] += delta;
        return slidingCount(previous(key), current, window_, now);
    }
    long long peek(const std::string& key, long long now) {
        std::lock_guard lock(mutex_);
        roll(now);
        const auto it = current_.find(key);
        return slidingCount(previous(key), it == current_.end() ? 0 : it->second, window_, now);
    }

  private:
    void roll(long long now) {
        const long long start = now - now % window_;
        if (start == currentStart_) return;
        if (start == currentStart_ + window_)
            previous_.swap(current_);
        else
            previous_.clear();
        current_.clear();
        currentStart_ = start;
    }
    long long previous(const std::string& key) const {
        const auto it = previous_.find(key);
        return it == previous_.end() ? 0 : it->second;
    }
    const long long window_;
    std::mutex mutex_;
    long long currentStart_ = -1;
    std::unordered_map<std::string, long long> current_, previous_;
};

}  // namespace reefserver
