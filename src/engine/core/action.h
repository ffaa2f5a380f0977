#pragma once
// Base classes of actions. An action runs on one target node at a time: the action manager steps
// it once per frame until it is done. A timed action maps its elapsed time to t in [0, 1] and
// calls update(t); its last step is always update(1), so it lands exactly on its end value.
// Composites (sequence, spawn, repeat, easing) drive their parts through update(t).

#include <string>

#include "engine/core/ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int kNoTag = -1;
    // Frame times are floats: a moment reached within this many seconds counts as reached, so
    // that n steps of duration / n end an action (or a part of a sequence) on the n-th step.
    static constexpr double kTimeSlack = 1e-5;

    // Binds to the target and takes the start values from it.
    virtual void startWithTarget(Node* target);
    // Unbinds. The manager calls it when the action ends or is removed.
    virtual void stop();
    // One frame of `dt` seconds.
    virtual void step(float dt) = 0;
    // Progress t in [0, 1].
    virtual void update(float t);
    virtual bool isDone() const = 0;
    // Seconds the action takes (0 for instant actions).
    virtual float duration() const { return 0; }

    Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

  protected:
    Node* target_ = nullptr;  // not owned: the action manager holds the target while we run

  private:
    int tag_ = kNoTag;
};

// Done within one step.
class ActionInstant : public Action {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

  private:
    bool done_ = false;
};

class ActionInterval : public Action {
  public:
    explicit ActionInterval(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float duration() const override { return duration_; }
    // Seconds run since the start.
    double elapsed() const { return elapsed_; }

  private:
    float duration_;      // seconds
    double elapsed_ = 0;  // seconds since startWithTarget
};

}  // namespace engine
