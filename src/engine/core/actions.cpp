/*
 * Implements the actions behind the factory functions at the bottom, which return them unbound to
 * any node. Instant actions wrap a callback; timed ones read their start values in
 * startWithTarget() and work out the value for t in update(). Composites start, update and stop
 * their parts directly, without the manager, and a part is started only when its turn comes unless
 * it wraps a single action for its whole run. A callback may stop the action it runs in, which
 * clears target_, so composites test target_ again after calling into a part.
 */
#include "engine/core/actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/node.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// ---- instant ----

class CallAction : public ActionInstant {
  public:
    explicit CallAction(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update(float) override {
        // An empty callback is allowed: nothing happens and the action still ends after its first
        // step.
        if (!fn_) return;
        Ptr<Action> self = share<Action>(this);  // the callback may stop us
        fn_();
    }

  private:
    std::function<void()> fn_;
};

// Applies `fn` to the target when it fires.
class NodeInstant : public ActionInstant {
  public:
    explicit NodeInstant(std::function<void(Node&)> fn) : fn_(std::move(fn)) {}
    void update(float) override {
        if (!target_) return;
        Ptr<Action> self = share<Action>(this);  // the callback may stop us
        fn_(*target_);
    }

  private:
    std::function<void(Node&)> fn_;
};

Ptr<Action> nodeInstant(std::function<void(Node&)> fn) { return make<NodeInstant>(std::move(fn)); }

// ---- timed ----

class DelayAction : public ActionInterval {
  public:
    using ActionInterval::ActionInterval;
};

// Moves by delta; several moves on one node add up because each applies only its own change to
// wherever the node is now (`drift_` collects what others did).
class MoveAction : public ActionInterval {
  public:
    MoveAction(float d, Vec2 arg, bool absolute, float height = 0, int jumps = 0)
        : ActionInterval(d),
          arg_(arg),
          absolute_(absolute),
          height_(height),
          jumps_(std::max(0, jumps)) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = previous_ = target->position();
        drift_ = {};
        delta_ = absolute_ ? arg_ - start_ : arg_;
    }
    void update(float t) override {
        if (!target_) return;
        // Whatever moved the node since our last update is drift. With start 0 and delta 100 we
        // set 50 at t = 0.5; if another action then moves the node to 60, drift_ becomes 10 and t
        // = 0.6 gives 0 + 10 + 60 = 70.
        drift_ += target_->position() - previous_;
        Vec2 p;
        if (t >= 1) {
            // An absolute move ends on arg_ itself, as start_ + delta_ could be off by rounding.
            // Drift still counts, so the node ends beside the destination by as much as others
            // moved it.
            p = (absolute_ ? arg_ : start_ + delta_) + drift_;
        } else {
            p = start_ + drift_ + delta_ * t;
            if (jumps_ > 0) {
                // Each jump takes an equal share of t and follows 4f(1 - f), which is 0 at both
                // ends and 1 in the middle. With 2 jumps, t = 0.25 gives f = 0.5, the full height_
                // above the straight path.
                const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
                p.y += height_ * 4 * frac * (1 - frac);
            }
        }
        target_->setPosition(p);
        previous_ = p;
    }

  private:
    Vec2 arg_;  // destination (to) or offset (by)
    bool absolute_;
    float height_;  // of each jump
    int jumps_;     // 0: a straight move
    Vec2 start_, previous_, drift_, delta_;
};

class ScaleAction : public ActionInterval {
  public:
    ScaleAction(float d, float x, float y, bool relative)
        : ActionInterval(d), x_(x), y_(y), relative_(relative) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        sx_ = target->scaleX();
        sy_ = target->scaleY();
        // The factor applies to the scale found at the start, so repeating the action compounds: a
        // factor of 2 takes 1.5 to 3, and the next round takes 3 to 6.
        ex_ = relative_ ? sx_ * x_ : x_;
        ey_ = relative_ ? sy_ * y_ : y_;
    }
    void update(float t) override {
        if (!target_) return;
        if (t >= 1) {
            target_->setScale(ex_, ey_);
        } else {
            target_->setScale(sx_ + (ex_ - sx_) * t, sy_ + (ey_ - sy_) * t);
        }
    }

  private:
    float x_, y_;
    bool relative_;
    float sx_ = 1, sy_ = 1, ex_ = 1, ey_ = 1;
};

