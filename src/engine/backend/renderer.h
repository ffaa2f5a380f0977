#pragma once
// The drawing interface every node draws through. Nodes hand over triangles in design units
// (origin bottom-left, y up); the renderer maps them onto its target's pixels, so the whole visible
// design area fills the target. Consecutive triangles with the same texture and blend mode go out
// as one submission (a batch); a change of texture, blend mode, scissor or clip flushes the batch.
//
// Colours are straight (not premultiplied) RGBA; a vertex colour multiplies the texel.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class Texture;

enum class BlendMode : std::uint8_t {
    Normal,    // src·a + dst·(1 − a): ordinary alpha blending
    Additive,  // src·a + dst: glows and particles
    Opaque,    // src replaces dst
};

struct Vertex {
    Vec2 position;  // design units (or world units: the caller has applied its transform)
    Vec2 uv;        // 0..1 across the texture, v = 0 at the picture's top row; ignored untextured
    Color4B color;  // multiplies the texel; for untextured fills it is the colour
};

// One vertex as it goes to a back end: target pixels, y down.
struct PixelVertex {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};

// A pixel rectangle of the target (x, y = top-left, y down).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// How a sprite is drawn: normally, or as its shadow (a dark, half-transparent silhouette).
enum class DrawMode : std::uint8_t { Normal, Shadow };

class Renderer {
  public:
    // Alpha a shadow keeps of its sprite's coverage.
    static constexpr float kShadowAlpha = 0.5f;

    virtual ~Renderer() = default;

    // Target size in pixels.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;

    // The design area mapped onto the target (width 1024 by default, height from the aspect ratio).
    void setDesignSize(Size design);
    Size designSize() const { return design_; }
    // Design point -> target pixel (y down).
    Vec2 toPixels(Vec2 design) const;

    // Frame: clears to `clear`; endFrame flushes and shows the picture (window) or keeps it
    // (target).
    void beginFrame(Color4B clear);
    void endFrame();

    // Triangles; `texture` null means an untextured fill in the vertex colours. Indices are into
    // `vertices`, three per triangle.
    void drawTriangles(const Texture* texture, BlendMode blend, std::span<const Vertex> vertices,
                       std::span<const int> indices);
    // A quad given as bottom-left, bottom-right, top-right, top-left.
    void drawQuad(const Texture* texture, BlendMode blend, const Vertex (&quad)[4]);
    // An untextured rectangle of `size` at the origin of `world` space.
    void fillRect(const Affine& world, Size size, Color4B color,
                  BlendMode blend = BlendMode::Normal);

    // While a shadow mode is pushed everything drawn is a silhouette: black, kShadowAlpha times the
    // drawn coverage.
    void pushDrawMode(DrawMode mode);
    void popDrawMode();
    DrawMode drawMode() const { return modes_.empty() ? DrawMode::Normal : modes_.back(); }

    // Scissor: only pixels inside the design-space rectangle (given in scene units) are touched.
    // Nested scissors intersect.
    void pushScissor(const Rect& scene);
    void popScissor();

    // Clipping by a stencil:
    //   beginClip(threshold, inverted); draw the stencil; beginClipContent(); draw the content;
    //   endClip();
    // The content shows only where the stencil covers (inverted: where it does not). With a
    // threshold below 1 a stencil pixel covers when its alpha exceeds threshold (0..1); at 1 or
    // above the whole stencil geometry covers, whatever its texels. Clips nest.
    void beginClip(float alphaThreshold, bool inverted);
    void beginClipContent();
    void endClip();

    // Submissions and triangles of the current (or last finished) frame.
    int batchCount() const { return batches_; }
    int triangleCount() const { return triangles_; }

  protected:
    struct Batch {
        const Texture* texture = nullptr;
        BlendMode blend = BlendMode::Normal;
        std::vector<PixelVertex> vertices;
        std::vector<int> indices;
    };
    // Back-end work. The scissor is in pixels; an empty optional-like `active = false` means none.
    virtual void doClear(Color4B color) = 0;
    virtual void doSubmit(const Batch& batch) = 0;
    virtual void doScissor(bool active, PixelRect rect) = 0;
    virtual void doPresent() = 0;
    // Clipping: the stencil of depth `depth` (0 = outermost) is being drawn into a mask from now
    // on.
    virtual void doClipStencil(int depth) = 0;
    // The stencil is complete; content follows, drawn onto the real target, and only pixels inside
    // `region` can change (the renderer scissors the content to it).
    virtual void doClipContent(int depth, float alphaThreshold, bool inverted,
                               PixelRect region) = 0;
    // The content is complete: keep it where the mask allows, restore the backdrop elsewhere.
    virtual void doClipEnd(int depth) = 0;
    // Whether stencil drawing must ignore texels (threshold at or above 1).
    bool stencilIgnoresTexels() const;

  private:
    void flush();
    void applyScissor();
    void append(const Texture* texture, BlendMode blend, std::span<const Vertex> vertices,
                std::span<const int> indices);

    // Where the design area lies on the target: all of it, or, for a shape beyond the widest or
    // tallest the game lays out, a centred part with bands beside or above and below.
    struct Placement {
        float x = 0, y = 0, sx = 1, sy = 1;  // pixel = (x + design.x * sx, y + (h - design.y) * sy)
        bool padded = false;
    };
    Placement placement() const;
    // The pixels the design area covers: what drawing and scissors stay inside.
    PixelRect fullTarget() const;

    struct Clip {
        float threshold;
        bool inverted;
        bool drawingStencil;
        PixelRect bounds;  // of the stencil geometry, in pixels
        bool anyStencil = false;
    };

    Size design_{1024, 768};
    Batch batch_;
    std::vector<DrawMode> modes_;
    std::vector<PixelRect> scissors_;
    std::vector<Clip> clips_;
    int batches_ = 0;
    int triangles_ = 0;
    bool discard_ = false;  // the scissor is empty: nothing can be drawn
};

}  // namespace engine
