#include "engine/backend/soft_renderer.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/res/texture.h"

namespace engine {

namespace {

constexpr int kSubBits = 8;  // fixed-point fraction of vertex positions
constexpr std::int64_t kOne = 1 << kSubBits;
constexpr long kParallelPixels = 1 << 16;  // below this much covered area one thread does it all

// x * y / 255, rounded, for bytes.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

struct Fixed {
    std::int64_t x, y;
};

Fixed toFixed(const PixelVertex& v) {
    return {std::llround(static_cast<double>(v.x) * kOne),
            std::llround(static_cast<double>(v.y) * kOne)};
}

// Edge from a to b: positive on the inside of a clockwise (y down) triangle.
inline std::int64_t edge(Fixed a, Fixed b, std::int64_t px, std::int64_t py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Of two triangles sharing an edge, exactly one owns the pixels on it: the one that walks it
// downwards (or leftwards when flat).
inline bool ownsEdge(Fixed a, Fixed b) { return b.y > a.y || (b.y == a.y && b.x < a.x); }

struct Sampler {
    const std::uint8_t* texels = nullptr;
    int w = 1, h = 1;
};

template <BlendMode kBlend>
inline void blend(std::uint8_t* d, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                  std::uint32_t a) {
    if constexpr (kBlend == BlendMode::Opaque) {
        d[0] = static_cast<std::uint8_t>(r);
        d[1] = static_cast<std::uint8_t>(g);
        d[2] = static_cast<std::uint8_t>(b);
        d[3] = static_cast<std::uint8_t>(a);
    } else if constexpr (kBlend == BlendMode::Additive) {
        if (a == 0) return;
        d[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, d[0] + mul255(r, a)));
        d[1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, d[1] + mul255(g, a)));
        d[2] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, d[2] + mul255(b, a)));
    } else {
        if (a == 0) return;
        if (a == 255) {
            d[0] = static_cast<std::uint8_t>(r);
            d[1] = static_cast<std::uint8_t>(g);
            d[2] = static_cast<std::uint8_t>(b);
            d[3] = 255;
            return;
        }
        const std::uint32_t ia = 255 - a;
        d[0] = static_cast<std::uint8_t>(mul255(r, a) + mul255(d[0], ia));
        d[1] = static_cast<std::uint8_t>(mul255(g, a) + mul255(d[1], ia));
        d[2] = static_cast<std::uint8_t>(mul255(b, a) + mul255(d[2], ia));
        d[3] = static_cast<std::uint8_t>(a + mul255(d[3], ia));
    }
}

struct RowClip {
    int x0, y0, x1, y1;  // pixel rows/columns [x0, x1) x [y0, y1)
};

