#include "engine/ui/layout_inspector.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/backend/renderer.h"
#include "engine/core/director.h"
#include "engine/ui/clipping_node.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/label.h"
#include "engine/ui/layer_color.h"
#include "engine/ui/menu.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {

constexpr float kSlack = LayoutInspector::kSlack;
// A veil this opaque hides what lies behind it as background.
constexpr std::uint8_t kVeilOpacity = 100;
// A pixel this opaque hides the text or button under it.
constexpr std::uint8_t kOpaqueAlpha = 200;
// A button's own pixel this opaque is part of its face.
constexpr std::uint8_t kFaceAlpha = 128;

// Rectangles that only touch or lie apart give a zero rectangle, which empty() recognises.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool empty(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

// Whether `inner` lies inside `outer`, give or take the slack.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() - kSlack && inner.minY() >= outer.minY() - kSlack &&
           inner.maxX() <= outer.maxX() + kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

// Whether two rectangles share more than a sliver.
bool overlap(const Rect& a, const Rect& b) {
    // Both sides must exceed the slack: a shared strip 40 wide and 1 high does not count.
    const Rect i = intersection(a, b);
    return i.size.width > kSlack && i.size.height > kSlack;
}

std::string rectText(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f)", r.minX(), r.minY(), r.size.width,
                  r.size.height);
    return buf;
}

std::string className(const Node& node) {
    const char* raw = typeid(node).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; if it fails, the raw name
    // is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                std::free);
    std::string out = status == 0 && name ? name.get() : raw;
    if (const auto colons = out.rfind("::"); colons != std::string::npos)
        out = out.substr(colons + 2);
    return out;
}

std::string ownName(const Node& node) {
    std::string out = className(node);
    if (node.tag() != Node::kNoTag) out += "#" + std::to_string(node.tag());
    if (!node.name().empty()) out += "'" + node.name() + "'";
    if (auto* label = dynamic_cast<const Label*>(&node)) out += " \"" + label->string() + "\"";
    if (auto* digits = dynamic_cast<const DigitLabel*>(&node))
        out += " \"" + digits->string() + "\"";
    return out;
}

// The text a node shows, or empty for nodes that show none.
std::string shownText(const Node& node) {
    std::string text;
    if (auto* label = dynamic_cast<const Label*>(&node))
        text = label->string();
    else if (auto* digits = dynamic_cast<const DigitLabel*>(&node))
        text = digits->string();
    if (text.find_first_not_of(" \n\t") == std::string::npos) return {};
    return text;
}

// The part of a label's content that has ink, as fractions of its content (y up); the whole
// content when the label has no picture.
Rect inkFraction(const Label& label) {
    const Texture* t = label.texture();
    if (!t || t->width() <= 0 || t->height() <= 0) return {0, 0, 1, 1};
    const Image& img = t->image();
    // Bounds start inside out, so the first inked pixel sets all four, and x1 stays -1 if there is
    // none.
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3] > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // A picture without ink gives an empty rectangle, and self() then records no text.
    if (x1 < 0) return {};
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    // Rows count from the top but the result has y up: in a picture 10 high with ink in rows 2 to
    // 5, the bottom is 1 - 6/10 = 0.4 and the height 4/10.
    return {x0 / w, 1 - (y1 + 1) / h, (x1 + 1 - x0) / w, (y1 + 1 - y0) / h};
}

struct Text {
    const Node* node;
    std::string text;
    Rect ink;   // on screen, after clipping
    int order;  // in the draw walk
    int panel;  // index into the panels, or -1
};

struct Picture {
    const Sprite* sprite;
    Affine toLocal;  // the screen to the sprite's content space
    Rect box;
    Rect clip;  // what a scroll view or clipping node above it lets show
    int order;
};

struct Button {
    const Node* node;  // the menu item, or the node that declared the tap area
    std::string name;
    Rect area;  // touch area on screen, after clipping
    int order;
    const Sprite* face;  // the item's picture on show; null: the whole area is face
    Affine faceToLocal;
};

struct Panel {
    const Node* node;
    Rect box;
};

// Whether `node` is `root` or lies below it.
bool within(const Node* node, const Node* root) {
    for (; node; node = node->parent())
        if (node == root) return true;
    return false;
}