class RotateAction : public ActionInterval {
  public:
    RotateAction(float d, float degrees, bool relative)
        : ActionInterval(d), degrees_(degrees), relative_(relative) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = target->rotation();
        if (relative_) {
            // Not folded into one turn, so a relative 720 degrees really spins twice.
            diff_ = degrees_;
            end_ = start_ + degrees_;
        } else {
            // The short way round; the final step sets the exact destination.
            float diff = std::fmod(degrees_ - start_, 360.0f);
            // fmod keeps the sign of its first argument, so diff lies between -360 and 360. Going
            // from 350 to 10 gives -340, which becomes 20: the node turns forward towards 370, and
            // the last step sets 10.
            if (diff > 180) diff -= 360;
            if (diff < -180) diff += 360;
            diff_ = diff;
            end_ = degrees_;
        }
    }
    void update(float t) override {
        if (!target_) return;
        target_->setRotation(t >= 1 ? end_ : start_ + diff_ * t);
    }

  private:
    float degrees_;
    bool relative_;
    float start_ = 0, diff_ = 0, end_ = 0;
};

class FadeToAction : public ActionInterval {
  public:
    FadeToAction(float d, int to) : ActionInterval(d), to_(to) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        from_ = target->opacity();
    }
    void update(float t) override {
        if (!target_) return;
        const float v = from_ + (to_ - from_) * t;
        // Rounded to the nearest value: 255 to 0 at t = 0.5 is 127.5 and gives 128. The clamp
        // comes before the narrowing because an easing curve may pass a t above 1, and 280 would
        // wrap to 24 in a byte.
        target_->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
    }

  private:
    int to_;
    int from_ = 255;
};

class TintAction : public ActionInterval {
  public:
    TintAction(float d, int r, int g, int b, bool relative)
        : ActionInterval(d), r_(r), g_(g), b_(b), relative_(relative) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        from_ = target->color();
    }
    void update(float t) override {
        if (!target_) return;
        auto lerp = [&](int from, int arg) {
            // A relative goal may lie outside the byte range and is clamped only after
            // interpolation. From 200 with +100 the goal is 300, so the channel reaches 255 at
            // about t = 0.55 and stays there.
            const int to = relative_ ? from + arg : arg;
            const long v = std::lround(from + (to - from) * static_cast<double>(t));
            return static_cast<std::uint8_t>(std::clamp(v, 0L, 255L));
        };
        target_->setColor({lerp(from_.r, r_), lerp(from_.g, g_), lerp(from_.b, b_)});
    }

  private:
    int r_, g_, b_;
    bool relative_;
    Color3B from_;
};

class BlinkAction : public ActionInterval {
  public:
    BlinkAction(float d, int times) : ActionInterval(d), times_(std::max(1, times)) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        original_ = target->isVisible();
    }
    void update(float t) override {
        if (!target_) return;
        if (t >= 1) {
            target_->setVisible(original_);
            return;
        }
        const float slice = 1.0f / static_cast<float>(times_);
        const float m = std::fmod(t, slice);
        // Each slice opens with the opposite state and closes with the original one. With 2 blinks
        // a slice is 0.5, so a visible node is hidden up to t = 0.25, shown up to 0.5, hidden up
        // to 0.75 and then shown.
        target_->setVisible(m > slice / 2 ? original_ : !original_);
    }
    void stop() override {
        // Stopping halfway could leave the node in the opposite state, so the original is put
        // back. This has to come before the base stop() clears target_.
        if (target_) target_->setVisible(original_);
        ActionInterval::stop();
    }

  private:
    int times_;
    bool original_ = true;
};

