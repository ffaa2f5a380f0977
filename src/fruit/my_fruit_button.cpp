/*
 * Turns a menu button into one that repeats while it is held. The factory sets the three pictures
 * and the callback, and updateImagesVisibility() picks the one to show. selected() zeroes the hold
 * time and starts the frame updates, update() counts up and dispatches an event chosen by the
 * button's tag, and unselected() stops the updates again.
 */
#include "fruit/my_fruit_button.h"

#include <string>

#include "engine/core/director.h"

namespace reef {

engine::Ptr<MyFruitButton> MyFruitButton::create(engine::Ptr<engine::Node> normal,
                                                 engine::Ptr<engine::Node> selected,
                                                 engine::Ptr<engine::Node> disabled,
                                                 Handler action) {
    auto button = engine::make<MyFruitButton>();
    button->setNormalImage(std::move(normal));
    button->setPressedImage(std::move(selected));
    button->setDisabledImage(std::move(disabled));
    button->setCallback(std::move(action));
    button->updateImagesVisibility();
    return button;
}

engine::Ptr<MyFruitButton> MyFruitButton::create(engine::Ptr<engine::Node> normal,
                                                 engine::Ptr<engine::Node> selected,
                                                 Handler action) {
    return create(std::move(normal), std::move(selected), nullptr, std::move(action));
}

void MyFruitButton::updateImagesVisibility() {
    Node* normal = normalImage();
    Node* pressed = pressedImage();
    Node* disabled = disabledImage();
    // A button switched off without a disabled picture keeps its normal one, so it does not
    // vanish.
    const bool useDisabled = !isEnabled() && disabled;
    if (normal) normal->setVisible(!useDisabled);
    if (pressed) pressed->setVisible(false);
    if (disabled) disabled->setVisible(useDisabled);
}

void MyFruitButton::selected() {
    MenuItem::selected();
    Node* normal = normalImage();
    // With no normal picture the hold never starts, so no repeats are sent either.
    if (!normal) return;
    isSelecting_ = true;
    selectTime_ = 0;
    scheduleUpdate();
    if (Node* disabled = disabledImage()) disabled->setVisible(false);
    if (Node* pressed = pressedImage()) {
        normal->setVisible(false);
        pressed->setVisible(true);
    } else {
        normal->setVisible(true);
    }
}

void MyFruitButton::unselected() {
    MenuItem::unselected();
    if (!normalImage()) return;
    isSelecting_ = false;
    unscheduleUpdate();
    normalImage()->setVisible(true);
    if (Node* pressed = pressedImage()) pressed->setVisible(false);
    if (Node* disabled = disabledImage()) disabled->setVisible(false);
}

void MyFruitButton::update(float dt) {
    const float t = selectTime_ + dt;
    if (t <= kHoldDelay) {
        selectTime_ = t;
        return;
    }
    // Winding back by kRepeat, not to zero, makes the next repeat due 0.05 s later instead of
    // after another half second: 0.49 + 0.02 gives 0.51, which fires and leaves 0.46. A long frame
    // still sends one event at most.
    selectTime_ = static_cast<float>(static_cast<double>(t) - kRepeat);
    // A button switched off under the finger stops repeating (the table is mid-play).
    if (!isEnabled()) return;
    const std::string payload = std::to_string(tag());
    auto& events = engine::Director::get().events();
    if (tag() >= 0 && tag() <= 7)
        events.dispatch("REFRESHBET", payload);
    else if (tag() == kRightArrowTag)
        events.dispatch("REFRESHRIGHT", payload);
}

}  // namespace reef
