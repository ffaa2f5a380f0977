#pragma once
// A layer of MenuItems that turns touches into presses and activations. The menu claims (and
// swallows) a touch that begins on an enabled, visible item; the topmost item wins. Like a layer,
// its bottom-left corner sits at its position; create() places it at the visible centre, so items
// are laid out around (0, 0).

#include <initializer_list>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/touch.h"
#include "engine/ui/menu_item.h"

namespace engine {

class Menu : public Node {
  public:
    static Ptr<Menu> create(std::vector<Ptr<MenuItem>> items = {});

    Menu();

    void addItem(Ptr<MenuItem> item, int z = 0, int tag = kNoTag);
    // A disabled menu ignores touches (its items keep their look).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Whether touches the menu claims go no further (on by default).
    void setSwallowTouches(bool swallow);
    // The item being pressed, or null.
    MenuItem* selectedItem() const { return selected_.get(); }

    // Lays the items out in a row or column through the menu's origin, `padding` apart.
    void alignItemsHorizontally(float padding = 5);
    void alignItemsVertically(float padding = 5);

    void onEnter() override;
    void onExit() override;

  protected:
    // A menu still at its default place, the middle of the screen, stays in the middle.
    void visibleSizeChanged(Size from, Size to) override;

  private:
    MenuItem* itemAt(Vec2 world);
    bool shownOnScreen() const;
    bool began(const Touch& touch);
    void moved(const Touch& touch);
    void ended(const Touch& touch);
    void cancelled(const Touch& touch);

    Ptr<TouchListener> listener_;  // registered while running
    Ptr<MenuItem> selected_;       // pressed item of the claimed touch
    bool enabled_ = true;
    bool tracking_ = false;  // a touch is claimed
};

}  // namespace engine
