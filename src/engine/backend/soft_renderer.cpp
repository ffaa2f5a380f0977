#include "engine/backend/soft_renderer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/backend/worker_pool.h"
#include "engine/res/texture.h"

namespace engine {

namespace {

static_assert(std::endian::native == std::endian::little, "pixels are read as 32-bit words");

constexpr int kSubBits = 8;  // fixed-point fraction of vertex positions
constexpr std::int64_t kOne = 1 << kSubBits;
constexpr int kUvBits = 16;  // fixed-point fraction of texel coordinates
constexpr double kUvOne = 1 << kUvBits;
constexpr long kParallelPixels = 1 << 14;  // below this much covered area one thread does it all
constexpr int kChunk = 64;  // pixels of a row blended in one go: the scratch stays in L1

// x * y / 255, rounded, for bytes. Exact for y = 255 and y = 0, and it never leaves 16 bits, so
// a loop of it runs in 16-bit vector lanes.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

inline std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// RGBA <-> BGRA in a little-endian word.
inline std::uint32_t swapRedBlue(std::uint32_t v) {
    return (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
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

// One run of at most kChunk pixels, prepared as byte rows so the blend is one flat loop over
// bytes: per byte a source value, its colour factor, the coverage and the colour's alpha.
struct Scratch {
    alignas(64) std::uint32_t src[kChunk];       // texel (alpha byte 255 unless it replaces)
    alignas(64) std::uint32_t cover[kChunk];     // texel alpha in every byte
    alignas(64) std::uint8_t tint[kChunk * 4];   // vertex colour (alpha byte 255, or a if opaque)
    alignas(64) std::uint8_t alpha[kChunk * 4];  // vertex alpha (alpha byte 0 when additive)
};

// The blend of n bytes (n / 4 pixels). Plain byte loops without branches: the compiler turns them
// into vector code.
template <BlendMode kBlend>
void blendRun(std::uint8_t* __restrict d, const Scratch& __restrict s, int n) {
    const auto* __restrict src = reinterpret_cast<const std::uint8_t*>(s.src);
    const auto* __restrict cover = reinterpret_cast<const std::uint8_t*>(s.cover);
    const std::uint8_t* __restrict tint = s.tint;
    const std::uint8_t* __restrict alpha = s.alpha;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t c = mul255(src[i], tint[i]);
        if constexpr (kBlend == BlendMode::Opaque) {
            d[i] = static_cast<std::uint8_t>(c);
        } else {
            const std::uint32_t a = mul255(cover[i], alpha[i]);
            if constexpr (kBlend == BlendMode::Additive) {
                d[i] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, d[i] + mul255(c, a)));
            } else {
                d[i] = static_cast<std::uint8_t>(mul255(c, a) + mul255(d[i], 255 - a));
            }
        }
    }
}

// The nearest texel at each pixel centre, stepped in fixed point: only the loads, the rest of
// the work is left to a loop that vectorises. Coordinates are clamped to the picture only when
// the run reaches past it (they change linearly, so its ends tell); a run along a texel row at
// one texel a pixel (pictures drawn at their size) is a copy.
template <bool kClamp>
void loadTexels(const Sampler& tex, std::int32_t u, std::int32_t v, std::int32_t du,
                std::int32_t dv, int count, std::uint32_t* __restrict out) {
    const std::uint8_t* const texels = tex.texels;
    const std::size_t w = static_cast<std::size_t>(tex.w);
    const int maxX = tex.w - 1, maxY = tex.h - 1;
    if (!kClamp && du == (1 << kUvBits) && dv == 0) {
        const std::size_t at =
            static_cast<std::size_t>(v >> kUvBits) * w + static_cast<std::size_t>(u >> kUvBits);
        std::memcpy(out, texels + at * 4, static_cast<std::size_t>(count) * 4);
        return;
    }
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        int tx = u >> kUvBits, ty = v >> kUvBits;
        if constexpr (kClamp) tx = std::clamp(tx, 0, maxX), ty = std::clamp(ty, 0, maxY);
        out[i] =
            load32(texels + (static_cast<std::size_t>(ty) * w + static_cast<std::size_t>(tx)) * 4);
    }
}

// What a gathered run holds: whether any texel shows, whether all are opaque.
struct Coverage {
    bool any, all;
};

