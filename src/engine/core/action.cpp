/*
 * Turns frame times into progress: an instant action fires update(1) on its first step, a timed
 * one adds up dt and reports the elapsed share of its duration.
 */
#include "engine/core/action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }
void Action::stop() { target_ = nullptr; }
void Action::update(float) {}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

ActionInterval::ActionInterval(float duration) : duration_(std::max(0.0f, duration)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // A zero duration goes straight to 1, so the division is not reached with a zero divisor.
    const double t =
        (duration_ <= 0 || elapsed_ + kTimeSlack >= duration_) ? 1.0 : elapsed_ / duration_;
    update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

bool ActionInterval::isDone() const { return duration_ <= 0 || elapsed_ + kTimeSlack >= duration_; }

}  // namespace engine
