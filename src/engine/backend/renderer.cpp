#include "engine/backend/renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

// Rectangles that don't meet give a zero size, not a negative one: {0,0,10,10} with {20,0,5,5}
// gives {20,0,0,5}, which empty() reports.
PixelRect intersect(PixelRect a, PixelRect b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void Renderer::setDesignSize(Size design) {
    assert(design.width > 0 && design.height > 0);
    flush();
    design_ = design;
}

Renderer::Placement Renderer::placement() const {
    const float pw = static_cast<float>(pixelWidth()), ph = static_cast<float>(pixelHeight());
    Placement m{0, 0, pw / design_.width, ph / design_.height, false};
    // A shape the design area follows scales alike both ways (to a rounding).
    if (std::fabs(m.sx - m.sy) <= 0.01f * std::max(m.sx, m.sy)) return m;
    const float s = std::min(m.sx, m.sy);
    return {(pw - design_.width * s) / 2, (ph - design_.height * s) / 2, s, s, true};
}

PixelRect Renderer::fullTarget() const {
    const Placement m = placement();
    if (!m.padded) return {0, 0, pixelWidth(), pixelHeight()};
    return {static_cast<int>(std::lround(m.x)), static_cast<int>(std::lround(m.y)),
            static_cast<int>(std::lround(design_.width * m.sx)),
            static_cast<int>(std::lround(design_.height * m.sy))};
}

Vec2 Renderer::toPixels(Vec2 p) const {
    const Placement m = placement();
    return {m.x + p.x * m.sx, m.y + (design_.height - p.y) * m.sy};
}

void Renderer::beginFrame(Color4B clear) {
    assert(clips_.empty() && scissors_.empty());
    batch_.vertices.clear();
    batch_.indices.clear();
    batches_ = 0;
    triangles_ = 0;
    // With the stack empty this lifts the back end's scissor and resets discard_, so the clear
    // that follows is not limited by it.
    applyScissor();
    doClear(clear);
}

void Renderer::endFrame() {
    // Nothing drawn later will push out the last batch, so it has to go before the picture is
    // shown.
    flush();
    assert(clips_.empty() && "every beginClip needs its endClip");
    assert(scissors_.empty() && "every pushScissor needs its popScissor");
    doPresent();
}

void Renderer::drawTriangles(const Texture* texture, BlendMode blend,
                             std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty() || indices.size() < 3) return;
    append(texture, blend, vertices, indices);
}

void Renderer::drawQuad(const Texture* texture, BlendMode blend, const Vertex (&quad)[4]) {
    // SDL's software renderer turns two triangles that make up a rectangle into a rectangle copy.
    // That copy is exact when the quad starts at the picture's top-left with the diagonal from
    // there, unless the texture runs across the rectangle turned a quarter (a turned sheet frame,
    // or a sprite at 90 degrees): then the copy loses the turn, so such quads go out as four
    // triangles around the centre, which no rectangle test matches. Untextured fills lose their
    // blend mode in the copy, so they split along the other diagonal and stay triangles.
    const Vertex ordered[4] = {quad[3], quad[2], quad[1], quad[0]};
    static constexpr int kTextured[6] = {0, 1, 2, 0, 2, 3};
    // `ordered` runs top-left, top-right, bottom-right, bottom-left, so kTextured cuts from
    // top-left to bottom-right and kFill from top-right to bottom-left.
    static constexpr int kFill[6] = {0, 1, 3, 1, 2, 3};
    if (!texture) {
        append(texture, blend, ordered, kFill);
        return;
    }
    const Vec2 across = quad[1].position - quad[0].position,
               up = quad[3].position - quad[0].position;
    const Vec2 duv = quad[1].uv - quad[0].uv;
    constexpr float eps = 1e-4f;
    const bool axisAligned = (std::fabs(across.x) < eps || std::fabs(across.y) < eps) &&
                             (std::fabs(up.x) < eps || std::fabs(up.y) < eps);
    // Along the bottom edge the texture should change in u when that edge is horizontal on screen.
    const bool horizontal = std::fabs(across.y) < eps;
    // A sprite at 90 degrees has a vertical bottom edge while its uv still changes in u only, so
    // duv.y is 0 and it counts as turned.
    const bool turned = horizontal ? std::fabs(duv.x) < eps : std::fabs(duv.y) < eps;
    if (!axisAligned || !turned) {
        append(texture, blend, ordered, kTextured);
        return;
    }
    // The fifth vertex copies a corner for its colour, then moves to the middle of a diagonal, in
    // position and uv alike.
    Vertex fan[5] = {quad[0], quad[1], quad[2], quad[3], quad[0]};
    fan[4].position = (quad[0].position + quad[2].position) * 0.5f;
    fan[4].uv = (quad[0].uv + quad[2].uv) * 0.5f;
    static constexpr int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    append(texture, blend, fan, kFan);
}

void Renderer::fillRect(const Affine& world, Size size, Color4B color, BlendMode blend) {
    const Vertex quad[4] = {
        {world.apply({0, 0}), {0, 1}, color},
        {world.apply({size.width, 0}), {1, 1}, color},
        {world.apply({size.width, size.height}), {1, 0}, color},
        {world.apply({0, size.height}), {0, 0}, color},
    };
    drawQuad(nullptr, blend, quad);
}