template <bool kSwap>
Coverage gather(const Sampler& tex, std::int32_t u, std::int32_t v, std::int32_t du,
                std::int32_t dv, int count, std::uint32_t alphaFill, Scratch& s) {
    const std::int64_t lastU = u + static_cast<std::int64_t>(du) * (count - 1);
    const std::int64_t lastV = v + static_cast<std::int64_t>(dv) * (count - 1);
    const std::int64_t endU = static_cast<std::int64_t>(tex.w) << kUvBits;
    const std::int64_t endV = static_cast<std::int64_t>(tex.h) << kUvBits;
    const bool inside =
        std::min<std::int64_t>(u, lastU) >= 0 && std::max<std::int64_t>(u, lastU) < endU &&
        std::min<std::int64_t>(v, lastV) >= 0 && std::max<std::int64_t>(v, lastV) < endV;
    if (inside)
        loadTexels<false>(tex, u, v, du, dv, count, s.src);
    else
        loadTexels<true>(tex, u, v, du, dv, count, s.src);
    std::uint32_t* __restrict src = s.src;
    std::uint32_t* __restrict cover = s.cover;
    std::uint32_t any = 0, all = 0xFF;
    for (int i = 0; i < count; ++i) {
        std::uint32_t t = src[i];
        const std::uint32_t a = t >> 24;
        any |= a, all &= a;
        cover[i] = a | a << 8 | a << 16 | a << 24;
        if constexpr (kSwap) t = swapRedBlue(t);
        src[i] = t | alphaFill;
    }
    return {any != 0, all == 0xFF};
}

// The colour factors of one pixel: tint bytes and alpha bytes as blendRun wants them.
template <BlendMode kBlend>
inline void colourWords(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a,
                        bool swap, std::uint32_t& tint, std::uint32_t& alpha) {
    const std::uint32_t top = kBlend == BlendMode::Opaque ? a : 255;
    tint = swap ? (b | g << 8 | r << 16 | top << 24) : (r | g << 8 | b << 16 | top << 24);
    alpha = kBlend == BlendMode::Additive ? a * 0x00010101u : a * 0x01010101u;
}

struct RowClip {
    int x0, y0, x1, y1;  // pixel rows/columns [x0, x1) x [y0, y1)
};

