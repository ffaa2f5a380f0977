#pragma once
// The console's pages about players: coins and diamonds in circulation, the player list with its
// search, sorting and paging, and one player's figures and history. Every figure is read through
// the backup form's range check.

#include <string>

namespace reefserver {

class Store;

// A page's message line (markup, may be empty) and body (markup).
struct PageParts {
    std::string note;
    std::string body;
};

PageParts economyPage(const Store& store);
// `q` part of a user id (any case), `sort` "coins", "spend", "seen" or by id, `page` from 1.
PageParts playersPage(const Store& store, const std::string& q, const std::string& sort,
                      const std::string& page);
PageParts playerPage(const Store& store, const std::string& id);

}  // namespace reefserver
