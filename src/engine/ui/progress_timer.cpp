/*
 * Draws the part of a sprite that a percentage selects, as a bar or as a clock-like sweep.
 * triangles() describes that part in a unit square with y up, and draw() maps each point through
 * the sprite's quad to both a position and a texture coordinate, so the picture is cut rather than
 * squeezed. The sprite is not added as a child; it only lends its quad, texture, colour and blend
 * mode.
 */
#include "engine/ui/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/backend/renderer.h"

namespace engine {

namespace {

Vec2 clamp01(Vec2 p) { return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)}; }

void quad(std::vector<Vec2>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Angle of `p` seen from `m`, clockwise from straight up, in [0, 2π); mirrored when anticlockwise.
double sweepAngle(Vec2 m, Vec2 p, bool anticlockwise) {
    const double dx = anticlockwise ? m.x - p.x : p.x - m.x;
    // With dx as the first argument, zero points straight up and angles grow clockwise: a point
    // directly to the right gives π/2. Negative results, on the left half, are moved up by a full
    // turn.
    double a = std::atan2(dx, static_cast<double>(p.y - m.y));
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

}  // namespace

Ptr<ProgressTimer> ProgressTimer::create(Ptr<Sprite> sprite) {
    return make<ProgressTimer>(std::move(sprite));
}

ProgressTimer::ProgressTimer(Ptr<Sprite> sprite) : sprite_(std::move(sprite)) {
    setAnchorPoint({0.5f, 0.5f});
    if (sprite_) setContentSize(sprite_->contentSize());
}

void ProgressTimer::setMidpoint(Vec2 midpoint) { midpoint_ = clamp01(midpoint); }
void ProgressTimer::setBarChangeRate(Vec2 rate) { rate_ = clamp01(rate); }
void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

std::vector<Vec2> ProgressTimer::triangles() const {
    return type_ == Type::Bar ? barTriangles() : radialTriangles();
}

std::vector<Vec2> ProgressTimer::barTriangles() const {
    std::vector<Vec2> out;
    const float alpha = percentage_ / 100.0f;
    // Half extent per axis: whole (0.5) on axes that do not change, alpha/2 on those that do.
    const Vec2 half{(1.0f - rate_.x + alpha * rate_.x) / 2, (1.0f - rate_.y + alpha * rate_.y) / 2};
    // Example: midpoint (0, 0), rate (1, 0) and 40 percent give half = (0.2, 0.5). The rectangle
    // from (-0.2, -0.5) to (0.2, 0.5) then slides to x 0..0.4 and y 0..1, a bar growing from the
    // left.
    Vec2 lo = midpoint_ - half, hi = midpoint_ + half;
    // Keep the rectangle inside the picture by sliding it back.
    if (lo.x < 0) {
        hi.x -= lo.x;
        lo.x = 0;
    }
    if (hi.x > 1) {
        lo.x -= hi.x - 1;
        hi.x = 1;
    }
    if (lo.y < 0) {
        hi.y -= lo.y;
        lo.y = 0;
    }
    if (hi.y > 1) {
        lo.y -= hi.y - 1;
        hi.y = 1;
    }
    if (!reverse_) {
        // At 0 percent a changing axis has no extent, and nothing is added.
        if (hi.x > lo.x && hi.y > lo.y)
            quad(out, {lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y});
        return out;
    }
    if (lo.x > 0) quad(out, {0, 0}, {lo.x, lo.y}, {lo.x, hi.y}, {0, 1});
    if (hi.x < 1) quad(out, {hi.x, lo.y}, {1, 0}, {1, 1}, {hi.x, hi.y});
    return out;
}

std::vector<Vec2> ProgressTimer::radialTriangles() const {
    std::vector<Vec2> out;
    const float alpha = percentage_ / 100.0f;
    if (alpha <= 0) return out;
    const Vec2 m = midpoint_;
    const double sweep = alpha * 2 * std::numbers::pi;
    // Where the sweep's edge leaves the unit square.
    const double dir = reverse_ ? -1.0 : 1.0;
    const double dx = dir * std::sin(sweep), dy = std::cos(sweep);
    double t = std::numeric_limits<double>::infinity();
    // Each test gives the distance along the ray to one side of the square, and the smallest is
    // the side met first. Directions almost parallel to a side are left out to avoid dividing by
    // nearly zero. From the centre at 25 percent the ray points right, t is 0.5 and the hit is (1,
    // 0.5).
    if (dx > 1e-9) t = std::min(t, (1.0 - m.x) / dx);
    if (dx < -1e-9) t = std::min(t, -m.x / dx);
    if (dy > 1e-9) t = std::min(t, (1.0 - m.y) / dy);
    if (dy < -1e-9) t = std::min(t, -m.y / dy);
    const Vec2 hit = clamp01({static_cast<float>(m.x + dx * t), static_cast<float>(m.y + dy * t)});

    // The boundary from twelve o'clock along the sweep: corners passed, then the edge point.
    std::vector<Vec2> rim{{m.x, 1}};
    static constexpr Vec2 kCorners[4] = {
        {1, 1}, {1, 0}, {0, 0}, {0, 1}};  // clockwise from top-right
    std::vector<std::pair<double, Vec2>> corners;
    for (Vec2 c : kCorners) {
        const double a = sweepAngle(m, c, reverse_);
        // Only corners the sweep has already passed belong to the outline. At 25 percent from the
        // centre that is (1, 1) at π/4, so the rim is (0.5, 1), (1, 1), (1, 0.5).
        if (a < sweep) corners.emplace_back(a, c);
    }
    // kCorners is listed clockwise, so a reversed sweep meets the corners in another order.
    std::sort(corners.begin(), corners.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& c : corners) rim.push_back(c.second);
    // A full turn ends exactly on the starting point; the computed hit could miss it by a rounding
    // error and leave a sliver open.
    rim.push_back(alpha >= 1.0f ? Vec2{m.x, 1} : hit);
    // A fan around the midpoint, one triangle for each neighbouring pair of rim points.
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) out.insert(out.end(), {m, rim[i], rim[i + 1]});
    return out;
}

void ProgressTimer::draw(Renderer& renderer, const Affine& world, DrawColor displayed) {
    if (!sprite_ || !sprite_->texture()) return;
    const std::vector<Vec2> tris = triangles();
    if (tris.empty()) return;
    const SpriteQuad q = sprite_->quad();
    const Color3B sc = sprite_->color();
    // Multiplies the node's colour by the sprite's own, with 255 as one: 200 and 128 give 100, the
    // fraction being cut off.
    const Color4B color{static_cast<std::uint8_t>(displayed.color.r * sc.r / 255),
                        static_cast<std::uint8_t>(displayed.color.g * sc.g / 255),
                        static_cast<std::uint8_t>(displayed.color.b * sc.b / 255),
                        static_cast<std::uint8_t>(displayed.opacity * sprite_->opacity() / 255)};
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(tris.size());
    for (Vec2 f : tris) {
        // Triangles share no vertices, so the indices simply count up.
        idx.push_back(static_cast<int>(v.size()));
        v.push_back({world.apply(q.positionAt(f)), q.uvAt(f), color});
    }
    renderer.drawTriangles(sprite_->texture(), sprite_->blendMode(), v, idx);
}

}  // namespace engine