class ProgressAction : public ActionInterval {
  public:
    ProgressAction(float d, float from, float to, bool fromCurrent)
        : ActionInterval(d), from_(from), to_(to), fromCurrent_(fromCurrent) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Null for a node that has no percentage; update() then changes nothing, but the action
        // still takes its full time.
        bar_ = dynamic_cast<PercentageTarget*>(target);
        if (fromCurrent_ && bar_) from_ = bar_->percentage();
    }
    void update(float t) override {
        if (target_ && bar_) bar_->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
    }

  private:
    float from_, to_;
    bool fromCurrent_;
    PercentageTarget* bar_ = nullptr;  // the target, seen through its percentage face
};

// ---- composed ----

class SequenceAction : public ActionInterval {
  public:
    SequenceAction(std::vector<Ptr<Action>> parts, float total)
        : ActionInterval(total), parts_(std::move(parts)) {
        double at = 0;
        for (auto& p : parts_) {
            // Parts of 1, 0 and 2 seconds start at 0, 1 and 1.
            starts_.push_back(at);
            at += p->duration();
        }
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        current_ = 0;
        running_ = false;
    }
    void update(float t) override {
        // The end is put a full second past the total, so that rounding between the float total
        // and the double start times cannot leave the last part unfinished.
        const double now = t >= 1 ? duration() + 1.0 : static_cast<double>(t) * duration();
        // One update may pass several parts. With a 0.1 s delay, a call and a 0.5 s move, a frame
        // that lands on 0.3 ends the delay, fires the call and updates the move with (0.3 - 0.1) /
        // 0.5 = 0.4.
        while (target_ && current_ < parts_.size()) {
            Action* a = parts_[current_].get();
            if (!running_) {
                // Started only now, so the part takes its start values from where the earlier
                // parts left the node.
                a->startWithTarget(target_);
                running_ = true;
            }
            const double d = a->duration();
            const double end = starts_[current_] + d;
            if (now + kTimeSlack >= end) {
                a->update(1);
                // The part may have stopped us (removeSelf, stopAllActions).
                if (!target_) return;
                // Not reached when the sequence was stopped during the update, because its own
                // stop() has then stopped this part already.
                a->stop();
                running_ = false;
                ++current_;
                continue;
            }
            // A part of zero length has finished above, so d is not zero here. The part before may
            // have ended up to kTimeSlack early, which makes the difference slightly negative; max
            // turns that into 0.
            a->update(static_cast<float>(std::max(0.0, (now - starts_[current_]) / d)));
            return;
        }
    }
    void stop() override {
        // Only the current part can be running: earlier ones were stopped as they finished, and
        // later ones have not been started.
        if (running_ && current_ < parts_.size()) parts_[current_]->stop();
        running_ = false;
        ActionInterval::stop();
    }

  private:
    std::vector<Ptr<Action>> parts_;
    std::vector<double> starts_;  // start time of each part within the sequence
    std::size_t current_ = 0;     // first part not yet finished
    bool running_ = false;        // parts_[current_] has been started
};

class SpawnAction : public ActionInterval {
  public:
    // state_ takes its size from the member parts_, which is declared first and so is already
    // filled; swapping the two declarations would break this.
    SpawnAction(std::vector<Ptr<Action>> parts, float total)
        : ActionInterval(total), parts_(std::move(parts)), state_(parts_.size()) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        std::fill(state_.begin(), state_.end(), State::Idle);
    }
    void update(float t) override {
        const double now = static_cast<double>(t) * duration();
        for (std::size_t i = 0; i < parts_.size() && target_; ++i) {
            if (state_[i] == State::Done) continue;
            Action* a = parts_[i].get();
            if (state_[i] == State::Idle) {
                a->startWithTarget(target_);
                state_[i] = State::Running;
            }
            const double d = a->duration();
            // Shorter parts end on their own time. With parts of 1 and 2 seconds, t = 0.5 means
            // now = 1, so the first gets update(1) and is stopped while the second gets 0.5. The
            // test on d also keeps zero out of the division below.
            const bool finished = t >= 1 || d <= 0 || now + kTimeSlack >= d;
            a->update(finished ? 1.0f : static_cast<float>(now / d));
            // Our stop() has then stopped the running parts and reset the states, so going on
            // would stop this part twice.
            if (!target_) return;
            if (finished) {
                a->stop();
                state_[i] = State::Done;
            }
        }
    }
    void stop() override {
        for (std::size_t i = 0; i < parts_.size(); ++i)
            if (state_[i] == State::Running) parts_[i]->stop();
        std::fill(state_.begin(), state_.end(), State::Idle);
        ActionInterval::stop();
    }

  private:
    enum class State { Idle, Running, Done };
    std::vector<Ptr<Action>> parts_;
    std::vector<State> state_;
};

