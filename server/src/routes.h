#pragma once
// The game's HTTP paths, answered from the store in the exact text forms the game parses, with
// the allowances that keep one client from flooding the store or guessing codes.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "http_server.h"
#include "refusal_fold.h"
#include "window_counter.h"

namespace reefserver {

class Store;

using ClockFn = std::function<long long()>;

// Allowances over a sliding window of `window` seconds. Guess counts and a user's backup count
// live in a shared store (PostgreSQL), so every instance on one database holds to them; the
// backup count of an address, and every backup count on SQLite, stay in this process's memory.
struct Allowances {
    long long window = 60;
    long long wrongGuessesPerUser = 10;
    long long wrongGuessesPerAddress = 30;  // larger: players share addresses
    long long wrongGuessesServerWide = 300;  // past it every guess waits for the next window
    long long backupsPerUser = 30;
    long long backupsPerAddress = 600;
};

class GameRoutes {
public:
    GameRoutes(Store& store, ClockFn now, Allowances allowances);
    ~GameRoutes();
    HttpResponse operator()(const HttpRequest& request);
    // What is answered without the store: the time, unknown paths, wrong methods.
    std::optional<HttpResponse> withoutStore(const HttpRequest& request) const;
    // Logs and counts the throttled guesses of the minutes over by `now` (see RefusalFold).
    void flushRefusals(long long now);

private:
    struct Place {
        std::string key;
        long long limit;
        bool inStore;  // counted in the store (shared), or in this process
    };
    HttpResponse withStore(const HttpRequest& request);
    // Takes a place in every allowance, or none: false when one is used up. `readFirst` reads
    // the counts before writing, so that a flood past the allowance writes nothing (guesses);
    // without it a place costs one statement (backups, where the flood is one user's).
    bool takePlaces(const std::vector<Place>& places, long long now, bool readFirst);

    HttpResponse backup(const HttpRequest& request);
    HttpResponse redeem(const HttpRequest& request);
    HttpResponse acknowledge(const HttpRequest& request);
    Store& store_;
    ClockFn now_;
    Allowances allowances_;
    WindowCounter localCounts_;
    RefusalFold refusals_;
    std::atomic<long long> unavailableLoggedAt_{0}, unavailableUnlogged_{0};
};

// Form bodies ("a=1&b=x%26y"): the value of one field, decoded; false when absent.
bool formField(const std::string& body, const std::string& name, std::string* value);

// A short stable digest of a secret (codes, user ids) for the log: never the value itself.
std::string digest(const std::string& secret);

}  // namespace reefserver