// The texture alpha of the sprite's picture at a screen point (`toLocal` maps the screen to the
// sprite's content space), 0 off the picture.
std::uint8_t alphaAt(const Sprite& sprite, const Affine& toLocal, Vec2 at) {
    const Texture* t = sprite.texture();
    if (!t) return 0;
    const Image& img = t->image();
    if (img.rgba.empty()) return 0;
    const SpriteQuad q = sprite.quad();
    const float w = q.position[1].x - q.position[0].x;
    const float h = q.position[3].y - q.position[0].y;
    if (w == 0 || h == 0) return 0;
    const Vec2 local = toLocal.apply(at);
    const Vec2 f{(local.x - q.position[0].x) / w, (local.y - q.position[0].y) / h};
    if (f.x < 0 || f.x >= 1 || f.y < 0 || f.y >= 1) return 0;
    const Vec2 uv = q.uvAt(f);
    const int x = std::clamp(static_cast<int>(uv.x * img.width), 0, img.width - 1);
    const int y = std::clamp(static_cast<int>(uv.y * img.height), 0, img.height - 1);
    return img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3];
}

class Walk {
  public:
    explicit Walk(Size visible) : screen_(0, 0, visible.width, visible.height) {}

    void visit(Node& node, const Affine& parentWorld, Rect clip) {
        if (!node.isVisible() || node.displayedOpacity() == 0) return;
        const Affine world = parentWorld * node.nodeToParent();
        // The determinant is the area scale of the whole chain: 0.005 in both directions gives
        // 0.000025, too small to see. Skipping such nodes also leaves covers() a matrix it can
        // invert.
        if (std::fabs(world.a * world.d - world.b * world.c) < 1e-4f) return;
        if (auto* view = dynamic_cast<ScrollView*>(&node); view && view->isClippingToBounds())
            clip = intersection(clip, world.applyToBox(view->viewSize()));
        if (auto* clipper = dynamic_cast<ClippingNode*>(&node);
            clipper && clipper->stencil() && !clipper->isInverted()) {
            const Node& s = *clipper->stencil();
            // The stencil is placed in the clipper's own space, and its bounding box stands in for
            // its shape.
            clip = intersection(clip, (world * s.nodeToParent()).applyToBox(s.contentSize()));
        }
        if (empty(clip)) return;

        const auto kids = node.children();
        std::size_t i = 0;
        // Children with negative z are drawn behind their parent, so they take lower order numbers
        // and do not see the parent's panel. The split relies on children being sorted by z.
        for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) visit(*kids[i], world, clip);
        const std::size_t panelsBefore = panelStack_.size();
        self(node, world, clip);
        for (; i < kids.size(); ++i) visit(*kids[i], world, clip);
        // A panel holds only for its own subtree, so it is popped before the next sibling is
        // walked.
        panelStack_.resize(panelsBefore);
    }

    std::vector<std::string> findings() const {
        std::vector<std::string> out;
        for (const Text& t : texts_) {
            if (t.order < cut_) continue;
            const std::string who =
                "text " + LayoutInspector::describe(*t.node) + " at " + rectText(t.ink);
            if (!inside(t.ink, screen_)) out.push_back(who + " lies partly outside the screen");
            if (t.panel >= 0 && !inside(t.ink, panels_[t.panel].box))
                out.push_back(who + " runs outside its panel " +
                              LayoutInspector::describe(*panels_[t.panel].node) + " at " +
                              rectText(panels_[t.panel].box));
            for (const Picture& p : pictures_)
                if (p.order > t.order && covers(p, t.ink))
                    out.push_back(who + " is covered by the picture " +
                                  LayoutInspector::describe(*p.sprite) + " at " + rectText(p.box));
        }
        for (std::size_t a = 0; a < texts_.size(); ++a)
            for (std::size_t b = a + 1; b < texts_.size(); ++b) {
                const Text &s = texts_[a], &t = texts_[b];
                if (s.order < cut_ || t.order < cut_ || !overlap(s.ink, t.ink) || shadow(s, t))
                    continue;
                out.push_back("texts overlap: " + LayoutInspector::describe(*s.node) + " at " +
                              rectText(s.ink) + " and " + LayoutInspector::describe(*t.node) +
                              " at " + rectText(t.ink));
            }
        for (std::size_t a = 0; a < buttons_.size(); ++a) {
            const Button& b = buttons_[a];
            if (b.order < cut_) continue;
            const std::string who = b.name + " at " + rectText(b.area);
            if (!inside(b.area, screen_)) out.push_back(who + " lies partly outside the screen");
            for (std::size_t c = a + 1; c < buttons_.size(); ++c)
                if (buttons_[c].order >= cut_ && overlap(b.area, buttons_[c].area))
                    out.push_back("touch areas overlap: " + who + " and " + buttons_[c].name +
                                  " at " + rectText(buttons_[c].area));
            for (const Picture& p : pictures_)
                if (p.order > b.order && !within(p.sprite, b.node) && !intended(p, b) &&
                    coversFace(p, b))
                    out.push_back(who + " is covered by the picture " +
                                  LayoutInspector::describe(*p.sprite) + " at " + rectText(p.box));
        }
        return out;
    }

  private:
    void self(Node& node, const Affine& world, const Rect& clip) {
        const int order = order_++;
        const Rect box = world.applyToBox(node.contentSize());
        // A layer over the whole screen that takes the touches is modal: what lies below is
        // background. (A menu is as big, but takes only the touches on its buttons.)
        if (inside(screen_, box) && !dynamic_cast<Menu*>(&node) &&
            Director::get().touches().swallowsFor(&node))
            cut_ = order;
        if (const std::string text = shownText(node); !text.empty()) {
            Rect ink = box;
            if (auto* label = dynamic_cast<Label*>(&node)) {
                const Rect f = inkFraction(*label);
                const Size c = node.contentSize();
                ink = (world * Affine::translation(f.minX() * c.width, f.minY() * c.height))
                          .applyToBox({f.size.width * c.width, f.size.height * c.height});
            }
            ink = intersection(ink, clip);
            if (!empty(ink)) texts_.push_back({&node, text, ink, order, panelFor(ink)});
        }
        if (auto* item = dynamic_cast<MenuItem*>(&node)) {
            auto* menu = dynamic_cast<Menu*>(node.parent());
            const Rect area = intersection(box, clip);
            if (menu && menu->isEnabled() && item->isEnabled() && !empty(area))
                buttons_.push_back(
                    {item, "button " + LayoutInspector::describe(*item), area, order, {}, {}});
        }
        if (auto* hints = dynamic_cast<LayoutHints*>(&node)) {
            for (const Rect& r : hints->tapAreas()) {
                const Rect area = intersection(
                    (world * Affine::translation(r.minX(), r.minY())).applyToBox(r.size), clip);
                const std::string name =
                    "tap area " + rectText(r) + " of " + LayoutInspector::describe(node);
                if (!empty(area)) buttons_.push_back({&node, name, area, order, {}, {}});
            }
            for (const LayoutHints::Overlay& o : hints->overlays()) overlays_.push_back(o);
        }
        const bool opaque = node.displayedOpacity() == 255;
        if (auto* sprite = dynamic_cast<Sprite*>(&node); sprite && sprite->texture()) {
            if (!buttons_.empty() && buttons_.back().node == node.parent() &&
                !buttons_.back().face) {
                buttons_.back().face = sprite;
                buttons_.back().faceToLocal = world.inverse();
            }
            if (opaque && sprite->blendMode() == BlendMode::Normal && !sprite->shaderProgram())
                pictures_.push_back({sprite, world.inverse(), box, clip, order});
            pushPanel(node, intersection(box, clip));
            if (opaque && inside(screen_, box)) cut_ = order;
        } else if (dynamic_cast<NineSlice*>(&node)) {
            pushPanel(node, intersection(box, clip));
        } else if (dynamic_cast<LayerColor*>(&node)) {
            if (node.displayedOpacity() >= kVeilOpacity && inside(screen_, box)) cut_ = order;
        }
    }

    void pushPanel(const Node& node, const Rect& box) {
        // A panel clipped away entirely is not pushed, so texts below it fall back to an outer
        // one.
        if (empty(box)) return;
        panels_.push_back({&node, box});
        panelStack_.push_back(static_cast<int>(panels_.size()) - 1);
    }

    // The nearest picture above the text in the tree that it stands on: one under the text's
    // middle, at least as tall as the text. (A text beside an icon is held by what holds both.)
    int panelFor(const Rect& ink) const {
        // Searched from the innermost panel outwards. Only the middle of the text must lie within,
        // so a text sticking out of its panel is still matched to it and can be reported.
        for (auto it = panelStack_.rbegin(); it != panelStack_.rend(); ++it) {
            const Rect& box = panels_[*it].box;
            if (box.size.height >= ink.size.height && box.contains({ink.midX(), ink.midY()}))
                return *it;
        }
        return -1;
    }

    // A drop shadow: the same text drawn a few units off.
    static bool shadow(const Text& a, const Text& b) {
        // The same text 2 units right and 2 down counts as a shadow; 10 units down it is a real
        // overlap.
        return a.text == b.text && std::fabs(a.ink.midX() - b.ink.midX()) <= 4 &&
               std::fabs(a.ink.midY() - b.ink.midY()) <= 4;
    }

    // Whether the picture's opaque pixels hide a third or more of a grid of points over the text.
    static bool covers(const Picture& p, const Rect& ink) {
        if (!overlap(p.box, ink)) return false;
        constexpr int kCols = 7, kRows = 3;
        int hidden = 0;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const Vec2 at{ink.minX() + ink.size.width * (c + 0.5f) / kCols,
                              ink.minY() + ink.size.height * (r + 0.5f) / kRows};
                if (alphaAt(*p.sprite, p.toLocal, at) >= kOpaqueAlpha) ++hidden;
            }
        return hidden * 3 >= kCols * kRows;
    }

    // Whether the picture's opaque pixels hide a tenth of the button's face, or 300 square units
    // of it (a large tap area): sampled on a grid over the touch area, where the button's own
    // picture shows.
    static bool coversFace(const Picture& p, const Button& b) {
        const Rect shown = intersection(p.box, p.clip);
        if (!overlap(shown, b.area)) return false;
        constexpr float kStep = 4, kMostHidden = 300;
        constexpr int kMostSamples = 32;
        const int cols = std::clamp(static_cast<int>(b.area.size.width / kStep), 1, kMostSamples);
        const int rows = std::clamp(static_cast<int>(b.area.size.height / kStep), 1, kMostSamples);
        const float cell = b.area.size.width / cols * b.area.size.height / rows;
        int face = 0, hidden = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const Vec2 at{b.area.minX() + b.area.size.width * (c + 0.5f) / cols,
                              b.area.minY() + b.area.size.height * (r + 0.5f) / rows};
                if (b.face && alphaAt(*b.face, b.faceToLocal, at) < kFaceAlpha) continue;
                ++face;
                if (shown.contains(at) && alphaAt(*p.sprite, p.toLocal, at) >= kOpaqueAlpha)
                    ++hidden;
            }
        return hidden > 0 && (hidden * 10 >= face || hidden * cell >= kMostHidden);
    }

    // Whether a node declared this picture over this button.
    bool intended(const Picture& p, const Button& b) const {
        for (const LayoutHints::Overlay& o : overlays_)
            if (o.button == b.node && within(p.sprite, o.over)) return true;
        return false;
    }

    Rect screen_;
    int order_ = 0;
    int cut_ = 0;  // draw order of the last full-screen veil or picture
    std::vector<Text> texts_;
    std::vector<Button> buttons_;
    std::vector<Picture> pictures_;
    std::vector<Panel> panels_;
    std::vector<int> panelStack_;  // pictures above the node being walked
    std::vector<LayoutHints::Overlay> overlays_;
};

}  // namespace

std::vector<std::string> LayoutInspector::inspect(Node& root, Size visible) {
    Walk walk(visible);
    Affine parent = Affine::identity();
    // The root may sit inside a larger tree; its parent's transform puts it where it really
    // appears.
    if (root.parent()) parent = root.parent()->nodeToWorld();
    // The starting clip is far larger than the screen: clipping to the screen would cut off just
    // the parts that findings() has to report as outside.
    walk.visit(root, parent, {-1e6f, -1e6f, 2e6f, 2e6f});
    return walk.findings();
}

std::string LayoutInspector::describe(const Node& node) {
    std::string chain = ownName(node);
    int depth = 0;
    // Goes up at most four parents and leaves out the topmost node, which has no parent of its
    // own.
    for (const Node* n = node.parent(); n && n->parent() && depth < 4; n = n->parent(), ++depth)
        chain = ownName(*n) + " > " + chain;
    return chain;
}

}  // namespace engine
