/*
 * Draws batches through an SDL_Renderer and keeps an uploaded copy of each texture in a handle
 * stored on the texture itself. Handles and renderer share a small life record, so either side may
 * go first. A clip runs in three steps on a stack of ClipState: the stencil is drawn into a mask
 * texture, the mask and the backdrop are read back before the content is drawn, and the end step
 * merges content and backdrop in memory and copies the result over the region. Masks and the
 * composite texture are made on demand at output size and kept until the size is read again.
 */
#include "engine/backend/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>

#include "engine/io/log.h"
#include "engine/res/texture.h"

namespace engine {

namespace {

SDL_BlendMode sdlBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Normal:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_Rect sdlRect(PixelRect r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

// Whether the renderer still exists: a handle that outlives it (textures are shared) must not
// touch SDL, the renderer has already destroyed its textures with itself.
struct SdlRendererLife {
    bool alive = true;
};

namespace {

// The uploaded copy of one texture.
struct SdlTextureHandle : TextureHandle {
    SdlTextureHandle(std::shared_ptr<SdlRendererLife> life, SDL_Texture* t)
        : owner(std::move(life)), texture(t) {}
    ~SdlTextureHandle() override {
        if (owner->alive) SDL_DestroyTexture(texture);
    }
    std::shared_ptr<SdlRendererLife> owner;
    SDL_Texture* texture;
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool smooth)
    : renderer_(renderer), smooth_(smooth), life_(std::make_shared<SdlRendererLife>()) {
    assert(renderer_);
    refreshSize();
}

SdlRenderer::~SdlRenderer() {
    // Must come before the destroy call: handles still held by textures check this flag and then
    // leave their dead SDL texture alone.
    life_->alive = false;
    // Destroys every texture made on it: masks, composite and uploads.
    SDL_DestroyRenderer(renderer_);
}

// The masks and the composite have the old output size, so they are dropped here and made again on
// next use. Call it with no clip open, since a ClipState keeps a raw pointer to its mask.
void SdlRenderer::refreshSize() {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    for (SDL_Texture* m : masks_) SDL_DestroyTexture(m);
    masks_.clear();
    if (composite_) SDL_DestroyTexture(composite_);
    composite_ = nullptr;
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    if (auto* h = dynamic_cast<SdlTextureHandle*>(texture.handle(this))) {
        // The slot is looked up by renderer address, which a later renderer can reuse; comparing
        // the life record rejects a handle left by an earlier one.
        if (h->owner == life_) return h->texture;
    }
    const Image& img = texture.image();
    // SDL reads width * height * 4 bytes from the buffer, so a shorter one is refused: a 2x3 image
    // needs 24 bytes.
    if (img.width <= 0 || img.height <= 0 ||
        img.rgba.size() < static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4) {
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       img.width, img.height);
    if (!t) {
        log("texture %s: %s", texture.name().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
    SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The slot is a cache of the renderer's own; filling it, or freeing the pixels that are now
    // on the GPU, does not change the picture.
    auto& owned = const_cast<Texture&>(texture);
    owned.setHandle(this, std::make_unique<SdlTextureHandle>(life_, t));
    if (releasePixels_) owned.releasePixels();
    return t;
}

void SdlRenderer::doClear(Color4B c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::doSubmit(const Batch& batch) {
    SDL_Texture* t = batch.texture ? textureFor(*batch.texture) : nullptr;
    // Without this, a batch whose texture cannot be made would be drawn as plain coloured
    // triangles.
    if (batch.texture && !t) return;
    // SDL takes the blend mode of textured geometry from the texture, and of untextured geometry
    // from the renderer's draw state.
    if (t)
        SDL_SetTextureBlendMode(t, sdlBlend(batch.blend));
    else
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(batch.blend));
    static_assert(sizeof(Color4B) == sizeof(SDL_Color));
    const PixelVertex* v = batch.vertices.data();
    // Position, colour and texture coordinates are interleaved in one vertex, so all three
    // pointers advance by the same stride.
    constexpr int stride = sizeof(PixelVertex);
    SDL_RenderGeometryRaw(renderer_, t, &v->x, stride,
                          reinterpret_cast<const SDL_Color*>(&v->color), stride, &v->u, stride,
                          static_cast<int>(batch.vertices.size()), batch.indices.data(),
                          static_cast<int>(batch.indices.size()), sizeof(int));
}

void SdlRenderer::doScissor(bool active, PixelRect rect) {
    scissorActive_ = active;
    scissor_ = rect;
    if (active) {
        const SDL_Rect r = sdlRect(rect);
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void SdlRenderer::doPresent() {
    // The read has to happen before presenting, after which the back buffer's contents are
    // undefined. The request is cleared first, so a failed read is logged and not tried again on
    // the next frame.
    if (capture_) {
        capture_ = false;
        Image frame;
        frame.width = width_;
        frame.height = height_;
        if (readPixels({0, 0, width_, height_}, frame.rgba))
            captured_ = std::move(frame);
        else
            log("frame capture: %s", SDL_GetError());
    }
    SDL_RenderPresent(renderer_);
}

std::optional<Image> SdlRenderer::takeCapture() {
    std::optional<Image> frame = std::move(captured_);
    // A moved-from optional still counts as holding a value; without the reset the next call would
    // hand out an emptied image.
    captured_.reset();
    return frame;
}

SDL_Texture* SdlRenderer::maskFor(int depth) {
    while (static_cast<int>(masks_.size()) <= depth) {
        SDL_Texture* m = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (!m) log("clip mask: %s", SDL_GetError());
        // A failed mask is stored as null too, which keeps the index equal to the depth.
        masks_.push_back(m);
    }
    return masks_[static_cast<size_t>(depth)];
}

bool SdlRenderer::readPixels(PixelRect rect, std::vector<std::uint8_t>& out) {
    out.resize(static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h) * 4);
    if (rect.empty()) return true;
    const SDL_Rect r = sdlRect(rect);
    return SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, out.data(), rect.w * 4) == 0;
}

// Clipping without a stencil buffer: the stencil goes into a mask texture, the backdrop under the
// clip region is kept, the content is drawn normally (so every blend mode behaves as unclipped),
// and at the end the region is put together from content where the mask covers and backdrop
// elsewhere. Exact for any content, at the price of reading pixels back.
void SdlRenderer::doClipStencil(int depth) {
    assert(depth == static_cast<int>(clips_.size()));
    ClipState c;
    c.previousTarget = SDL_GetRenderTarget(renderer_);
    c.mask = maskFor(depth);
    if (c.mask) {
        SDL_SetRenderTarget(renderer_, c.mask);
        // Masks are reused between clips, so the old stencil is wiped to alpha 0, which counts as
        // not drawn.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
    }
    clips_.push_back(std::move(c));
}

void SdlRenderer::doClipContent(int depth, float alphaThreshold, bool inverted, PixelRect region) {
    ClipState& c = clips_[static_cast<size_t>(depth)];
    c.region = region;
    std::vector<std::uint8_t> mask;
    // Reads come from the current target, so the mask is read before the switch back and the
    // backdrop after it.
    const bool haveMask = c.mask && readPixels(region, mask);
    SDL_SetRenderTarget(renderer_, c.previousTarget);
    const size_t n = static_cast<size_t>(region.w) * static_cast<size_t>(region.h);
    c.covered.assign(n, 0);
    const float limit = alphaThreshold * 255.0f;
    for (size_t i = 0; i < n; ++i) {
        // With a threshold of 0.5 the limit is 127.5, so alpha 128 is in and 127 is out. At 1 or
        // above no byte could exceed the limit, so any non-zero alpha counts instead. Without a
        // mask nothing is in, which an inverted clip turns into everything covered.
        const bool in =
            haveMask && (alphaThreshold >= 1.0f ? mask[i * 4 + 3] > 0 : mask[i * 4 + 3] > limit);
        c.covered[i] = in != inverted;
    }
    readPixels(region, c.backdrop);
}

void SdlRenderer::doClipEnd(int depth) {
    // Popped before any early return, so the stack depth stays right for the next clip.
    ClipState c = std::move(clips_[static_cast<size_t>(depth)]);
    clips_.pop_back();
    if (c.region.empty()) return;
    std::vector<std::uint8_t> content;
    if (!readPixels(c.region, content)) return;
    const size_t n = c.covered.size();
    for (size_t i = 0; i < n; ++i) {
        if (!c.covered[i]) std::copy_n(&c.backdrop[i * 4], 4, &content[i * 4]);
    }
    if (!composite_) {
        composite_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (!composite_) {
            log("clip composite: %s", SDL_GetError());
            return;
        }
        // The composed pixels must replace what is on the target; blending would mix them with the
        // unclipped content already there.
        SDL_SetTextureBlendMode(composite_, SDL_BLENDMODE_NONE);
    }
    // The region sits at the same place in the composite as on the target, so one rectangle serves
    // as source and destination.
    const SDL_Rect r = sdlRect(c.region);
    SDL_UpdateTexture(composite_, &r, content.data(), c.region.w * 4);
    SDL_RenderCopy(renderer_, composite_, &r, &r);
}

}  // namespace engine
