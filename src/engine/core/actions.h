#pragma once
// The actions the game composes its timings from. Every factory returns a fresh action; an action
// runs on one node at a time (build a new one for another node).
//
// Instant: call, show, hide, toggleVisibility, removeSelf, place, flipX, flipY.
// Timed: delay, moveTo/By, jumpTo/By, scaleTo/By, rotateTo/By, fadeIn/Out/To, tintTo/By, blink,
// progressTo/FromTo.
// Composed: sequence (one after another), spawn (together; lasts as long as the longest), repeat
// (n times), repeatForever; easings wrap a timed action and reshape its t.
// "By" actions add to what other actions do to the same node at the same time.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/geometry.h"

namespace engine {

class Node;

// Nodes with a percentage (progress displays) implement this for progressTo.
class PercentageTarget {
  public:
    virtual float percentage() const = 0;
    virtual void setPercentage(float percent) = 0;

  protected:
    ~PercentageTarget() = default;
};

Ptr<Action> delay(float seconds);
Ptr<Action> call(std::function<void()> fn);
// With the node the action runs on (the sender).
Ptr<Action> call(std::function<void(Node&)> fn);
Ptr<Action> show();
Ptr<Action> hide();
Ptr<Action> toggleVisibility();
Ptr<Action> removeSelf(bool cleanup = true);
Ptr<Action> place(Vec2 position);
Ptr<Action> flipX(bool flipped);
Ptr<Action> flipY(bool flipped);

Ptr<Action> moveTo(float duration, Vec2 position);
Ptr<Action> moveBy(float duration, Vec2 delta);
Ptr<Action> jumpTo(float duration, Vec2 position, float height, int jumps);
Ptr<Action> jumpBy(float duration, Vec2 delta, float height, int jumps);
Ptr<Action> scaleTo(float duration, float scale);
Ptr<Action> scaleTo(float duration, float sx, float sy);
Ptr<Action> scaleBy(float duration, float factor);
Ptr<Action> scaleBy(float duration, float fx, float fy);
// Turns the short way round; ends exactly at `degrees`.
Ptr<Action> rotateTo(float duration, float degrees);
Ptr<Action> rotateBy(float duration, float degrees);
Ptr<Action> fadeIn(float duration);
Ptr<Action> fadeOut(float duration);
Ptr<Action> fadeTo(float duration, std::uint8_t opacity);
Ptr<Action> tintTo(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
Ptr<Action> tintBy(float duration, int dr, int dg, int db);
// Toggles visibility `times` times over the duration; the node ends as visible as it began.
Ptr<Action> blink(float duration, int times);
// The target must implement PercentageTarget (otherwise the action does nothing).
Ptr<Action> progressTo(float duration, float percent);
Ptr<Action> progressFromTo(float duration, float from, float to);

Ptr<Action> sequence(std::vector<Ptr<Action>> actions);
Ptr<Action> spawn(std::vector<Ptr<Action>> actions);
Ptr<Action> repeat(Ptr<Action> action, unsigned times);
Ptr<Action> repeatForever(Ptr<Action> action);

// Easings: t -> f(t) with f(0) = 0 and f(1) = 1.
Ptr<Action> easeIn(Ptr<Action> action, float rate);     // t^rate
Ptr<Action> easeOut(Ptr<Action> action, float rate);    // t^(1/rate)
Ptr<Action> easeInOut(Ptr<Action> action, float rate);  // ease-in to the middle, then out
Ptr<Action> easeSineIn(Ptr<Action> action);
Ptr<Action> easeSineOut(Ptr<Action> action);
Ptr<Action> easeSineInOut(Ptr<Action> action);
Ptr<Action> easeBackOut(Ptr<Action> action);  // overshoots a little, settles at 1

}  // namespace engine