class RepeatAction : public ActionInterval {
  public:
    // The base is initialised before the members, so the duration is read while inner still holds
    // the action. With times 0 the duration is 0 and the action ends on its first step without
    // starting inner.
    RepeatAction(Ptr<Action> inner, unsigned times)
        : ActionInterval(inner->duration() * static_cast<float>(times)),
          inner_(std::move(inner)),
          times_(times) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        done_ = 0;
        running_ = false;
    }
    void update(float t) override {
        // Progress counted in rounds: with 3 rounds, t = 0.5 gives 1.5, so the first round is
        // finished and the second is updated to 0.5.
        const double loops = t >= 1 ? static_cast<double>(times_) : static_cast<double>(t) * times_;
        const double innerDuration = inner_->duration();
        // kTimeSlack is in seconds and loops in rounds, so the slack is divided by the length of
        // one round. An inner action of zero length makes the whole repeat zero long, and every
        // round then runs within one step.
        const double slack = innerDuration > 0 ? kTimeSlack / innerDuration : 0;
        while (target_ && done_ < times_) {
            if (!running_) {
                // Each round starts afresh, so a relative inner action goes on from where the last
                // round left the node.
                inner_->startWithTarget(target_);
                running_ = true;
            }
            if (loops + slack >= done_ + 1) {
                inner_->update(1);
                if (!target_) return;
                inner_->stop();
                running_ = false;
                ++done_;
                continue;
            }
            inner_->update(static_cast<float>(loops - done_));
            return;
        }
    }
    void stop() override {
        if (running_) inner_->stop();
        running_ = false;
        ActionInterval::stop();
    }

  private:
    Ptr<Action> inner_;
    unsigned times_;
    unsigned done_ = 0;     // finished rounds
    bool running_ = false;  // the inner action has been started for the current round
};

class RepeatForeverAction : public Action {
  public:
    explicit RepeatForeverAction(Ptr<Action> inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        inner_->startWithTarget(target);
    }
    void step(float dt) override {
        if (!target_) return;
        // Driven by step() rather than update(t), since without an end there is no overall
        // progress. An instant inner action fires once per frame.
        inner_->step(dt);
        if (!target_ || !inner_->isDone()) return;
        // Carry the overshoot into the next round so long runs do not drift.
        const auto* timed = dynamic_cast<ActionInterval*>(inner_.get());
        // Read before the restart sets elapsed back to 0. A 1 s action that has run 1.03 s leaves
        // 0.03 s for the next round.
        double over = timed ? timed->elapsed() - timed->duration() : 0;
        inner_->stop();
        inner_->startWithTarget(target_);
        if (over > 0 && timed && timed->duration() > 0) {
            // A frame longer than a round is cut to what is left: 2.5 s elapsed on a 1 s action
            // leaves 1.5 over, so the new round starts at 0.5 and the whole round between is
            // skipped, not played.
            over = std::fmod(over, static_cast<double>(timed->duration()));
            if (over > 0) inner_->step(static_cast<float>(over));
        }
    }
    bool isDone() const override { return false; }
    void stop() override {
        // target_ is set only between start and stop, so a second stop() does not reach the inner
        // action.
        if (target_) inner_->stop();
        Action::stop();
    }

  private:
    Ptr<Action> inner_;
};

