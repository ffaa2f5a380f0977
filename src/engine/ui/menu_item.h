#pragma once
// A button: a node showing one of three child pictures (any nodes, usually sprites) for its
// normal, pressed and disabled states. A Menu drives it: press when a touch goes down on it,
// release when the touch leaves or ends, activate when the touch ends on it. Content size follows
// the normal picture; anchor (0.5, 0.5).

#include <functional>
#include <string_view>

#include "engine/core/node.h"

namespace engine {

class MenuItem : public Node {
  public:
    using Handler = std::function<void(MenuItem&)>;

    // Any of the pictures may be null (no pressed picture: the normal one stays on show).
    static Ptr<MenuItem> create(Ptr<Node> normal, Ptr<Node> pressed = nullptr,
                                Ptr<Node> disabled = nullptr, Handler onActivate = nullptr);
    // Pictures by file name through Sprite::create; an empty name means none.
    static Ptr<MenuItem> createWithFiles(std::string_view normal, std::string_view pressed,
                                         std::string_view disabled = "",
                                         Handler onActivate = nullptr);
    // Pictures by sprite-frame name.
    static Ptr<MenuItem> createWithFrames(std::string_view normal, std::string_view pressed,
                                          std::string_view disabled = "",
                                          Handler onActivate = nullptr);

    MenuItem();

    // Tags of the pictures among the item's children.
    static constexpr int kNormalTag = 1, kPressedTag = 2, kDisabledTag = 3;

    // A picture replaces the one in its slot (removed with clean-up); handing over the current
    // normal picture is ignored. The normal picture sets the item's size.
    void setNormalImage(Ptr<Node> image);
    void setPressedImage(Ptr<Node> image);
    void setDisabledImage(Ptr<Node> image);
    Node* normalImage() const { return normal_.get(); }
    Node* pressedImage() const { return pressed_.get(); }
    Node* disabledImage() const { return disabled_.get(); }

    // Called when activated (touch released on the item).
    void setCallback(Handler fn) { onActivate_ = std::move(fn); }
    // Called when the item is pressed / released (released also when the touch slides off).
    void setPressHook(Handler fn) { onPress_ = std::move(fn); }
    void setReleaseHook(Handler fn) { onRelease_ = std::move(fn); }

    // A disabled item shows its disabled picture (or the normal one) and ignores touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // The state changes a Menu makes.
    virtual void selected();
    virtual void unselected();
    virtual void activate();

    // Whether a scene point falls on the item's content rectangle.
    bool hitTest(Vec2 world) const;

  private:
    bool setImage(Ptr<Node>& slot, Ptr<Node> image, int tag);
    void refresh();

    Ptr<Node> normal_, pressed_, disabled_;  // children, or null
    Handler onActivate_, onPress_, onRelease_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
