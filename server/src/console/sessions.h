#pragma once
// Operator sessions of the console and the throttle on logins. Sessions live in the server
// process: the console listens on one instance's admin port, never behind the game's balancer, so
// a restart simply asks the operator to log in again.

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace reefserver {

struct Session {
    std::string operatorName;
    std::string csrf;          // must come back in every form posted in this session
    std::string passwordHash;  // the hash it was opened with: a new password or a removal ends it
    long long expiresAt = 0;
};

class Sessions {
  public:
    static constexpr long long lifetime = 8 * 3600;  // seconds; a working day
    static constexpr long long failureWindow = 300;  // seconds
    static constexpr int failuresAllowed = 5;        // per address, per name, per known browser
    static constexpr long long deviceLifetime = 30 * 86400;  // a browser stays known this long
    static constexpr int checksAtOnce = 2;                   // each password check takes 64 MiB

    // A new session's token (the cookie's value).
    std::string open(const std::string& operatorName, const std::string& passwordHash,
                     long long now);
    std::optional<Session> find(const std::string& token, long long now);
    void close(const std::string& token);

    // Starts a login try: 0 when it may go on, and then the try is already counted, so tries sent
    // at once cannot all pass before the first fails; else the seconds to wait, nothing counted.
    // `device` is the token a browser got at an earlier login as `name`: such a browser has its own
    // allowance, so failures of others at that name or address do not lock the owner out.
    long long startLogin(const std::string& address, const std::string& name,
                         const std::string& device, long long now);
    // The password was right, or could not be checked: the try is given back.
    void giveBackLogin(const std::string& address, const std::string& name,
                       const std::string& device, long long now);
    // The token that marks this browser as one that logged in as `name`: `device` when it is
    // one already, with its time renewed, else a new one.
    std::string rememberDevice(const std::string& name, const std::string& device, long long now);

    // Holds one of the few password checks that may run at once; false when none came free in
    // `waitMs` milliseconds.
    bool takeCheck(int waitMs);
    void giveCheck();

  private:
    struct Failures {
        long long windowStart = 0;
        int count = 0;
    };
    struct Device {
        std::string name;
        long long expiresAt = 0;
    };
    std::vector<std::string> keys(const std::string& address, const std::string& name,
                                  const std::string& device, long long now);
    long long waitFor(const std::string& key, long long now);

    std::mutex mutex_;
    std::map<std::string, Session> sessions_;
    std::map<std::string, Failures> failures_;
    std::map<std::string, Device> devices_;
    std::condition_variable checkFreed_;
    int checksRunning_ = 0;
};

}  // namespace reefserver
