#pragma once
// One digit reel of the relief-fund slot: a strip of digits "0" to "9", 70 units apart, seen
// through a window. A spin runs the strip at a random speed, slows it over about the last second
// so that it comes round onto its digit, and puts it exactly on the digit when its time is up.

#include <array>

#include "engine/core/node.h"
#include "engine/ui/digit_label.h"

namespace reef {

class SlotsItem : public engine::Node {
  public:
    static constexpr float kStep = 70;        // strip units per digit
    static constexpr float kLoop = 700;       // the strip repeats every ten digits
    static constexpr int kFramesToStop = 60;  // frames the slowing-down takes

    // A reel spinning for `duration` seconds, showing digit `digit` (0 to 9).
    static engine::Ptr<SlotsItem> create(float duration, int digit);

    SlotsItem() = default;

    // The digit the next spin lands on.
    void setDigit(int digit) { digit_ = digit; }
    int digit() const { return digit_; }
    void start();
    // Jumps to a digit with a wobble of its label (the bonus reveal).
    void setDisplayNum(int digit);
    void update(float dt) override;

    bool isSpinning() const { return spinning_; }
    bool isDecelerating() const { return decelerating_; }
    float duration() const { return duration_; }
    // The strip's current height (it shows digit d at -70 x d).
    float stripY() const;
    engine::Node* strip() const { return strip_.get(); }
    // The label of digit d in the middle run of the strip.
    engine::DigitLabel* digitLabel(int d) const {
        return labels_[static_cast<std::size_t>(d)].get();
    }

  private:
    void init(float duration, int digit);

    float duration_ = 0;
    int digit_ = 0;
    float offset_ = 0;   // strip height while spinning
    float speed_ = 0;    // units per frame
    float slowing_ = 0;  // speed lost per frame while slowing down
    float elapsed_ = 0;
    bool decelerating_ = false;
    bool spinning_ = false;
    engine::Ptr<engine::Node> strip_;
    std::array<engine::Ptr<engine::DigitLabel>, 10> labels_;
};

}  // namespace reef