void Renderer::append(const Texture* texture, BlendMode blend, std::span<const Vertex> vertices,
                      std::span<const int> indices) {
    if (discard_) return;
    Clip* stencil = (!clips_.empty() && clips_.back().drawingStencil) ? &clips_.back() : nullptr;
    const bool shadow = drawMode() == DrawMode::Shadow;
    if (stencil) {
        // The mask holds coverage only: texels matter only below a threshold of 1.
        if (stencilIgnoresTexels()) texture = nullptr;
        blend = BlendMode::Normal;
    } else if (shadow) {
        blend = BlendMode::Normal;
    }
    if (texture != batch_.texture || blend != batch_.blend) {
        flush();
        batch_.texture = texture;
        batch_.blend = blend;
    }
    const int base = static_cast<int>(batch_.vertices.size());
    const Placement m = placement();
    for (const Vertex& v : vertices) {
        PixelVertex p;
        p.x = m.x + v.position.x * m.sx;
        p.y = m.y + (design_.height - v.position.y) * m.sy;
        p.u = v.uv.x;
        p.v = v.uv.y;
        p.color = v.color;
        if (stencil) {
            p.color = {255, 255, 255, 255};
            if (!stencil->anyStencil) {
                stencil->bounds = {static_cast<int>(std::floor(p.x)),
                                   static_cast<int>(std::floor(p.y)), 0, 0};
                stencil->anyStencil = true;
            }
            const int x0 = std::min(stencil->bounds.x, static_cast<int>(std::floor(p.x)));
            const int y0 = std::min(stencil->bounds.y, static_cast<int>(std::floor(p.y)));
            const int x1 =
                std::max(stencil->bounds.x + stencil->bounds.w, static_cast<int>(std::ceil(p.x)));
            const int y1 =
                std::max(stencil->bounds.y + stencil->bounds.h, static_cast<int>(std::ceil(p.y)));
            stencil->bounds = {x0, y0, x1 - x0, y1 - y0};
        } else if (shadow) {
            p.color = {0, 0, 0, static_cast<std::uint8_t>(std::lround(v.color.a * kShadowAlpha))};
        }
        batch_.vertices.push_back(p);
    }
    for (int i : indices) {
        assert(i >= 0 && i < static_cast<int>(vertices.size()));
        batch_.indices.push_back(base + i);
    }
    batch_.indices.resize(batch_.indices.size() - indices.size() % 3);
}

// An empty batch is neither counted nor submitted, so callers may flush freely. Texture and blend
// stay set for the next triangles.
void Renderer::flush() {
    if (batch_.indices.empty()) {
        batch_.vertices.clear();
        return;
    }
    ++batches_;
    triangles_ += static_cast<int>(batch_.indices.size() / 3);
    doSubmit(batch_);
    batch_.vertices.clear();
    batch_.indices.clear();
}

// No flush is needed: append() has already written the mode into the waiting vertices' colours.
void Renderer::pushDrawMode(DrawMode mode) { modes_.push_back(mode); }

void Renderer::popDrawMode() {
    assert(!modes_.empty());
    modes_.pop_back();
}

void Renderer::pushScissor(const Rect& scene) {
    flush();
    const Vec2 a = toPixels({scene.minX(), scene.maxY()});
    const Vec2 b = toPixels({scene.maxX(), scene.minY()});
    // Edges are rounded, not the width, so rectangles that share a scene edge share a pixel edge.
    const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    const int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    PixelRect r = intersect({x0, y0, x1 - x0, y1 - y0}, fullTarget());
    // Each entry already includes its parents' limits, so the top alone is what applies and a pop
    // simply restores the one below.
    if (!scissors_.empty()) r = intersect(r, scissors_.back());
    scissors_.push_back(r);
    applyScissor();
}

void Renderer::popScissor() {
    assert(!scissors_.empty());
    flush();
    scissors_.pop_back();
    applyScissor();
}

void Renderer::applyScissor() {
    discard_ = !scissors_.empty() && scissors_.back().empty();
    if (!scissors_.empty())
        doScissor(true, scissors_.back());
    else if (placement().padded)
        doScissor(true, fullTarget());  // nothing spills into the bands
    else
        doScissor(false, {});
}

bool Renderer::stencilIgnoresTexels() const {
    return !clips_.empty() && clips_.back().threshold >= 1.0f;
}

void Renderer::beginClip(float alphaThreshold, bool inverted) {
    flush();
    clips_.push_back({alphaThreshold, inverted, true, {}, false});
    doClipStencil(static_cast<int>(clips_.size()) - 1);
    // Sent again once the back end has switched to drawing the mask.
    applyScissor();
}

void Renderer::beginClipContent() {
    assert(!clips_.empty() && clips_.back().drawingStencil);
    // The waiting triangles are still stencil shapes and must reach the mask before
    // doClipContent() ends it.
    flush();
    Clip& c = clips_.back();
    c.drawingStencil = false;
    // Content can only change pixels inside this region, so the back end needs to keep or restore
    // no more than that.
    PixelRect region = scissors_.empty() ? fullTarget() : scissors_.back();
    // Scissor {0,0,100,100} with stencil bounds {80,10,40,20} leaves {80,10,20,20}. No stencil
    // geometry leaves nothing, so all content is discarded; an inverted clip shows outside the
    // stencil and can't be narrowed.
    if (!c.inverted) region = c.anyStencil ? intersect(region, c.bounds) : PixelRect{};
    scissors_.push_back(region);
    doClipContent(static_cast<int>(clips_.size()) - 1, c.threshold, c.inverted, region);
    applyScissor();
}

// Needs beginClipContent() first, as that pushed the scissor popped here; scissors pushed by the
// content must be gone already. The clip is popped after doClipEnd(), so the depth matches the one
// given at beginClip().
void Renderer::endClip() {
    assert(!clips_.empty() && !clips_.back().drawingStencil);
    flush();
    doClipEnd(static_cast<int>(clips_.size()) - 1);
    clips_.pop_back();
    scissors_.pop_back();
    applyScissor();
}

}  // namespace engine