class EaseAction : public ActionInterval {
  public:
    // As in RepeatAction, the duration is read before inner is moved into its member.
    EaseAction(Ptr<Action> inner, std::function<float(float)> curve)
        : ActionInterval(inner->duration()), inner_(std::move(inner)), curve_(std::move(curve)) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        inner_->startWithTarget(target);
    }
    void update(float t) override {
        // Only t is bent: the inner action is not stepped, so its own elapsed time stands still.
        // The end bypasses the curve, so rounding in it cannot keep the inner action from its
        // final value.
        if (target_) inner_->update(t >= 1 ? 1.0f : curve_(t));
    }
    void stop() override {
        if (target_) inner_->stop();
        ActionInterval::stop();
    }

  private:
    Ptr<Action> inner_;
    std::function<float(float)> curve_;
};

float total(const std::vector<Ptr<Action>>& parts, bool longest) {
    float t = 0;
    // The longest part sets the time of a spawn, the sum that of a sequence; an empty list gives
    // 0.
    for (auto& p : parts) t = longest ? std::max(t, p->duration()) : t + p->duration();
    return t;
}

std::vector<Ptr<Action>> withoutNulls(std::vector<Ptr<Action>> parts) {
    // Callers may leave gaps in the list; the composites call their parts without a null check.
    std::erase_if(parts, [](const Ptr<Action>& p) { return !p; });
    return parts;
}

Ptr<Action> ease(Ptr<Action> action, std::function<float(float)> curve) {
    if (!action) return action;
    return make<EaseAction>(std::move(action), std::move(curve));
}

}  // namespace

Ptr<Action> delay(float seconds) { return make<DelayAction>(seconds); }
Ptr<Action> call(std::function<void()> fn) { return make<CallAction>(std::move(fn)); }
Ptr<Action> call(std::function<void(Node&)> fn) {
    // NodeInstant calls its function unchecked, so an empty one is turned into a CallAction that
    // does nothing.
    if (!fn) return make<CallAction>(nullptr);
    return nodeInstant(std::move(fn));
}
Ptr<Action> show() {
    return nodeInstant([](Node& n) { n.setVisible(true); });
}
Ptr<Action> hide() {
    return nodeInstant([](Node& n) { n.setVisible(false); });
}
Ptr<Action> toggleVisibility() {
    return nodeInstant([](Node& n) { n.setVisible(!n.isVisible()); });
}
Ptr<Action> removeSelf(bool cleanup) {
    return nodeInstant([cleanup](Node& n) { n.removeFromParent(cleanup); });
}
Ptr<Action> place(Vec2 position) {
    return nodeInstant([position](Node& n) { n.setPosition(position); });
}
Ptr<Action> flipX(bool flipped) {
    return nodeInstant([flipped](Node& n) { n.setFlippedX(flipped); });
}
Ptr<Action> flipY(bool flipped) {
    return nodeInstant([flipped](Node& n) { n.setFlippedY(flipped); });
}

Ptr<Action> moveTo(float duration, Vec2 position) {
    return make<MoveAction>(duration, position, true);
}
Ptr<Action> moveBy(float duration, Vec2 delta) { return make<MoveAction>(duration, delta, false); }
Ptr<Action> jumpTo(float duration, Vec2 position, float height, int jumps) {
    // At least one jump, because 0 would make MoveAction go straight and ignore the height.
    return make<MoveAction>(duration, position, true, height, std::max(1, jumps));
}
Ptr<Action> jumpBy(float duration, Vec2 delta, float height, int jumps) {
    return make<MoveAction>(duration, delta, false, height, std::max(1, jumps));
}
Ptr<Action> scaleTo(float duration, float scale) {
    return make<ScaleAction>(duration, scale, scale, false);
}
Ptr<Action> scaleTo(float duration, float sx, float sy) {
    return make<ScaleAction>(duration, sx, sy, false);
}
Ptr<Action> scaleBy(float duration, float factor) {
    return make<ScaleAction>(duration, factor, factor, true);
}
Ptr<Action> scaleBy(float duration, float fx, float fy) {
    return make<ScaleAction>(duration, fx, fy, true);
}
Ptr<Action> rotateTo(float duration, float degrees) {
    return make<RotateAction>(duration, degrees, false);
}
Ptr<Action> rotateBy(float duration, float degrees) {
    return make<RotateAction>(duration, degrees, true);
}
Ptr<Action> fadeIn(float duration) { return make<FadeToAction>(duration, 255); }
Ptr<Action> fadeOut(float duration) { return make<FadeToAction>(duration, 0); }
Ptr<Action> fadeTo(float duration, std::uint8_t opacity) {
    return make<FadeToAction>(duration, opacity);
}
Ptr<Action> tintTo(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return make<TintAction>(duration, r, g, b, false);
}
Ptr<Action> tintBy(float duration, int dr, int dg, int db) {
    return make<TintAction>(duration, dr, dg, db, true);
}
Ptr<Action> blink(float duration, int times) { return make<BlinkAction>(duration, times); }
Ptr<Action> progressTo(float duration, float percent) {
    // The 0 is only a filler: the start value is read from the node each time the action starts.
    return make<ProgressAction>(duration, 0, percent, true);
}
Ptr<Action> progressFromTo(float duration, float from, float to) {
    return make<ProgressAction>(duration, from, to, false);
}

