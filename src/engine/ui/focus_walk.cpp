#include "engine/ui/focus_walk.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/renderer.h"
#include "engine/core/director.h"
#include "engine/ui/clip_area.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"

namespace engine {
namespace {

Vec2 middle(const Rect& r) { return {r.midX(), r.midY()}; }

// Whether a touch reaches the node's own listeners now.
bool hears(const Node& node) { return node.isRunning() && !node.isPaused(); }

bool takesFocus(Node& node) {
    if (auto* item = dynamic_cast<MenuItem*>(&node)) {
        auto* menu = dynamic_cast<Menu*>(node.parent());
        return menu && menu->isEnabled() && hears(*menu) && item->isEnabled();
    }
    return node.isFocusable() && hears(node);
}

// What the walk finds on screen: the targets, and the views it may scroll (parents first).
struct Found {
    std::vector<FocusWalk::Target> targets;
    std::vector<ScrollView*> views;
};

// Collects what is drawn after `above` (the topmost modal panel), as far as it shows.
void collect(Node& node, const Affine& parentWorld, Rect clip, int above, Found& out) {
    if (!node.isVisible() || node.displayedOpacity() == 0) return;
    const Affine world = parentWorld * node.nodeToParent();
    if (std::fabs(world.a * world.d - world.b * world.c) < 1e-4f) return;  // scaled to nothing
    auto* view = dynamic_cast<ScrollView*>(&node);
    if (view && view->isFocusScrolling() && node.globalOrder() > above &&
        !clip.intersection(world.applyToBox(view->viewSize())).isEmpty())
        out.views.push_back(view);
    clip = clipForChildren(node, world, clip);
    if (clip.isEmpty()) return;
    if (node.globalOrder() > above && takesFocus(node)) {
        const Rect local =
            dynamic_cast<MenuItem*>(&node) ? Rect{{0, 0}, node.contentSize()} : node.focusArea();
        const Rect area = (world * Affine::translation(local.origin.x, local.origin.y))
                              .applyToBox(local.size)
                              .intersection(clip);
        if (!area.isEmpty()) out.targets.push_back({&node, area});
    }
    for (const Ptr<Node>& child : node.children()) collect(*child, world, clip, above, out);
}

// How far `to` lies from `from` going in `d`: the way there, with sideways distance counting
// double; none when `to` is not that way, or lies more aside than ahead (from the top row's left
// end, left does not lead down to the bottom row).
std::optional<float> cost(const Rect& from, const Rect& to, FocusWalk::Direction d) {
    using D = FocusWalk::Direction;
    const bool across = d == D::Left || d == D::Right;
    const float ahead = across ? to.midX() - from.midX() : to.midY() - from.midY();
    const float way = (d == D::Right || d == D::Up) ? ahead : -ahead;
    if (way < 1) return std::nullopt;
    // Wholly past the middle of where the focus is: a button above, a little to the right, is
    // not to the right.
    const bool past = d == D::Right  ? to.minX() >= from.midX() - 1
                      : d == D::Left ? to.maxX() <= from.midX() + 1
                      : d == D::Up   ? to.minY() >= from.midY() - 1
                                     : to.maxY() <= from.midY() + 1;
    if (!past) return std::nullopt;
    // Sideways: the gap between the two rectangles' spans (0 in the same row or column), and a
    // little of the centres' offset to choose within a row.
    const float lo0 = across ? from.minY() : from.minX(), hi0 = across ? from.maxY() : from.maxX();
    const float lo1 = across ? to.minY() : to.minX(), hi1 = across ? to.maxY() : to.maxX();
    const float gap = std::max({0.0f, lo1 - hi0, lo0 - hi1});
    if (gap > 2 * way) return std::nullopt;
    const float offset = std::fabs(across ? to.midY() - from.midY() : to.midX() - from.midX());
    return way + 2 * gap + 0.1f * offset;
}

Found find() {
    Found out;
    Director& d = Director::get();
    Scene* scene = d.runningScene();
    if (!scene) return out;
    const int above = d.touches().topModalOrder();
    d.numberSceneGraph();
    const Size v = d.visibleSize();
    collect(*scene, Affine::identity(), {0, 0, v.width, v.height}, above, out);
    return out;
}

// The way a direction scrolls a view (ScrollView::step).
Vec2 scrollWay(FocusWalk::Direction d) {
    using D = FocusWalk::Direction;
    return {d == D::Right  ? 1.0f
            : d == D::Left ? -1.0f
                           : 0.0f,
            d == D::Up     ? 1.0f
            : d == D::Down ? -1.0f
                           : 0.0f};
}

bool inside(const Node* node, const Node* ancestor) {
    for (; node; node = node->parent())
        if (node == ancestor) return true;
    return false;
}

}  // namespace

FocusWalk& FocusWalk::get() {
    static FocusWalk walk;
    return walk;
}

bool FocusWalk::active() const {
    Director& d = Director::get();
    const Scene* scene = d.runningScene();
    return scene && (!scene->aims() || d.touches().modalOpen());
}

std::vector<FocusWalk::Target> FocusWalk::targets() { return find().targets; }

bool FocusWalk::closeTopPanel() {
    if (!Director::get().touches().modalOpen()) return false;
    const std::vector<Target> all = targets();
    // Drawn last is on top.
    for (auto t = all.rbegin(); t != all.rend(); ++t) {
        auto* item = dynamic_cast<MenuItem*>(t->node);
        if (item && item->name() == kCloseButton) {
            item->activate();
            return true;
        }
    }
    return false;
}

std::optional<FocusWalk::Target> FocusWalk::settle() {
    const std::vector<Target> all = targets();
    if (all.empty()) {
        node_ = nullptr;
        return std::nullopt;
    }
    auto held =
        std::find_if(all.begin(), all.end(), [&](const Target& t) { return t.node == node_; });
    const std::uint64_t frame = Director::get().frameCount();
    if (held == all.end() && frame >= settleUntil_) {
        // Lost (a panel opened over it, it went away) or never had: the nearest to where it was,
        // chosen again for a moment while a panel that just came still pops in.
        lostAt_ = node_ ? lastAt_ : Director::get().pointer();
        settleUntil_ = frame + kSettleFrames;
    }
    if (held == all.end() || frame < settleUntil_) {
        held = std::min_element(all.begin(), all.end(), [&](const Target& a, const Target& b) {
            return (middle(a.area) - lostAt_).length() < (middle(b.area) - lostAt_).length();
        });
    }
    node_ = held->node;
    lastAt_ = middle(held->area);
    return *held;
}

void FocusWalk::move(Direction direction) {
    const std::optional<Target> from = settle();
    settleUntil_ = 0;  // the player goes on from here
    if (!shown_ || !from) {
        shown_ = from.has_value();
        return;
    }
    // The focused node is found among the targets this frame, so it is alive.
    if (auto* own = dynamic_cast<Adjustable*>(from->node); own && own->focusStep(direction)) return;
    const Found found = find();
    // The nearest target that way, of those in `within` (all when null).
    const auto nearest = [&](const Node* within) -> const Target* {
        const Target* best = nullptr;
        float bestCost = 0;
        for (const Target& t : found.targets) {
            if (t.node == from->node || (within && !inside(t.node, within))) continue;
            const std::optional<float> c = cost(from->area, t.area, direction);
            if (c && (!best || *c < bestCost)) {
                best = &t;
                bestCost = *c;
            }
        }
        return best;
    };
    // In a list, the list goes on before the focus leaves it; a list with no buttons at all (a
    // text) scrolls when nothing else lies that way.
    ScrollView* home = nullptr;
    for (ScrollView* view : found.views)
        if (inside(from->node, view)) home = view;
    const Target* best = home ? nearest(home) : nullptr;
    if (!best && home && home->step(scrollWay(direction))) return;
    if (!best) best = nearest(nullptr);
    if (!best) {
        if (!home && !found.views.empty()) found.views.back()->step(scrollWay(direction));
        return;
    }
    node_ = best->node;
    lastAt_ = middle(best->area);
}

std::optional<Vec2> FocusWalk::pressPoint() {
    const std::optional<Target> t = settle();
    settleUntil_ = 0;
    if (!t) return std::nullopt;
    shown_ = true;
    return middle(t->area);
}

std::optional<FocusWalk::Target> FocusWalk::focused() {
    if (!shown_ || !active()) return std::nullopt;
    return settle();
}

void FocusWalk::reset() {
    node_ = nullptr;
    settleUntil_ = 0;
    shown_ = false;
}

void FocusWalk::draw(Renderer& renderer) {
    const std::optional<Target> t = focused();
    if (!t) return;
    // A rounded ring of warm light: a bright rim, and a glow that fades outwards and breathes.
    const float breath = 0.5f + 0.5f * std::sin(static_cast<float>(Director::get().gameTime()) * 5);
    const Rect r = t->area;
    const float inner = kOutlineGap, rim = inner + kRimWidth, outer = rim + kGlowWidth;
    const Color4B rimColor{255, 250, 205, 255};
    const Color4B rimIn{255, 222, 110, 255};
    const Color4B glowIn{255, 196, 40, static_cast<std::uint8_t>(190 + 60 * breath)};
    const Color4B glowOut{255, 150, 20, 0};
    const Color4B shineIn{255, 240, 170, 0};
    const Color4B shineOut{255, 240, 170, static_cast<std::uint8_t>(70 + 50 * breath)};
    constexpr int kCornerSteps = 6;
    const float radius = std::min({10.0f, r.size.width / 2, r.size.height / 2});
    // One outline at distance `grow` outside the target: corners of radius radius + grow.
    const auto ring = [&](float grow, Color4B c, std::vector<Vertex>& out) {
        const float rad = std::max(0.0f, radius + grow);
        const Vec2 centres[4] = {{r.maxX() - radius, r.maxY() - radius},
                                 {r.minX() + radius, r.maxY() - radius},
                                 {r.minX() + radius, r.minY() + radius},
                                 {r.maxX() - radius, r.minY() + radius}};
        for (int corner = 0; corner < 4; ++corner)
            for (int s = 0; s <= kCornerSteps; ++s) {
                const float a =
                    (static_cast<float>(corner) + static_cast<float>(s) / kCornerSteps) *
                    3.14159265f / 2;
                out.push_back(
                    {{centres[corner].x + rad * std::cos(a), centres[corner].y + rad * std::sin(a)},
                     {0, 0},
                     c});
            }
    };
    const auto band = [&](float from, Color4B c0, float to, Color4B c1) {
        std::vector<Vertex> v;
        ring(from, c0, v);
        const int n = static_cast<int>(v.size());
        ring(to, c1, v);
        std::vector<int> idx;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            idx.insert(idx.end(), {i, j, n + j, i, n + j, n + i});
        }
        renderer.drawTriangles(nullptr, BlendMode::Normal, v, idx);
    };
    band(rim, glowIn, outer, glowOut);
    band(inner - kShineWidth, shineIn, inner, shineOut);
    band(inner, rimIn, rim, rimColor);
}

}  // namespace engine
