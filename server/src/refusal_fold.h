#pragma once
// Throttled guesses folded per client address and minute: a client sending thousands a second
// makes one log line and one count in the store a minute, not one each.

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace reefserver {

struct FoldedRefusals {
    std::string address;
    long long minute = 0;  // seconds since 1970 at the minute's start
    long long count = 0;
};

class RefusalFold {
  public:
    void note(const std::string& address, long long now) {
        std::lock_guard lock(mutex_);
        const long long minute = now - now % 60;
        ++counts_[{address, minute}];
        if (counts_.size() == 1 || minute < oldest_) oldest_ = minute;
    }
    // The minutes that have ended by `now` (all of them when `now` is past every one).
    std::vector<FoldedRefusals> ended(long long now) {
        std::vector<FoldedRefusals> out;
        std::lock_guard lock(mutex_);
        if (counts_.empty() || oldest_ + 60 > now) return out;  // the usual case, at once
        oldest_ = now;
        for (auto it = counts_.begin(); it != counts_.end();) {
            if (it->first.second + 60 <= now) {
                out.push_back({it->first.first, it->first.second, it->second});
                it = counts_.erase(it);
            } else {
                oldest_ = std::min(oldest_, it->first.second);
                ++it;
            }
        }
        return out;
    }

  private:
    struct KeyHash {
        std::size_t operator()(const std::pair<std::string, long long>& k) const {
            return std::hash<std::string>()(k.first) ^ std::hash<long long>()(k.second);
        }
    };
    std::mutex mutex_;
    std::unordered_map<std::pair<std::string, long long>, long long, KeyHash> counts_;
    long long oldest_ = 0;  // the earliest minute held
};

}  // namespace reefserver
