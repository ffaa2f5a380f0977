#pragma once
// The operator console: server-rendered pages on the admin listener (never the game's port).
// Every page and action but the login needs a session; every form carries the session's CSRF
// token; every change is logged with the operator's name.

#include <functional>
#include <memory>

namespace httplib {
class Server;
}

namespace reefserver {

class Store;
class Sessions;

// The routes answer while the returned handle is held: keep it until the server has stopped.
std::shared_ptr<void> installConsole(httplib::Server& server, Store& store, Sessions& sessions,
                                     std::function<long long()> now);

}  // namespace reefserver