template <BlendMode kBlend, bool kTextured, bool kFlat>
void triangle(const PixelVertex& va, const PixelVertex& vb, const PixelVertex& vc,
              const Sampler& tex, std::uint8_t* pixels, int pitch, RowClip clip) {
    Fixed a = toFixed(va), b = toFixed(vb), c = toFixed(vc);
    const PixelVertex* pa = &va;
    const PixelVertex* pb = &vb;
    const PixelVertex* pc = &vc;
    std::int64_t area = edge(a, b, c.x, c.y);
    if (area == 0) return;
    if (area < 0) {
        std::swap(b, c);
        std::swap(pb, pc);
        area = -area;
    }
    // Pixel centres (x + 0.5) whose box overlaps the triangle's.
    const std::int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const std::int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    const int x0 = std::max<int>(clip.x0, static_cast<int>((minX - kOne / 2) >> kSubBits));
    const int x1 = std::min<int>(clip.x1, static_cast<int>((maxX + kOne / 2) >> kSubBits) + 1);
    const int y0 = std::max<int>(clip.y0, static_cast<int>((minY - kOne / 2) >> kSubBits));
    const int y1 = std::min<int>(clip.y1, static_cast<int>((maxY + kOne / 2) >> kSubBits) + 1);
    if (x0 >= x1 || y0 >= y1) return;

    const std::int64_t biasA = ownsEdge(b, c) ? 0 : -1;  // edge opposite a
    const std::int64_t biasB = ownsEdge(c, a) ? 0 : -1;
    const std::int64_t biasC = ownsEdge(a, b) ? 0 : -1;
    // Per-pixel steps of the edge values.
    const std::int64_t dAx = -(c.y - b.y) * kOne, dBx = -(a.y - c.y) * kOne,
                       dCx = -(b.y - a.y) * kOne;
    const float inv = 1.0f / static_cast<float>(area);
    const float fdAx = static_cast<float>(dAx) * inv, fdBx = static_cast<float>(dBx) * inv,
                fdCx = static_cast<float>(dCx) * inv;
    const auto lerpStep = [&](float qa, float qb, float qc) {
        return fdAx * qa + fdBx * qb + fdCx * qc;
    };
    // Texture coordinates are stepped in texels.
    const float tw = static_cast<float>(tex.w), th = static_cast<float>(tex.h);
    const float duX = lerpStep(pa->u, pb->u, pc->u) * tw, dvX = lerpStep(pa->v, pb->v, pc->v) * th;
    const float drX = lerpStep(pa->color.r, pb->color.r, pc->color.r);
    const float dgX = lerpStep(pa->color.g, pb->color.g, pc->color.g);
    const float dbX = lerpStep(pa->color.b, pb->color.b, pc->color.b);
    const float daX = lerpStep(pa->color.a, pb->color.a, pc->color.a);

    const std::uint32_t flatR = pa->color.r, flatG = pa->color.g, flatB = pa->color.b,
                        flatA = pa->color.a;
    const std::uint8_t* const texels = tex.texels;
    const int texW = tex.w, texH = tex.h;
    for (int y = y0; y < y1; ++y) {
        const std::int64_t py = (static_cast<std::int64_t>(y) << kSubBits) + kOne / 2;
        const std::int64_t px = (static_cast<std::int64_t>(x0) << kSubBits) + kOne / 2;
        std::int64_t eA = edge(b, c, px, py) + biasA;
        std::int64_t eB = edge(c, a, px, py) + biasB;
        std::int64_t eC = edge(a, b, px, py) + biasC;
        // The covered run of this row, solved from the three edges (each is linear in x).
        std::int64_t lo = 0, hi = x1 - x0 - 1;
        bool empty = false;
        for (const auto& [e0, de] : {std::pair{eA, dAx}, std::pair{eB, dBx}, std::pair{eC, dCx}}) {
            if (de > 0) {
                if (e0 < 0) lo = std::max(lo, (-e0 + de - 1) / de);
            } else if (de < 0) {
                if (e0 < 0)
                    empty = true;
                else
                    hi = std::min(hi, e0 / -de);
            } else if (e0 < 0) {
                empty = true;
            }
        }
        if (empty || lo > hi) continue;
        int x = x0 + static_cast<int>(lo);
        const int xEnd = x0 + static_cast<int>(hi) + 1;
        eA += lo * dAx, eB += lo * dBx, eC += lo * dCx;
        const float wa = static_cast<float>(eA - biasA) * inv,
                    wb = static_cast<float>(eB - biasB) * inv,
                    wc = static_cast<float>(eC - biasC) * inv;
        float u = (wa * pa->u + wb * pb->u + wc * pc->u) * tw;
        float v = (wa * pa->v + wb * pb->v + wc * pc->v) * th;
        float cr = 0, cg = 0, cb = 0, ca = 0;
        if constexpr (!kFlat) {
            cr = wa * pa->color.r + wb * pb->color.r + wc * pc->color.r;
            cg = wa * pa->color.g + wb * pb->color.g + wc * pc->color.g;
            cb = wa * pa->color.b + wb * pb->color.b + wc * pc->color.b;
            ca = wa * pa->color.a + wb * pb->color.a + wc * pc->color.a;
        }
        std::uint8_t* d = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) +
                          static_cast<std::size_t>(x) * 4;
        // Everything the loop reads lives in locals: stores through the byte pointer could alias
        // any memory, which would make the compiler reload it per pixel.
        for (; x < xEnd; ++x, d += 4) {
            std::uint32_t r, g, bl, al;
            if constexpr (kFlat) {
                r = flatR, g = flatG, bl = flatB, al = flatA;
            } else {
                r = static_cast<std::uint32_t>(cr + 0.5f),
                g = static_cast<std::uint32_t>(cg + 0.5f);
                bl = static_cast<std::uint32_t>(cb + 0.5f),
                al = static_cast<std::uint32_t>(ca + 0.5f);
            }
            if constexpr (kTextured) {
                const int tx = std::clamp(static_cast<int>(u), 0, texW - 1);
                const int ty = std::clamp(static_cast<int>(v), 0, texH - 1);
                const std::uint8_t* t =
                    texels + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(texW) +
                              static_cast<std::size_t>(tx)) *
                                 4;
                al = mul255(al, t[3]);
                // A transparent texel changes nothing unless it replaces what is there.
                if (kBlend == BlendMode::Opaque || al != 0) {
                    r = mul255(r, t[0]), g = mul255(g, t[1]), bl = mul255(bl, t[2]);
                    blend<kBlend>(d, r, g, bl, al);
                }
            } else {
                blend<kBlend>(d, r, g, bl, al);
            }
            u += duX, v += dvX;
            if constexpr (!kFlat) cr += drX, cg += dgX, cb += dbX, ca += daX;
        }
    }
}

