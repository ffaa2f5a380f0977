#pragma once
// Keeps a paid purchase from being lost: a "BUYRESULT" success that arrives while no shop hears
// it (the screen was left during the purchase) is credited to the record files by the hall's
// rules, and its notice shows on the next screen that comes up.
//
// Its listener comes back by itself when something removes every listener (as leaving the
// fishing scene does).

#include <string>

namespace reef {

class PurchaseKeeper {
  public:
    // Starts listening; the app calls it once at start (again after an engine reset). Calling it
    // while installed changes nothing.
    static void install();
    // The notice waiting for the next screen, empty when none.
    static const std::string& pendingNotice();

    // The result handler: credits a success when no shop hears it.
    static void onResult(const std::string& payload);
};

}  // namespace reef
