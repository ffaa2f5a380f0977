#pragma once
// Operator sessions of the console and the throttle on failed logins. Sessions live in the
// server process: the console listens on one instance's admin port, never behind the game's
// balancer, so a restart simply asks the operator to log in again.

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace reefserver {

struct Session {
    std::string operatorName;
    std::string csrf;  // must come back in every form posted in this session
    long long expiresAt = 0;
};

class Sessions {
public:
    static constexpr long long lifetime = 8 * 3600;  // seconds; a working day
    static constexpr long long failureWindow = 300;   // seconds
    static constexpr int failuresAllowed = 5;        // per address, and per operator name

    // A new session's token (the cookie's value).
    std::string open(const std::string& operatorName, long long now);
    std::optional<Session> find(const std::string& token, long long now);
    void close(const std::string& token);

    // Seconds until a login from this address for this name may be tried again; 0 when now.
    long long loginWait(const std::string& address, const std::string& name, long long now);
    void noteFailedLogin(const std::string& address, const std::string& name, long long now);

private:
    struct Failures {
        long long windowStart = 0;
        int count = 0;
    };
    long long waitFor(std::map<std::string, Failures>& table, const std::string& key, long long now);
    static void note(std::map<std::string, Failures>& table, const std::string& key, long long now);

    std::mutex mutex_;
    std::map<std::string, Session> sessions_;
    std::map<std::string, Failures> byAddress_;
    std::map<std::string, Failures> byName_;
};

}  // namespace reefserver