using TriangleFn = void (*)(const PixelVertex&, const PixelVertex&, const PixelVertex&,
                            const Sampler&, std::uint8_t*, int, RowClip);

template <BlendMode kBlend>
TriangleFn pick(bool textured, bool flat) {
    if (textured) return flat ? triangle<kBlend, true, true> : triangle<kBlend, true, false>;
    return flat ? triangle<kBlend, false, true> : triangle<kBlend, false, false>;
}

TriangleFn pick(BlendMode blend, bool textured, bool flat) {
    switch (blend) {
        case BlendMode::Additive:
            return pick<BlendMode::Additive>(textured, flat);
        case BlendMode::Opaque:
            return pick<BlendMode::Opaque>(textured, flat);
        case BlendMode::Normal:
            break;
    }
    return pick<BlendMode::Normal>(textured, flat);
}

}  // namespace

SoftRenderer::SoftRenderer(std::uint8_t* pixels, int width, int height, int pitch)
    : pixels_(pixels), width_(width), height_(height), pitch_(pitch), target_{pixels, pitch} {
    assert(pixels && width > 0 && height > 0 && pitch >= width * 4);
}

PixelRect SoftRenderer::bounds() const {
    if (!scissorActive_) return {0, 0, width_, height_};
    return scissor_;
}

void SoftRenderer::doClear(Color4B c) {
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row =
            target_.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target_.pitch);
        for (int x = 0; x < width_; ++x) std::memcpy(row + x * 4, &c, 4);
    }
}

void SoftRenderer::doScissor(bool active, PixelRect rect) {
    scissorActive_ = active;
    scissor_ = rect;
}

void SoftRenderer::rasterise(const Batch& batch, int rowBegin, int rowEnd) const {
    Sampler tex;
    if (batch.texture) {
        const Image& img = batch.texture->image();
        if (img.width <= 0 || img.height <= 0 ||
            img.rgba.size() <
                static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4) {
            return;
        }
        tex = {img.rgba.data(), img.width, img.height};
    }
    const PixelRect b = bounds();
    const RowClip clip{b.x, std::max(b.y, rowBegin), b.x + b.w, std::min(b.y + b.h, rowEnd)};
    if (clip.y0 >= clip.y1 || clip.x0 >= clip.x1) return;
    const auto& v = batch.vertices;
    const auto& idx = batch.indices;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const PixelVertex& a = v[static_cast<std::size_t>(idx[i])];
        const PixelVertex& p = v[static_cast<std::size_t>(idx[i + 1])];
        const PixelVertex& c = v[static_cast<std::size_t>(idx[i + 2])];
        const bool flat = a.color == p.color && a.color == c.color;
        pick(batch.blend, batch.texture != nullptr, flat)(a, p, c, tex, target_.pixels,
                                                          target_.pitch, clip);
    }
}