template <BlendMode kBlend, bool kTextured, bool kFlat, bool kSwap>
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
    const std::int64_t steps[3] = {dAx, dBx, dCx};
    const double inverse[3] = {dAx ? 1.0 / static_cast<double>(dAx) : 0.0,
                               dBx ? 1.0 / static_cast<double>(dBx) : 0.0,
                               dCx ? 1.0 / static_cast<double>(dCx) : 0.0};
    const double invArea = 1.0 / static_cast<double>(area);
    const float inv = 1.0f / static_cast<float>(area);
    const float fdAx = static_cast<float>(dAx) * inv, fdBx = static_cast<float>(dBx) * inv,
                fdCx = static_cast<float>(dCx) * inv;
    const auto lerpStep = [&](float qa, float qb, float qc) {
        return fdAx * qa + fdBx * qb + fdCx * qc;
    };
    const auto toUv = [](double texels) {
        return static_cast<std::int32_t>(std::clamp(std::floor(texels * kUvOne), -2e9, 2e9));
    };
    // Texture coordinates are stepped in texels.
    const float tw = static_cast<float>(tex.w), th = static_cast<float>(tex.h);
    const std::int32_t du = toUv(lerpStep(pa->u, pb->u, pc->u) * tw);
    const std::int32_t dv = toUv(lerpStep(pa->v, pb->v, pc->v) * th);
    const float drX = lerpStep(pa->color.r, pb->color.r, pc->color.r);
    const float dgX = lerpStep(pa->color.g, pb->color.g, pc->color.g);
    const float dbX = lerpStep(pa->color.b, pb->color.b, pc->color.b);
    const float daX = lerpStep(pa->color.a, pb->color.a, pc->color.a);

    // Rows of constant factors are filled once for the triangle.
    Scratch s;
    if constexpr (kFlat) {
        std::uint32_t tint, alpha;
        colourWords<kBlend>(pa->color.r, pa->color.g, pa->color.b, pa->color.a, kSwap, tint, alpha);
        for (int i = 0; i < kChunk; ++i) {
            std::memcpy(s.tint + i * 4, &tint, 4);
            std::memcpy(s.alpha + i * 4, &alpha, 4);
        }
    }
    if constexpr (!kTextured) {
        std::memset(s.src, 255, sizeof s.src);
        std::memset(s.cover, 255, sizeof s.cover);
    }
    const std::uint32_t alphaFill = kBlend == BlendMode::Opaque ? 0 : 0xFF000000u;
    const bool plainCopy = kFlat && kBlend == BlendMode::Normal && pa->color == Color4B{};
    const bool swap = kSwap;
    for (int y = y0; y < y1; ++y) {
        const std::int64_t py = (static_cast<std::int64_t>(y) << kSubBits) + kOne / 2;
        const std::int64_t px = (static_cast<std::int64_t>(x0) << kSubBits) + kOne / 2;
        std::int64_t eA = edge(b, c, px, py) + biasA;
        std::int64_t eB = edge(c, a, px, py) + biasB;
        std::int64_t eC = edge(a, b, px, py) + biasC;
        // The covered run of this row, solved from the three edges (each is linear in x): a
        // floating estimate, made exact by the integer edge values.
        std::int64_t lo = 0, hi = x1 - x0 - 1;
        bool empty = false;
        for (int k = 0; k < 3 && !empty; ++k) {
            const std::int64_t e0 = k == 0 ? eA : k == 1 ? eB : eC;
            const std::int64_t de = steps[k];
            if (de > 0) {
                // First x with e0 + x * de >= 0.
                if (e0 >= 0) continue;
                std::int64_t x =
                    static_cast<std::int64_t>(std::ceil(static_cast<double>(-e0) * inverse[k]));
                while (x > 0 && e0 + (x - 1) * de >= 0) --x;
                while (e0 + x * de < 0) ++x;
                lo = std::max(lo, x);
            } else if (de < 0) {
                // Last x with e0 + x * de >= 0.
                if (e0 < 0) {
                    empty = true;
                    continue;
                }
                std::int64_t x = static_cast<std::int64_t>(static_cast<double>(e0) * -inverse[k]);
                while (e0 + (x + 1) * de >= 0) ++x;
                while (x >= 0 && e0 + x * de < 0) --x;
                hi = std::min(hi, x);
            } else if (e0 < 0) {
                empty = true;
            }
        }
        if (empty || lo > hi) continue;
        int x = x0 + static_cast<int>(lo);
        const int xEnd = x0 + static_cast<int>(hi) + 1;
        eA += lo * dAx, eB += lo * dBx, eC += lo * dCx;
        const double wa = static_cast<double>(eA - biasA) * invArea,
                     wb = static_cast<double>(eB - biasB) * invArea,
                     wc = static_cast<double>(eC - biasC) * invArea;
        std::int32_t u = toUv((wa * pa->u + wb * pb->u + wc * pc->u) * tw);
        std::int32_t v = toUv((wa * pa->v + wb * pb->v + wc * pc->v) * th);
        float cr = 0, cg = 0, cb = 0, ca = 0;
        if constexpr (!kFlat) {
            cr = static_cast<float>(wa * pa->color.r + wb * pb->color.r + wc * pc->color.r);
            cg = static_cast<float>(wa * pa->color.g + wb * pb->color.g + wc * pc->color.g);
            cb = static_cast<float>(wa * pa->color.b + wb * pb->color.b + wc * pc->color.b);
            ca = static_cast<float>(wa * pa->color.a + wb * pb->color.a + wc * pc->color.a);
        }
        std::uint8_t* d = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) +
                          static_cast<std::size_t>(x) * 4;
        // The next row's run lies about here: ask for it while this one is blended, a row of the
        // picture is a page of its own and the hardware does not guess the jump.
        if (y + 1 < y1) {
            for (int k = 0; k < (xEnd - x) * 4 + 64; k += 64) __builtin_prefetch(d + pitch + k, 1);
        }
        while (x < xEnd) {
            const int n = std::min(kChunk, xEnd - x);
            Coverage coverage{true, true};
            if constexpr (kTextured) {
                coverage = gather<kSwap>(tex, u, v, du, dv, n, alphaFill, s);
                u += du * n, v += dv * n;
            }
            // Runs of clear texels change nothing unless they replace; opaque texels drawn plain
            // over anything are a copy.
            if (kBlend != BlendMode::Opaque && !coverage.any) {
                x += n;
                d += static_cast<std::size_t>(n) * 4;
                if constexpr (!kFlat) {
                    for (int i = 0; i < n; ++i) cr += drX, cg += dgX, cb += dbX, ca += daX;
                }
                continue;
            }
            if (plainCopy && coverage.all) {
                std::memcpy(d, s.src, static_cast<std::size_t>(n) * 4);
                x += n;
                d += static_cast<std::size_t>(n) * 4;
                continue;
            }
            if constexpr (!kFlat) {
                for (int i = 0; i < n; ++i) {
                    std::uint32_t tint, alpha;
                    colourWords<kBlend>(static_cast<std::uint32_t>(cr + 0.5f),
                                        static_cast<std::uint32_t>(cg + 0.5f),
                                        static_cast<std::uint32_t>(cb + 0.5f),
                                        static_cast<std::uint32_t>(ca + 0.5f), swap, tint, alpha);
                    std::memcpy(s.tint + i * 4, &tint, 4);
                    std::memcpy(s.alpha + i * 4, &alpha, 4);
                    cr += drX, cg += dgX, cb += dbX, ca += daX;
                }
            }
            blendRun<kBlend>(d, s, n * 4);
            x += n;
            d += static_cast<std::size_t>(n) * 4;
        }
    }
}