Ptr<Action> sequence(std::vector<Ptr<Action>> actions) {
    actions = withoutNulls(std::move(actions));
    // Worked out in a statement of its own, because arguments are evaluated in no fixed order and
    // the list might be moved away before it is summed.
    const float d = total(actions, false);
    return make<SequenceAction>(std::move(actions), d);
}
Ptr<Action> spawn(std::vector<Ptr<Action>> actions) {
    actions = withoutNulls(std::move(actions));
    const float d = total(actions, true);
    return make<SpawnAction>(std::move(actions), d);
}
Ptr<Action> repeat(Ptr<Action> action, unsigned times) {
    if (!action) return action;
    return make<RepeatAction>(std::move(action), times);
}
Ptr<Action> repeatForever(Ptr<Action> action) {
    if (!action) return action;
    return make<RepeatForeverAction>(std::move(action));
}

Ptr<Action> easeIn(Ptr<Action> action, float rate) {
    return ease(std::move(action), [rate](float t) { return std::pow(t, rate); });
}
Ptr<Action> easeOut(Ptr<Action> action, float rate) {
    // The inverse power of easeIn. At rate 2, t = 0.25 gives 0.5 here and 0.0625 there.
    return ease(std::move(action), [rate](float t) { return std::pow(t, 1.0f / rate); });
}
Ptr<Action> easeInOut(Ptr<Action> action, float rate) {
    return ease(std::move(action), [rate](float t) {
        // Two mirrored halves that meet at 0.5. At rate 2, t = 0.25 doubles to 0.5 and gives
        // 0.125; t = 0.75 doubles to 1.5 and gives 1 - 0.125 = 0.875.
        t *= 2;
        if (t < 1) return 0.5f * std::pow(t, rate);
        return 1.0f - 0.5f * std::pow(2 - t, rate);
    });
}
Ptr<Action> easeSineIn(Ptr<Action> action) {
    return ease(std::move(action), [](float t) { return 1 - std::cos(t * kPi / 2); });
}
Ptr<Action> easeSineOut(Ptr<Action> action) {
    return ease(std::move(action), [](float t) { return std::sin(t * kPi / 2); });
}
Ptr<Action> easeSineInOut(Ptr<Action> action) {
    // Half a cosine wave scaled to run from 0 to 1, with 0.5 at the middle and a slope of zero at
    // both ends.
    return ease(std::move(action), [](float t) { return -0.5f * (std::cos(kPi * t) - 1); });
}
Ptr<Action> easeBackOut(Ptr<Action> action) {
    return ease(std::move(action), [](float t) {
        constexpr float overshoot = 1.70158f;
        // Shifted to run from -1 to 0, so the polynomial gives 0 at the start, from (-2.70158 +
        // 1.70158) + 1, and 1 at the end.
        t -= 1;
        return t * t * ((overshoot + 1) * t + overshoot) + 1;
    });
}

}  // namespace engine
