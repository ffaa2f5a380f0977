#include "engine/core/node.h"

#include <algorithm>
#include <cassert>
#include <numbers>

#include "engine/core/action.h"
#include "engine/core/director.h"

namespace engine {

namespace {

std::uint64_t nextArrival() {
    // One counter serves all parents, so a later arrival has a larger number and equal z values
    // keep a definite order.
    static std::uint64_t counter = 0;
    return ++counter;
}

std::uint8_t mul8(std::uint8_t a, std::uint8_t b) {
    // Adding 127 rounds to the nearest value: 127 * 128 / 255 is 63.7 and gives 64. A factor of
    // 255 leaves the other value unchanged.
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

Color3B mulColor(Color3B a, Color3B b) { return {mul8(a.r, b.r), mul8(a.g, b.g), mul8(a.b, b.b)}; }

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child may outlive its parent when someone else holds a Ptr to it; clearing the back
    // pointer keeps it from dangling.
    for (auto& c : children_) c->parent_ = nullptr;
}

Ptr<Node> Node::create() { return make<Node>(); }

// Expects a non-null child without a parent; both addChild overloads check this first. The child
// is linked and listed before onEnter, so its hook already finds it in the tree.
void Node::insertChild(Ptr<Node> child, int z) {
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = nextArrival();
    Node* raw = child.get();
    children_.push_back(std::move(child));
    childrenDirty_ = true;
    if (running_) raw->onEnter();
}

void Node::addChild(Ptr<Node> child, int z, int tag) {
    assert(child && "addChild: null child");
    assert(!child->parent_ && "addChild: the child already has a parent");
    if (!child || child->parent_) return;
    // Without an explicit tag the child keeps the one it already has.
    if (tag != kNoTag) child->tag_ = tag;
    insertChild(std::move(child), z);
}

void Node::addChild(Ptr<Node> child, int z, const std::string& name) {
    if (!child || child->parent_) return;
    child->name_ = name;
    insertChild(std::move(child), z);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // Keep the child alive through onExit and clean-up: the parent's reference goes last.
    Ptr<Node> child = children_[index];
    // onExit and cleanup run while parent_ is still set, so hooks can reach the parent; the link
    // is cut last.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have reshuffled the children; find it again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

// The parent may hold the last reference, in which case the node is destroyed before this returns.
// Callers who need it afterwards must hold their own Ptr.
void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Ptr<Node>> old;
    // The list is emptied before any hook runs, so hooks may edit children_ without disturbing
    // this loop. A child added by a hook stays attached.
    old.swap(children_);
    for (auto& c : old) {
        if (c->running_) c->onExit();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

std::vector<Ptr<Node>> Node::children() {
    sortAllChildren();
    return children_;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    // A fresh arrival number places the child after siblings of equal z, even when z itself has
    // not changed.
    child->arrival_ = nextArrival();
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    // Setting the same z keeps the node's place among its siblings; calling reorderChild here
    // would move it in front of its equals.
    if (z == z_) return;
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        z_ = z;
    }
}

void Node::sortAllChildren() {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Ptr<Node>& a, const Ptr<Node>& b) {
                         if (a->z_ != b->z_) return a->z_ < b->z_;
                         return a->arrival_ < b->arrival_;
                     });
    childrenDirty_ = false;
}

void Node::setPosition(Vec2 p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markTransformDirty();
}

Vec2 Node::anchorPointInPoints() const {
    return {anchor_.x * size_.width, anchor_.y * size_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size s) {
    size_ = s;
    markTransformDirty();
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) { setScale(sx, scaleY_); }
void Node::setScaleY(float sy) { setScale(scaleX_, sy); }

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

Affine Node::nodeToParent() const {
    // The cached matrix is valid only if each setter of position, anchor, size, scale or rotation
    // marks it dirty. A new property that feeds the matrix must do the same.
    if (!transformDirty_) return local_;
    float c = 1, s = 0;
    if (rotation_ != 0) {
        const float r = rotation_ * std::numbers::pi_v<float> / 180.0f;
        c = std::cos(r);
        s = std::sin(r);
    }
    // Clockwise with y up: (x, y) -> (x cos + y sin, -x sin + y cos).
    Affine m{c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, position_.x, position_.y};
    const Vec2 ap = anchorPointInPoints();
    if (!ignoreAnchor_) {
        // translate(position) * RS * translate(-anchor)
        m.tx -= m.a * ap.x + m.c * ap.y;
        m.ty -= m.b * ap.x + m.d * ap.y;
    }
    local_ = m;
    transformDirty_ = false;
    return local_;
}

Affine Node::nodeToWorld() const {
    Affine m = nodeToParent();
    // Each parent is multiplied on the left, so the innermost transform acts first. World matrices
    // are not cached: each call climbs to the root.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParent() * m;
    return m;
}

Affine Node::worldToNode() const { return nodeToWorld().inverse(); }

Rect Node::boundingBox() const { return nodeToParent().applyToBox(size_); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNode().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorld().apply(local); }
// The AR variants measure from the anchor point instead of the lower left corner of the content
// box.
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
    return convertToNodeSpace(world) - anchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(Vec2 local) const {
    return convertToWorldSpace(local + anchorPointInPoints());
}

std::uint8_t Node::displayedOpacity() const {
    std::uint8_t o = opacity_;
    // Climbs only as far as ancestors pass their opacity on; the first that does not ends the
    // walk, and those above it have no effect. Two cascading levels of 128 give 64.
    for (const Node* p = parent_; p; p = p->parent_)
        if (p->cascadeOpacity_)
            o = mul8(o, p->opacity_);
        else
            break;
    return o;
}

Color3B Node::displayedColor() const {
    Color3B c = color_;
    for (const Node* p = parent_; p; p = p->parent_)
        if (p->cascadeColor_)
            c = mulColor(c, p->color_);
        else
            break;
    return c;
}

// Draws children with negative z, then the node itself, then the rest, so later ones cover earlier
// ones. An invisible node hides its whole subtree.
void Node::visit(Renderer& renderer, const Affine& parentWorld, DrawColor parentColor) {
    if (!visible_) return;
    sortAllChildren();
    const Affine world = parentWorld * nodeToParent();
    DrawColor mine{mul8(opacity_, parentColor.opacity), mulColor(color_, parentColor.color)};
    // Where cascading is off, the children start again from the neutral 255 or white, which also
    // cuts off whatever this node inherited.
    DrawColor forChildren{cascadeOpacity_ ? mine.opacity : std::uint8_t{255},
                          cascadeColor_ ? mine.color : Color3B{}};
    std::size_t i = 0;
    // Index loops: a draw hook that edits the tree must not invalidate the walk.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) {
        // The copy keeps the child alive if its own visit removes it from the tree.
        Ptr<Node> c = children_[i];
        c->visit(renderer, world, forChildren);
    }
    draw(renderer, world, mine);
    for (; i < children_.size(); ++i) {
        Ptr<Node> c = children_[i];
        c->visit(renderer, world, forChildren);
    }
}

void Node::draw(Renderer&, const Affine&, DrawColor) {}

// Must follow the same order as visit, so that a higher number means drawn later. With one child
// at z -1 and one at 0, starting from 0, they get 0 and 2 and this node gets 1. Invisible nodes
// are numbered too.
void Node::numberInDrawOrder(int& next) {
    sortAllChildren();
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->numberInDrawOrder(next);
    globalOrder_ = next++;
    for (; i < children_.size(); ++i) children_[i]->numberInDrawOrder(next);
}

void Node::onEnter() {
    // Set before the children are entered: a child added by one of their hooks is then entered by
    // insertChild, and the running_ test below keeps a child from being entered twice.
    running_ = true;
    resume();
    // Copies: an onEnter may add or remove siblings.
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    pause();
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
    // Cleared last, so children leave while this node still counts as running.
    running_ = false;
}

// Drops what the director's services hold for this node and then does the same for its subtree. It
// neither calls onExit nor detaches anything; detachChild and removeAllChildren call it after
// onExit.
void Node::cleanup() {
    Director& d = Director::get();
    d.actions().removeAllActionsFromTarget(this);
    d.scheduler().unscheduleAllForTarget(this);
    d.events().removeListenersForNode(this);
    d.touches().removeListenersForNode(this);
    d.keys().removeListenersForNode(this);
    std::vector<Ptr<Node>> kids = children_;
    for (auto& c : kids) c->cleanup();
}

Action* Node::runAction(Ptr<Action> action) {
    Action* raw = action.get();
    if (!raw) return nullptr;
    // An action given to a node that is off the scene or paused starts paused; the resume in
    // onEnter sets it going.
    Director::get().actions().addAction(std::move(action), this, !running_ || paused_);
    return raw;
}

void Node::stopAllActions() { Director::get().actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::get().actions().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::get().actions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const {
    return Director::get().actions().getActionByTag(tag, const_cast<Node*>(this));
}
std::size_t Node::numberOfRunningActions() const {
    return Director::get().actions().numberOfRunningActions(const_cast<Node*>(this));
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::get().scheduler().schedule(this, std::move(fn), interval, repeat, delay, key,
                                         !running_ || paused_);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    schedule(std::move(fn), interval, kRepeatForever, 0, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // Zero repeats make it fire once, after the delay.
    schedule(std::move(fn), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::get().scheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::get().scheduler().isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() { Director::get().scheduler().unscheduleAllForTarget(this); }

void Node::scheduleUpdate(int priority) {
    Director::get().scheduler().scheduleUpdate(
        this, [this](float dt) { update(dt); }, priority, !running_ || paused_);
}

void Node::unscheduleUpdate() { Director::get().scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

// Affects this node alone, not its children. The flag also silences its node-bound input
// listeners, through listenerActive, and makes actions and timers added later start paused.
void Node::pause() {
    paused_ = true;
    Director& d = Director::get();
    d.scheduler().pauseTarget(this);
    d.actions().pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    Director& d = Director::get();
    d.scheduler().resumeTarget(this);
    d.actions().resumeTarget(this);
}

void Node::fillVisibleArea() {
    fillsVisible_ = true;
    setContentSize(Director::get().visibleSize());
}

void Node::coverVisibleArea() {
    coverScale_ = {scaleX_, scaleY_};
    cover(Director::get().visibleSize());
}

void Node::cover(Size visible) {
    const Size own = contentSize();
    if (coverScale_.x <= 0 || own.width <= 0 || own.height <= 0) return;
    const float grow = std::max({1.0f, visible.width / (own.width * coverScale_.x),
                                 visible.height / (own.height * coverScale_.y)});
    setScale(coverScale_.x * grow, coverScale_.y * grow);
}

void Node::followVisibleSize(Size from, Size to) {
    if (heightShare_ != 0) setPositionY(position_.y + heightShare_ * (to.height - from.height));
    if (fillsVisible_) setContentSize(to);
    cover(to);
    visibleSizeChanged(from, to);
    // A copy: the hook may add or remove children.
    for (const auto& child : children()) child->followVisibleSize(from, to);
}

void Node::visibleSizeChanged(Size, Size) {}

}  // namespace engine