using TriangleFn = void (*)(const PixelVertex&, const PixelVertex&, const PixelVertex&,
                            const Sampler&, std::uint8_t*, int, RowClip);

template <BlendMode kBlend, bool kSwap>
TriangleFn pick(bool textured, bool flat) {
    if (textured)
        return flat ? triangle<kBlend, true, true, kSwap> : triangle<kBlend, true, false, kSwap>;
    return flat ? triangle<kBlend, false, true, kSwap> : triangle<kBlend, false, false, kSwap>;
}

template <bool kSwap>
TriangleFn pick(BlendMode blend, bool textured, bool flat) {
    switch (blend) {
        case BlendMode::Additive:
            return pick<BlendMode::Additive, kSwap>(textured, flat);
        case BlendMode::Opaque:
            return pick<BlendMode::Opaque, kSwap>(textured, flat);
        case BlendMode::Normal:
            break;
    }
    return pick<BlendMode::Normal, kSwap>(textured, flat);
}

TriangleFn pick(BlendMode blend, bool textured, bool flat, bool swap) {
    return swap ? pick<true>(blend, textured, flat) : pick<false>(blend, textured, flat);
}

}  // namespace

SoftRenderer::SoftRenderer(std::uint8_t* pixels, int width, int height, int pitch, Options options)
    : width_(width), height_(height), options_(options), target_{pixels, pitch} {
    assert(pixels && width > 0 && height > 0 && pitch >= width * 4);
    if (options_.threads <= 0) {
        options_.threads = std::min(WorkerPool::usableCores(), 8);
    }
}

SoftRenderer::~SoftRenderer() = default;

void SoftRenderer::retarget(std::uint8_t* pixels, int width, int height, int pitch) {
    assert(clips_.empty());
    assert(pixels && width > 0 && height > 0 && pitch >= width * 4);
    width_ = width;
    height_ = height;
    target_ = {pixels, pitch};
}

PixelRect SoftRenderer::bounds() const {
    if (!scissorActive_) return {0, 0, width_, height_};
    return scissor_;
}

void SoftRenderer::doClear(Color4B c) {
    std::uint32_t word = load32(&c.r);
    if (options_.order == ByteOrder::Bgra) word = swapRedBlue(word);
    const auto row = [this](int y) {
        return target_.pixels +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(target_.pitch);
    };
    std::vector<std::uint8_t>& line = clearRow_;
    line.resize(static_cast<std::size_t>(width_) * 4);
    for (int x = 0; x < width_; ++x) std::memcpy(line.data() + x * 4, &word, 4);
    const auto fill = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) std::memcpy(row(y), line.data(), line.size());
    };
    if (options_.threads == 1 || static_cast<long>(width_) * height_ < kParallelPixels) {
        fill(0, height_);
        return;
    }
    if (!pool_) pool_ = std::make_unique<WorkerPool>(options_.threads);
    constexpr int kBandRows = 64;
    pool_->run((height_ + kBandRows - 1) / kBandRows, [&](int band) {
        fill(band * kBandRows, std::min(height_, (band + 1) * kBandRows));
    });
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
    const bool swap = options_.order == ByteOrder::Bgra;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const PixelVertex& a = v[static_cast<std::size_t>(idx[i])];
        const PixelVertex& p = v[static_cast<std::size_t>(idx[i + 1])];
        const PixelVertex& c = v[static_cast<std::size_t>(idx[i + 2])];
        const bool flat = a.color == p.color && a.color == c.color;
        pick(batch.blend, batch.texture != nullptr, flat, swap)(a, p, c, tex, target_.pixels,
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
    if (options_.threads == 1 || area < kParallelPixels) {
        rasterise(batch, 0, height_);
        return;
    }
    if (!pool_) pool_ = std::make_unique<WorkerPool>(options_.threads);
    // Rows go out in small bands to whichever thread is free, so one slow thread holds up little.
    constexpr int kBandRows = 16;
    pool_->run((height_ + kBandRows - 1) / kBandRows, [this, &batch](int band) {
        rasterise(batch, band * kBandRows, std::min(height_, (band + 1) * kBandRows));
    });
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
