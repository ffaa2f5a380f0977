#pragma once
// The game's HTTP paths on a cpp-httplib server, answered from the store in the exact text forms
// the game parses.

#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace reefserver {

class Store;

using ClockFn = std::function<long long()>;

// What each redeem attempt came to, for the operator's figures: paid, refused or throttled.
enum class RedeemSeen { Paid, Refused, Throttled };
using RedeemObserver = std::function<void(RedeemSeen)>;

void installRoutes(httplib::Server& server, Store& store, ClockFn now, RedeemObserver onRedeem = {});

// Form bodies ("a=1&b=x%26y"): the value of one field, decoded; false when absent.
bool formField(const std::string& body, const std::string& name, std::string* value);

// A short stable digest of a secret (codes, user ids) for the log: never the value itself.
std::string digest(const std::string& secret);

}  // namespace reefserver
