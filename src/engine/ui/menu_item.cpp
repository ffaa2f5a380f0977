/*
 * Shows at most one of three child pictures and runs the handlers tied to pressing, releasing and
 * activating. A change of picture or of state is followed by refresh(), which derives the visible
 * child from the flags and the filled slots. The press and release hooks run after that, so they
 * see the item in its new look. activate() leaves the state alone and just calls its handler.
 */
#include "engine/ui/menu_item.h"

#include "engine/ui/sprite.h"

namespace engine {

namespace {

Ptr<Node> fromFile(std::string_view name) {
    if (name.empty()) return nullptr;
    return Sprite::create(name);
}

Ptr<Node> fromFrame(std::string_view name) {
    if (name.empty()) return nullptr;
    return Sprite::createWithFrame(name);
}

}  // namespace

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

Ptr<MenuItem> MenuItem::create(Ptr<Node> normal, Ptr<Node> pressed, Ptr<Node> disabled,
                               Handler onActivate) {
    auto item = make<MenuItem>();
    item->setNormalImage(std::move(normal));
    item->setPressedImage(std::move(pressed));
    item->setDisabledImage(std::move(disabled));
    item->setCallback(std::move(onActivate));
    return item;
}

Ptr<MenuItem> MenuItem::createWithFiles(std::string_view normal, std::string_view pressed,
                                        std::string_view disabled, Handler onActivate) {
    return create(fromFile(normal), fromFile(pressed), fromFile(disabled), std::move(onActivate));
}

Ptr<MenuItem> MenuItem::createWithFrames(std::string_view normal, std::string_view pressed,
                                         std::string_view disabled, Handler onActivate) {
    return create(fromFrame(normal), fromFrame(pressed), fromFrame(disabled),
                  std::move(onActivate));
}

// Returns false when the picture was ignored, so that callers skip refresh(). The test covers the
// other slots too: create(a, a) leaves pressed_ null, and a press goes on showing a. A null image
// empties the slot and counts as a change.
bool MenuItem::setImage(Ptr<Node>& slot, Ptr<Node> image, int tag) {
    // Handing over the picture already used as the normal one changes nothing.
    if (image && image == normal_) return false;
    // The old child has to go while the slot still points to it.
    if (slot) removeChild(slot.get());
    slot = std::move(image);
    if (!slot) return true;
    // Pictures fill the item from its bottom-left corner.
    slot->setAnchorPoint({0, 0});
    slot->setPosition({0, 0});
    addChild(slot, 0, tag);
    return true;
}

void MenuItem::setNormalImage(Ptr<Node> image) {
    if (!setImage(normal_, std::move(image), kNormalTag)) return;
    // Clearing the normal picture keeps the last size.
    if (normal_) setContentSize(normal_->contentSize());
    refresh();
}

void MenuItem::setPressedImage(Ptr<Node> image) {
    if (setImage(pressed_, std::move(image), kPressedTag)) refresh();
}

void MenuItem::setDisabledImage(Ptr<Node> image) {
    if (setImage(disabled_, std::move(image), kDisabledTag)) refresh();
}

void MenuItem::refresh() {
    Node* shown = normal_.get();
    // A disabled item never shows its pressed picture. With no picture for the state and no normal
    // one, shown is null and whatever children remain are hidden.
    if (!enabled_ && disabled_)
        shown = disabled_.get();
    else if (enabled_ && selected_ && pressed_)
        shown = pressed_.get();
    for (Node* n : {normal_.get(), pressed_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

void MenuItem::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without this, an item disabled during a press would come back looking pressed.
    if (!enabled_) selected_ = false;
    refresh();
}

void MenuItem::selected() {
    selected_ = true;
    refresh();
    if (onPress_) {
        // The hook may drop the last other reference to the item; this one keeps it alive until
        // the hook returns.
        Ptr<MenuItem> hold = share(this);
        onPress_(*this);
    }
}

void MenuItem::unselected() {
    selected_ = false;
    refresh();
    if (onRelease_) {
        Ptr<MenuItem> hold = share(this);
        onRelease_(*this);
    }
}

void MenuItem::activate() {
    if (!enabled_ || !onActivate_) return;
    Ptr<MenuItem> hold = share(this);
    // A copy: the handler may replace the callback (or drop the item).
    Handler fn = onActivate_;
    fn(*this);
}

bool MenuItem::hitTest(Vec2 world) const {
    const Vec2 local = convertToNodeSpace(world);
    // In local space the item is an upright rectangle from (0, 0), however it is placed in the
    // scene. Edges count as hits: on a 100 by 40 item, (100, 40) is inside.
    const Size s = contentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

}  // namespace engine
