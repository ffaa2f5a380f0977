/*
 * Follows one touch at a time over a group of items. began() claims the touch when it lands on a
 * usable item, moved() shifts the press to whatever item is now underneath, and ended() activates
 * the pressed item if it is still enabled and under the touch. tracking_ marks the claimed touch
 * and selected_ the pressed item, which may be null while the touch is between items. The listener
 * is registered in onEnter() and removed in onExit().
 */
#include "engine/ui/menu.h"

#include <algorithm>

#include "engine/core/director.h"

namespace engine {

Menu::Menu() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    const Size visible = Director::get().visibleSize();
    fillVisibleArea();
    setPosition({visible.width / 2, visible.height / 2});
    listener_ = TouchListener::create();
    listener_->swallow = true;
    listener_->onBegan = [this](const Touch& t) { return began(t); };
    listener_->onMoved = [this](const Touch& t) { moved(t); };
    listener_->onEnded = [this](const Touch& t) { ended(t); };
    listener_->onCancelled = [this](const Touch& t) { cancelled(t); };
}

Ptr<Menu> Menu::create(std::vector<Ptr<MenuItem>> items) {
    auto menu = make<Menu>();
    for (auto& item : items)
        if (item) menu->addItem(std::move(item));
    return menu;
}

void Menu::visibleSizeChanged(Size from, Size to) {
    // The exact float comparison works because the constructor computes the same halves; a menu
    // moved elsewhere is left alone.
    if (position() == Vec2{from.width / 2, from.height / 2})
        setPosition(to.width / 2, to.height / 2);
}

void Menu::addItem(Ptr<MenuItem> item, int z, int tag) { addChild(std::move(item), z, tag); }

void Menu::setSwallowTouches(bool swallow) { listener_->swallow = swallow; }

void Menu::onEnter() {
    Node::onEnter();
    Director::get().touches().addListener(listener_, this);
}

void Menu::onExit() {
    Director::get().touches().removeListener(listener_.get());
    // A press cut short by leaving is released without activating, and tracking_ is cleared so the
    // menu can claim touches when it enters again.
    if (selected_) {
        Ptr<MenuItem> item = std::move(selected_);
        item->unselected();
    }
    tracking_ = false;
    Node::onExit();
}

bool Menu::shownOnScreen() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(Vec2 world) {
    const auto& kids = children();
    // Topmost first: the last drawn child wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(world)) return item;
    }
    return nullptr;
}

bool Menu::began(const Touch& touch) {
    // A second touch is refused while one is held.
    if (tracking_ || !enabled_ || !shownOnScreen()) return false;
    MenuItem* item = itemAt(touch.location);
    if (!item) return false;
    tracking_ = true;
    selected_ = share(item);
    item->selected();
    return true;
}

void Menu::moved(const Touch& touch) {
    MenuItem* item = itemAt(touch.location);
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = item ? share(item) : nullptr;
    if (selected_) selected_->selected();
}

void Menu::ended(const Touch& touch) {
    tracking_ = false;
    if (!selected_) return;
    // Taken out of selected_ before the item's methods run; the local pointer holds the item while
    // activate() runs.
    Ptr<MenuItem> item = std::move(selected_);
    item->unselected();
    // Released on the item: it might have been disabled or moved meanwhile.
    if (item->isEnabled() && item->hitTest(touch.location)) item->activate();
}

void Menu::cancelled(const Touch&) {
    tracking_ = false;
    if (!selected_) return;
    Ptr<MenuItem> item = std::move(selected_);
    item->unselected();
}

void Menu::alignItemsHorizontally(float padding) {
    // Starts at minus one padding so n items count n - 1 gaps. Two items 40 wide with padding 5
    // give 85, so the middles land at -22.5 and 22.5.
    float width = -padding;
    for (auto& c : children()) width += c->contentSize().width * c->scaleX() + padding;
    float x = -width / 2;
    for (auto& c : children()) {
        const float w = c->contentSize().width * c->scaleX();
        c->setPosition({x + w / 2, 0});
        x += w + padding;
    }
}

void Menu::alignItemsVertically(float padding) {
    float height = -padding;
    for (auto& c : children()) height += c->contentSize().height * c->scaleY() + padding;
    // Starts at the top and goes down, so the first child is the highest.
    float y = height / 2;
    for (auto& c : children()) {
        const float h = c->contentSize().height * c->scaleY();
        c->setPosition({0, y - h / 2});
        y -= h + padding;
    }
}

}  // namespace engine
