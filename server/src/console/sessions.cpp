#include "console/sessions.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "console/password.h"

namespace reefserver {
namespace {

// Many addresses, names or browsers must not grow a table without end.
constexpr size_t kTableLimit = 10000;

}  // namespace

std::string Sessions::open(const std::string& operatorName, const std::string& passwordHash,
                           long long now) {
    std::lock_guard lock(mutex_);
    std::erase_if(sessions_, [now](const auto& s) { return s.second.expiresAt <= now; });
    const std::string token = randomToken(32);
    sessions_[token] = {operatorName, randomToken(32), passwordHash, now + lifetime};
    return token;
}

std::optional<Session> Sessions::find(const std::string& token, long long now) {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(token);
    if (it == sessions_.end()) return std::nullopt;
    if (it->second.expiresAt <= now) {
        sessions_.erase(it);
        return std::nullopt;
    }
    // Returns a copy, so the caller can use it after the lock is released, even if the session is
    // closed meanwhile.
    return it->second;
}

void Sessions::close(const std::string& token) {
    std::lock_guard lock(mutex_);
    sessions_.erase(token);
}

std::vector<std::string> Sessions::keys(const std::string& address, const std::string& name,
                                        const std::string& device, long long now) {
    if (auto it = devices_.find(device); !device.empty() && it != devices_.end() &&
                                         it->second.name == name && it->second.expiresAt > now)
        return {"device:" + device};
    return {"address:" + address, "name:" + name};
}

long long Sessions::waitFor(const std::string& key, long long now) {
    auto it = failures_.find(key);
    if (it == failures_.end()) return 0;
    if (now - it->second.windowStart >= failureWindow) {
        failures_.erase(it);
        return 0;
    }
    return it->second.count >= failuresAllowed ? it->second.windowStart + failureWindow - now : 0;
}

long long Sessions::startLogin(const std::string& address, const std::string& name,
                               const std::string& device, long long now) {
    std::lock_guard lock(mutex_);
    const auto ks = keys(address, name, device, now);
    long long wait = 0;
    for (const auto& k : ks) wait = std::max(wait, waitFor(k, now));
    if (wait > 0) return wait;
    if (failures_.size() >= kTableLimit)
        std::erase_if(failures_,
                      [now](const auto& e) { return now - e.second.windowStart >= failureWindow; });
    for (const auto& k : ks) {
        Failures& f = failures_[k];
        if (now - f.windowStart >= failureWindow) f = {now, 0};
        ++f.count;
    }
    return 0;
}

void Sessions::giveBackLogin(const std::string& address, const std::string& name,
                             const std::string& device, long long now) {
    std::lock_guard lock(mutex_);
    for (const auto& k : keys(address, name, device, now))
        if (auto it = failures_.find(k); it != failures_.end() && it->second.count > 0)
            --it->second.count;
}

std::string Sessions::rememberDevice(const std::string& name, const std::string& device,
                                     long long now) {
    std::lock_guard lock(mutex_);
    if (auto it = devices_.find(device); it != devices_.end() && it->second.name == name) {
        it->second.expiresAt = now + deviceLifetime;
        return device;
    }
    if (devices_.size() >= kTableLimit) {
        std::erase_if(devices_, [now](const auto& d) { return d.second.expiresAt <= now; });
        if (devices_.size() >= kTableLimit)
            devices_.erase(std::min_element(devices_.begin(), devices_.end(),
                                            [](const auto& a, const auto& b) {
                                                return a.second.expiresAt < b.second.expiresAt;
                                            }));
    }
    const std::string token = randomToken(32);
    devices_[token] = {name, now + deviceLifetime};
    return token;
}

bool Sessions::takeCheck(int waitMs) {
    std::unique_lock lock(mutex_);
    if (!checkFreed_.wait_for(lock, std::chrono::milliseconds(waitMs),
                              [this] { return checksRunning_ < checksAtOnce; }))
        return false;
    ++checksRunning_;
    return true;
}

void Sessions::giveCheck() {
    {
        std::lock_guard lock(mutex_);
        --checksRunning_;
    }
    checkFreed_.notify_one();
}

}  // namespace reefserver