void SoftRenderer::doSubmit(const Batch& batch) {
    // Estimate the covered area to decide whether threads pay off.
    double area = 0;
    const auto& v = batch.vertices;
    const auto& idx = batch.indices;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const PixelVertex& a = v[static_cast<std::size_t>(idx[i])];
        const PixelVertex& b = v[static_cast<std::size_t>(idx[i + 1])];
        const PixelVertex& c = v[static_cast<std::size_t>(idx[i + 2])];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const int threads = area < kParallelPixels ? 1 : static_cast<int>(std::min(hw, 8u));
    if (threads == 1) {
        rasterise(batch, 0, height_);
        return;
    }
    // Rows go out in small chunks to whichever thread is free, so one slow thread holds up little.
    constexpr int kChunkRows = 32;
    std::atomic<int> next{0};
    const auto work = [this, &batch, &next] {
        for (int start; (start = next.fetch_add(kChunkRows)) < height_;) {
            rasterise(batch, start, std::min(height_, start + kChunkRows));
        }
    };
    std::vector<std::thread> workers;
    for (int k = 1; k < threads; ++k) workers.emplace_back(work);
    work();
    for (auto& w : workers) w.join();
}

// Clipping: the stencil goes into a mask of its own, the backdrop under the clip region is kept,
// the content is drawn normally (so every blend mode behaves as unclipped), and at the end the
// region is put together from content where the mask covers and backdrop elsewhere.
void SoftRenderer::doClipStencil(int depth) {
    assert(depth == static_cast<int>(clips_.size()));
    ClipState c;
    c.previous = target_;
    c.mask.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    clips_.push_back(std::move(c));
    target_ = {clips_.back().mask.data(), width_ * 4};
}

void SoftRenderer::doClipContent(int depth, float alphaThreshold, bool inverted, PixelRect region) {
    ClipState& c = clips_[static_cast<std::size_t>(depth)];
    c.region = region;
    target_ = c.previous;
    const std::size_t n = static_cast<std::size_t>(std::max(0, region.w)) *
                          static_cast<std::size_t>(std::max(0, region.h));
    c.covered.assign(n, 0);
    c.backdrop.resize(n * 4);
    const float limit = alphaThreshold * 255.0f;
    for (int y = 0; y < region.h; ++y) {
        const std::uint8_t* m = c.mask.data() + (static_cast<std::size_t>(region.y + y) *
                                                     static_cast<std::size_t>(width_) +
                                                 static_cast<std::size_t>(region.x)) *
                                                    4;
        const std::uint8_t* src =
            target_.pixels +
            static_cast<std::size_t>(region.y + y) * static_cast<std::size_t>(target_.pitch) +
            static_cast<std::size_t>(region.x) * 4;
        std::memcpy(
            &c.backdrop[static_cast<std::size_t>(y) * static_cast<std::size_t>(region.w) * 4], src,
            static_cast<std::size_t>(region.w) * 4);
        for (int x = 0; x < region.w; ++x) {
            const std::uint8_t alpha = m[x * 4 + 3];
            const bool in = alphaThreshold >= 1.0f ? alpha > 0 : alpha > limit;
            c.covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(region.w) +
                      static_cast<std::size_t>(x)] = in != inverted;
        }
    }
    c.mask.clear();
    c.mask.shrink_to_fit();
}

void SoftRenderer::doClipEnd(int depth) {
    ClipState c = std::move(clips_[static_cast<std::size_t>(depth)]);
    clips_.pop_back();
    for (int y = 0; y < c.region.h; ++y) {
        std::uint8_t* dst =
            target_.pixels +
            static_cast<std::size_t>(c.region.y + y) * static_cast<std::size_t>(target_.pitch) +
            static_cast<std::size_t>(c.region.x) * 4;
        for (int x = 0; x < c.region.w; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(c.region.w) +
                static_cast<std::size_t>(x);
            if (!c.covered[i]) std::memcpy(dst + x * 4, &c.backdrop[i * 4], 4);
        }
    }
}

}  // namespace engine
