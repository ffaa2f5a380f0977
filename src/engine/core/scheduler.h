#pragma once
// Timers of the game thread. Every timer belongs to a target (any Ref, held while the timer lives;
// null for free-standing timers) and is keyed by a name unique per target. Per-frame callbacks run
// before interval timers, by priority (lower first), then in the order they were added. Timers of a
// paused target do not advance. Adding or removing timers from inside a callback is safe: a timer
// added while the scheduler runs starts with the next frame; a removed one does not fire again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Fires first once `delay` has passed (without a delay: after one interval), then every
    // `interval` (0 = every frame), 1 + repeat times in all (repeat = kRepeatForever from node.h:
    // endless). The callback gets the time since its previous call (the interval, or the frame time
    // for interval 0). Rescheduling a key that exists replaces its callback and timing. A new
    // target starts paused when `paused` is set.
    void schedule(Ref* target, Callback fn, float interval, unsigned repeat, float delay,
                  const std::string& key, bool paused = false);
    void scheduleOnce(Ref* target, Callback fn, float delay, const std::string& key,
                      bool paused = false);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, Ref* target) const;

    // Every frame, with the frame time. One per target; scheduling again replaces it.
    void scheduleUpdate(Ref* target, Callback fn, int priority = 0, bool paused = false);
    void unscheduleUpdate(Ref* target);

    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // One frame.
    void update(float dt);

    // Live timers (interval and per-frame).
    std::size_t timerCount() const;

  private:
    struct Timer {
        std::string key;
        Callback fn;
        double interval = 0;   // seconds between calls after the first
        double delay = 0;      // seconds before the first call
        unsigned repeat = 0;   // calls after the first
        unsigned fired = 0;    // calls so far
        double elapsed = 0;    // since the last call (or since scheduling)
        bool useDelay = true;  // a delay before the first call is pending (else: one interval)
        bool dead = false;     // removed; swept at the end of the frame
        bool fresh = false;    // added during this frame's update: starts next frame
    };
    struct UpdateEntry {
        Callback fn;
        int priority = 0;
        std::uint64_t serial = 0;  // age: ties of priority run oldest first
        bool dead = false;
        bool fresh = false;
    };
    struct Element {
        Ptr<Ref> target;     // held while timers exist
        Ref* key = nullptr;  // the target's address (map key)
        bool paused = false;
        std::vector<std::unique_ptr<Timer>> timers;  // stable addresses while iterating
        std::unique_ptr<UpdateEntry> update;         // per-frame callback, if any
        bool empty() const;
    };

    Element* find(Ref* target) const;
    Element& element(Ref* target, bool paused);
    Timer* liveTimer(Element& e, const std::string& key) const;
    void advance(Element& e, Timer& t, double dt);
    void sweep();

    std::unordered_map<Ref*, std::unique_ptr<Element>> elements_;  // per target
    std::vector<Element*> order_;                                  // targets in order of first use
    std::vector<Element*> updates_;  // targets with a per-frame callback, by priority then age
    std::vector<Element*> pendingUpdates_;  // added during update(): merged at its end
    std::vector<std::unique_ptr<UpdateEntry>> pendingRetired_;  // replaced during update()
    std::uint64_t nextSerial_ = 0;                              // age stamp for per-frame callbacks
    bool updating_ = false;  // inside update(): removals are marked, swept at the end
};

}  // namespace engine
