#pragma once
// The scene-graph node. A parent holds its children (ordered by draw order, then arrival). A node
// is "running" while it hangs below the running scene; timers, actions and node-bound listeners of
// a node that is not running (or is paused) do not fire.
//
// Local transform: translate(position) * rotate(clockwise) * scale * translate(-anchor in points).
// Flips do not change the transform: drawing nodes (sprites) mirror their picture.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

class Renderer;
class Action;

// Repeat count of timers that never stop.
inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

// What a node's draw hook receives besides the renderer: its colour as it shows, after cascading.
struct DrawColor {
    std::uint8_t opacity = 255;  // displayed opacity (own opacity times the cascaded parent's)
    Color3B color;               // displayed colour (own colour times the cascaded parent's)
};

class Node : public Ref {
  public:
    static constexpr int kNoTag = -1;

    Node();
    static Ptr<Node> create();

    // --- tree ---
    void addChild(Ptr<Node> child, int z = 0, int tag = kNoTag);
    void addChild(Ptr<Node> child, int z, const std::string& name);
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    // Sorted by draw order, then arrival. A copy: children may be added or removed while the caller
    // walks it.
    std::vector<Ptr<Node>> children();
    std::size_t childCount() const { return children_.size(); }
    Node* parent() const { return parent_; }
    void reorderChild(Node* child, int z);

    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }
    void setLocalZOrder(int z);
    int localZOrder() const { return z_; }

    // --- transform ---
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    Vec2 position() const { return position_; }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    // Normalised: (0,0) bottom-left of the content, (0.5,0.5) the centre.
    void setAnchorPoint(Vec2 a);
    Vec2 anchorPoint() const { return anchor_; }
    Vec2 anchorPointInPoints() const;
    // Layers and scenes put their bottom-left corner at the position, whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(Size s);
    Size contentSize() const { return size_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float scale() const { return scaleX_; }  // meaningful when x and y agree
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees);
    float rotation() const { return rotation_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    Affine nodeToParent() const;
    Affine nodeToWorld() const;
    Affine worldToNode() const;
    // The content rectangle in the parent's space (axis-aligned hull after transform).
    Rect boundingBox() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Relative to the anchor point rather than the bottom-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    Vec2 convertToWorldSpaceAR(Vec2 local) const;

    // A tap target outside any menu (a card of a strip): a gamepad's focus can land on it, and
    // its A taps the middle of `area`, in the node's own space (empty: the content rectangle).
    // MenuItems take the focus without this.
    void setFocusable(bool focusable, Rect area = {}) {
        focusable_ = focusable;
        focusArea_ = area;
    }
    bool isFocusable() const { return focusable_; }
    Rect focusArea() const { return focusArea_.size.width > 0 ? focusArea_ : Rect{{0, 0}, size_}; }

    // --- look ---
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B color() const { return color_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t opacity() const { return opacity_; }
    // Whether this node's opacity / colour multiply into its children's (on by default).
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColor(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    std::uint8_t displayedOpacity() const;
    Color3B displayedColor() const;

    // --- drawing ---
    // Draws the subtree: children with negative draw order first, then this node, then the rest.
    // Invisible nodes draw nothing, children included.
    virtual void visit(Renderer& renderer, const Affine& parentWorld, DrawColor parentColor);
    // The node's own picture. `world` maps the node's content space (origin bottom-left of the
    // content) to the scene.
    virtual void draw(Renderer& renderer, const Affine& world, DrawColor displayed);
    // Children sorted by draw order, then arrival (done lazily before drawing and dispatch).
    void sortAllChildren();

    // --- the screen's shape ---
    // When the visible height changes (the window changed shape), the node's y moves by `share`
    // of the change: 1 keeps its distance from the top, 0.5 its place relative to the middle,
    // 0 (the default) its distance from the bottom.
    void setHeightShare(float share) { heightShare_ = share; }
    float heightShare() const { return heightShare_; }
    // Makes the content size the visible area, and keeps it so when the visible size changes
    // (scenes, full-screen layers and menus).
    void fillVisibleArea();
    // Scales the node up (evenly, from its scale at the call) until its content covers the
    // visible area, and keeps it so: a background in a window taller or wider than its picture.
    void coverVisibleArea();
    // Lays the subtree out for a new visible size, parents first: the height share moves the
    // node, a node that fills the visible area fills the new one, then the hook runs.
    void followVisibleSize(Size from, Size to);

    // --- life cycle ---
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and timers, drops the listeners bound to this node, for the whole subtree.
    virtual void cleanup();

    // --- actions ---
    Action* runAction(Ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- timers ---
    // `fn` gets the time since its last call. Fires once after `delay` (without a delay: after one
    // interval), then every `interval` (0: every frame), for 1 + repeat calls in all (repeat =
    // kRepeatForever: endless). Scheduling a key already in use replaces that timer.
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);

  protected:
    // Called by followVisibleSize after the generic rules: a node that lays out by the visible
    // size in other ways (a kept copy of the size, a picture stretched to the height) follows.
    virtual void visibleSizeChanged(Size from, Size to);

  private:
    void cover(Size visible);

  public:
    // Pauses / resumes this node's timers, actions and listeners (not its children's).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Order of this node in the last scene walk (larger = drawn later, on top). Listeners bound to
    // nodes are asked in falling order.
    int globalOrder() const { return globalOrder_; }
    // Walks the subtree in draw order and numbers every node (used by the input dispatchers).
    void numberInDrawOrder(int& next);

  protected:
    ~Node() override;

  private:
    void insertChild(Ptr<Node> child, int z);
    void detachChild(std::size_t index, bool cleanup);
    void markTransformDirty() { transformDirty_ = true; }

    Node* parent_ = nullptr;              // not owned: the parent holds us
    std::vector<Ptr<Node>> children_;     // owned; sorted when !childrenDirty_
    bool childrenDirty_ = false;          // a draw order or arrival changed since the last sort
    std::uint64_t arrival_ = 0;           // order of arrival among siblings (ties of draw order)
    int z_ = 0;                           // draw order among siblings
    int tag_ = kNoTag;                    // user tag
    std::string name_;                    // user name
    Vec2 position_;                       // in the parent's space
    Vec2 anchor_;                         // normalised
    Size size_;                           // content size, in the node's own units
    float scaleX_ = 1, scaleY_ = 1;       // scale factors
    float rotation_ = 0;                  // degrees clockwise
    bool ignoreAnchor_ = false;           // position names the bottom-left corner
    bool flipX_ = false, flipY_ = false;  // mirror the picture (drawing nodes honour these)
    bool visible_ = true;                 // hidden nodes skip their subtree when drawn
    bool focusable_ = false;              // a gamepad focus target outside a menu
    Rect focusArea_;                      // its tap area in the node's space; empty: the content
    float heightShare_ = 0;               // share of a visible-height change y follows
    bool fillsVisible_ = false;           // the content size follows the visible size
    Vec2 coverScale_{0, 0};               // the scale coverVisibleArea grows from (0: none)
    Color3B color_;                       // own colour
    std::uint8_t opacity_ = 255;          // own opacity
    bool cascadeOpacity_ = true;          // opacity multiplies into children
    bool cascadeColor_ = true;            // colour multiplies into children
    bool running_ = false;                // below the running scene
    bool paused_ = false;                 // timers, actions and listeners held
    int globalOrder_ = 0;                 // draw-walk number of the last walk
    mutable Affine local_;                // cached nodeToParent
    mutable bool transformDirty_ = true;  // local_ needs a rebuild
};

}  // namespace engine
