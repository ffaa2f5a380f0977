/*
 * Runs callbacks on frame time, grouped into one Element per target address; null is a key like
 * the others, so free-standing timers share a single Element and its pause state. Scheduling finds
 * or creates the Element, then update() runs the per-frame callbacks and feeds the frame time to
 * the interval timers through advance(). Unscheduling only sets a dead flag. sweep() does the
 * freeing, at once outside update() and otherwise at its end, so a callback can remove itself
 * while it is running. An Element, and its hold on the target, goes in the sweep that finds
 * nothing live in it.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

namespace {
// Frame times are floats: a moment reached within this many seconds counts as reached, so that a
// timer of n frames' length fires on the n-th frame.
constexpr double kTimeSlack = 1e-5;
}  // namespace

Scheduler::~Scheduler() = default;

bool Scheduler::Element::empty() const {
    if (update && !update->dead) return false;
    return std::none_of(timers.begin(), timers.end(), [](const auto& t) { return !t->dead; });
}

Scheduler::Element* Scheduler::find(Ref* target) const {
    auto it = elements_.find(target);
    return it == elements_.end() ? nullptr : it->second.get();
}

// The paused argument counts only when the Element is created here. A target that already has one
// keeps its current state, which pauseTarget and resumeTarget change.
Scheduler::Element& Scheduler::element(Ref* target, bool paused) {
    if (Element* e = find(target)) {
        if (!e->target && target) e->target = share(target);
        return *e;
    }
    auto e = std::make_unique<Element>();
    e->target = target ? share(target) : Ptr<Ref>();
    e->key = target;
    e->paused = paused;
    Element* raw = e.get();
    elements_.emplace(target, std::move(e));
    order_.push_back(raw);
    return *raw;
}

// Skips dead timers, because a retired timer and its replacement can carry the same key until the
// next sweep.
Scheduler::Timer* Scheduler::liveTimer(Element& e, const std::string& key) const {
    for (auto& t : e.timers)
        if (!t->dead && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Ref* target, Callback fn, float interval, unsigned repeat, float delay,
                         const std::string& key, bool paused) {
    Element& e = element(target, paused);
    // The old timer may be the one running right now: retire it rather than overwrite its callback.
    if (Timer* old = liveTimer(e, key)) old->dead = true;
    auto t = std::make_unique<Timer>();
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat;
    // Without a positive delay the first call waits one interval instead, or comes on the next
    // eligible frame when the interval is 0.
    t->useDelay = delay > 0;
    t->fresh = updating_;
    e.timers.push_back(std::move(t));
    if (!updating_) sweep();
}

void Scheduler::scheduleOnce(Ref* target, Callback fn, float delay, const std::string& key,
                             bool paused) {
    schedule(target, std::move(fn), 0, 0, delay, key, paused);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    Element* e = find(target);
    if (!e) return;
    if (Timer* t = liveTimer(*e, key)) t->dead = true;
    if (!updating_) sweep();
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const {
    Element* e = find(target);
    return e && liveTimer(*e, key);
}

// Replacing a per-frame callback gives it a new serial and places it behind the entries that share
// its priority.
void Scheduler::scheduleUpdate(Ref* target, Callback fn, int priority, bool paused) {
    Element& e = element(target, paused);
    const bool wasListed = e.update != nullptr;
    if (e.update) e.update->dead = true;
    auto u = std::make_unique<UpdateEntry>();
    u->fn = std::move(fn);
    u->priority = priority;
    u->serial = nextSerial_++;
    u->fresh = updating_;
    if (updating_) {
        // The running entry (maybe this one) must outlive its call: park it until the sweep.
        if (wasListed) pendingRetired_.push_back(std::move(e.update));
        e.update = std::move(u);
        // update() is walking updates_ by index, so the list stays untouched here and sweep() puts
        // the Element in its place.
        pendingUpdates_.push_back(&e);
        return;
    }
    e.update = std::move(u);
    if (wasListed) std::erase(updates_, &e);
    // upper_bound lands behind equal priorities, which keeps the oldest first: with priorities 0,
    // 0, 5 in the list, a new 0 goes in at index 2.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), &e, [](Element* a, Element* b) {
        return a->update->priority < b->update->priority;
    });
    updates_.insert(pos, &e);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    Element* e = find(target);
    if (!e || !e->update) return;
    e->update->dead = true;
    if (!updating_) sweep();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& t : e->timers) t->dead = true;
    if (e->update) e->update->dead = true;
    if (!updating_) sweep();
}

void Scheduler::unscheduleAll() {
    for (Element* e : order_) {
        for (auto& t : e->timers) t->dead = true;
        if (e->update) e->update->dead = true;
    }
    if (!updating_) sweep();
}

void Scheduler::pauseTarget(Ref* target) {
    if (Element* e = find(target)) e->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    Element* e = find(target);
    return e && e->paused;
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    for (Element* e : order_) {
        n += std::count_if(e->timers.begin(), e->timers.end(), [](auto& t) { return !t->dead; });
        if (e->update && !e->update->dead) ++n;
    }
    return n;
}

// Adds the frame time and makes every call that has come due. With delay 1 and interval 0.5, an
// elapsed time of 1.7 fires once for the delay, leaves 0.7, fires once for the interval and
// carries 0.2 into the next frame.
void Scheduler::advance(Element& e, Timer& t, double dt) {
    t.elapsed += dt;
    // A call may retire or pause this timer; each fire re-checks.
    auto fire = [&](double value) {
        ++t.fired;
        // The last call is marked dead before it runs, so the callback can schedule the same key
        // again without touching this timer. With repeat 2, the third call makes fired 3 and ends
        // it.
        if (t.repeat != kRepeatForever && t.fired > t.repeat) t.dead = true;
        Ptr<Ref> hold = e.target;
        t.fn(static_cast<float>(value));
    };
    if (t.useDelay) {
        if (t.elapsed + kTimeSlack < t.delay) return;
        t.useDelay = false;
        t.elapsed -= t.delay;
        fire(t.delay);
        // With interval 0 the rest of this frame is dropped, so a repeating timer makes its next
        // call on the following frame.
        if (t.interval <= 0) {
            t.elapsed = 0;
            return;
        }
    }
    if (t.interval <= 0) {
        if (t.dead || e.paused) return;
        const double value = t.elapsed;
        t.elapsed = 0;
        fire(value);
        return;
    }
    // A long frame is caught up with several calls, each given the interval rather than the frame
    // time. The slack can leave elapsed slightly below zero, and that is carried on, so rounding
    // does not add up.
    while (!t.dead && !e.paused && t.elapsed + kTimeSlack >= t.interval) {
        t.elapsed -= t.interval;
        fire(t.interval);
    }
}

void Scheduler::update(float dtIn) {
    const double dt = dtIn;
    updating_ = true;
    const std::size_t updates = updates_.size();
    for (std::size_t i = 0; i < updates; ++i) {
        Element* e = updates_[i];
        UpdateEntry* u = e->update.get();
        if (!u || u->dead || u->fresh || e->paused) continue;
        Ptr<Ref> hold = e->target;
        u->fn(dtIn);
    }
    const std::size_t targets = order_.size();
    // Callbacks may append targets and timers, so both loops go by index up to a count taken
    // beforehand. The fresh flag is still needed: a timer added to a target further down the list
    // is already inside that target's count.
    for (std::size_t i = 0; i < targets; ++i) {
        Element* e = order_[i];
        const std::size_t timers = e->timers.size();
        for (std::size_t j = 0; j < timers && !e->paused; ++j) {
            Timer* t = e->timers[j].get();
            if (t->dead || t->fresh) continue;
            advance(*e, *t, dt);
        }
    }
    updating_ = false;
    sweep();
}

// Must not run while update() is walking the lists. Pending per-frame entries are merged before
// dead ones are dropped, so one that was added and removed in the same frame leaves no trace in
// updates_.
void Scheduler::sweep() {
    pendingRetired_.clear();
    for (Element* e : pendingUpdates_) {
        if (!e->update) continue;
        // A replaced callback's Element is still listed under its old place; erasing it first
        // keeps the target from being called twice a frame.
        std::erase(updates_, e);
        auto pos = std::upper_bound(
            updates_.begin(), updates_.end(), e,
            [](Element* a, Element* b) { return a->update->priority < b->update->priority; });
        updates_.insert(pos, e);
    }
    pendingUpdates_.clear();
    std::vector<Element*> gone;
    for (Element* e : order_) {
        std::erase_if(e->timers, [](const auto& t) { return t->dead; });
        for (auto& t : e->timers) t->fresh = false;
        if (e->update && e->update->dead) {
            std::erase(updates_, e);
            e->update.reset();
        }
        if (e->update) e->update->fresh = false;
        if (e->empty()) gone.push_back(e);
    }
    if (gone.empty()) return;
    std::erase_if(order_,
                  [&](Element* e) { return std::find(gone.begin(), gone.end(), e) != gone.end(); });
    // Releasing a target may destroy it; its destructor must see a consistent scheduler.
    std::vector<Ptr<Ref>> released;
    for (Element* e : gone) {
        // Moving the target out delays its release until the function returns, when order_ and
        // elements_ no longer mention it. The separate key field still finds the map entry after
        // the move.
        released.push_back(std::move(e->target));
        elements_.erase(e->key);
    }
}

}  // namespace engine
