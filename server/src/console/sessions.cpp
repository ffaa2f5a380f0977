/*
 * Keeps sessions and failed-login counts in maps guarded by one mutex. The public methods take the
 * lock, while waitFor and note expect it to be held already; locking again there would deadlock.
 * Callers supply the time, which must come from the same clock in seconds throughout.
 */
#include "console/sessions.h"

#include <algorithm>

#include "console/password.h"

namespace reefserver {

std::string Sessions::open(const std::string& operatorName, long long now) {
    std::lock_guard lock(mutex_);
    // Clears out sessions that were abandoned and never looked up again, which find alone would
    // leave behind.
    std::erase_if(sessions_, [now](const auto& s) { return s.second.expiresAt <= now; });
    const std::string token = randomToken(32);
    sessions_[token] = {operatorName, randomToken(32), now + lifetime};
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

long long Sessions::waitFor(std::map<std::string, Failures>& table, const std::string& key,
                            long long now) {
    auto it = table.find(key);
    if (it == table.end()) return 0;
    if (now - it->second.windowStart >= failureWindow) {
        table.erase(it);
        return 0;
    }
    // With five failures in a window begun at 1000, a call at 1100 returns 1000 + 300 - 1100 =
    // 200.
    return it->second.count >= failuresAllowed ? it->second.windowStart + failureWindow - now : 0;
}

void Sessions::note(std::map<std::string, Failures>& table, const std::string& key, long long now) {
    // Many addresses or names must not grow the table without end: old windows go first.
    if (table.size() >= 10000)
        std::erase_if(table, [now](const auto& e) { return now - e.second.windowStart >= failureWindow; });
    Failures& f = table[key];
    // The window runs from its first failure, and later ones do not extend it. A new entry starts
    // at zero, so with present-day time it is reset here too.
    if (now - f.windowStart >= failureWindow) f = {now, 0};
    ++f.count;
}

long long Sessions::loginWait(const std::string& address, const std::string& name, long long now) {
    std::lock_guard lock(mutex_);
    // The longer wait wins, so either a blocked address or a blocked name is enough to delay the
    // login.
    return std::max(waitFor(byAddress_, address, now), waitFor(byName_, name, now));
}

void Sessions::noteFailedLogin(const std::string& address, const std::string& name, long long now) {
    std::lock_guard lock(mutex_);
    note(byAddress_, address, now);
    note(byName_, name, now);
}

}  // namespace reefserver
