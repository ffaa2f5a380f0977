#pragma once
// The payout of a caught fish: flying coins (small payouts) or spinning prize plates with a
// counting figure and a banner (big payouts), drawn on the scene layer above the shooting layer.
// Every coin and plate carries its own amount and credits it with "REFRASHCOIN" when it lands on
// the coin figure; nothing here writes the coin figure itself.
//
// The winnings of a caught fish are the player's: the amounts still in flight are kept in a
// ledger, and creditInFlight() (run when the fishing scene is left) credits each of them at once,
// exactly once; a coin or plate that lands later credits nothing more.

#include <cstdint>
#include <map>

#include "core/coin_cause.h"

#include "engine/core/geometry.h"
#include "odds/catch_odds.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace reef {

class Payout : public engine::Ref {
  public:
    // Where the coins fly to: the coin counter of the head-up display, (93, H - 57).
    static constexpr engine::Vec2 kCounterOffset{93, -57};
    // Coin multipliers at or above this, or the triple plate, pay with plates.
    static constexpr int kBigMultiplier = 20;
    static constexpr int kFirstBossMultiplier = CatchOdds::kFirstBossMultiplier;
    // A room boss after the first pays a multiplier drawn from this range (rooms 0 to 12).
    static constexpr int kBossLow = CatchOdds::kBossLow, kBossHigh = CatchOdds::kBossHigh;
    // Seconds between the coins of a small payout leaving, by multiplier below / from 10.
    static constexpr float kStaggerFew = 0.08f;
    static constexpr float kStaggerMany = 0.04f;

    // Where coin i of m coins `spacing` apart starts for a fish at p: one row centred on p when
    // the row fits the width, else rows from the left edge downward.
    static engine::Vec2 coinSpot(engine::Vec2 p, int i, int m, float spacing, float width);
    // The scale of the coins of a payout at value v.
    static float coinScale(int v);

    // Pictures go on `host` (the scene layer); it must outlive the calls made on it.
    static engine::Ptr<Payout> create(engine::Node* host);

    void setHost(engine::Node* host) { host_ = host; }
    engine::Node* host() const { return host_; }

    // Shows and credits the payout of multiplier m at value v for a fish of type t at p.
    void random_coin(engine::Vec2 p, int m, int v, bool big, int type);
    // A prize plate at p that counts up to `amount` and flies to the coin figure in `flight` s.
    void create_panzi(engine::Vec2 p, int amount, float flight);

    // The coin multiplier and value of the latest payout (bosses draw their multiplier here).
    int coinMultiplier() const { return coinMultiplier_; }
    int coinValue() const { return coinValue_; }

    // --- the ledger ---

    // Coins and plates that have not landed yet, and what they will credit.
    std::size_t inFlight() const { return open_.size(); }
    std::int64_t pendingCredit() const;
    // Amounts of the coins and plates in flight, in the order they were paid out.
    std::map<int, int> openEntries() const { return open_; }
    // An amount won but not shown (yet): it waits in the ledger for creditInFlight().
    void owe(int amount) { open(amount); }
    // Everything paid out so far, landed or not.
    std::int64_t awarded() const { return awarded_; }
    // Everything credited so far, on landing or by creditInFlight(); equals awarded() once
    // nothing is in flight.
    std::int64_t credited() const { return credited_; }
    // Credits every amount still in flight now; the pictures credit nothing when they land.
    // With nobody listening to "REFRASHCOIN" (the scene already let go of its listeners) the
    // amounts go straight onto "gameMoney.txt".
    void creditInFlight();

  protected:
    explicit Payout(engine::Node* host) : host_(host) {}

  private:
    engine::Vec2 counter() const;
    // Opens a ledger entry for an amount that will land later.
    int open(int amount, CoinCause cause = CoinCause::Capture);
    // The cause an entry was opened with, forgotten once it is credited.
    CoinCause takeCause(int entry);
    // The entry's amount is credited unless it was already.
    void land(int entry);
    void smallPayout(engine::Vec2 p, int m, int v);
    void bigPayout(engine::Vec2 p, int m, int v, int type);
    // A plate whose amount is already in the ledger.
    void plate(engine::Vec2 p, int amount, float flight, int entry);
    // Plate created after `delay` seconds; its amount is in the ledger from now on.
    void platesLater(float delay, engine::Vec2 p, int amount, float flight, const char* particle);
    void particle(const char* file, engine::Vec2 p, int z);
    void banner(const char* frame, engine::Vec2 p, float scale, int z);
    void flash();

    engine::Node* host_;        // not owned: the scene layer holds the shooting layer and us
    engine::Size visible_;      // visible size when the payout was made
    int coinMultiplier_ = 0;    // of the latest payout
    int coinValue_ = 0;         // of the latest payout
    std::map<int, int> open_;   // ledger entry -> amount not yet credited
    std::map<int, CoinCause> causes_;  // ledger entry -> why it pays
    int nextEntry_ = 1;         // next ledger entry
    std::int64_t awarded_ = 0;   // every amount paid out
    std::int64_t credited_ = 0;  // every amount credited
};

}  // namespace reef
