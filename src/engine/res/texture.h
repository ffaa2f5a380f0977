#pragma once
// A picture held in memory for drawing. The renderer keeps its own copy (a GPU texture, say) in a
// handle slot that it fills on first draw; the handle goes with the texture. A renderer whose copy
// is all that is ever drawn again may release the pixels held here.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/res/image.h"

namespace engine {

// Renderer-side data of one texture; each renderer derives its own.
class TextureHandle {
  public:
    virtual ~TextureHandle() = default;
};

class Texture : public Ref {
  public:
    Texture(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)) {}

    const std::string& name() const { return name_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    // The pixels; empty (with width and height kept) once a renderer that holds its own copy
    // has released them.
    const Image& image() const { return image_; }
    bool hasPixels() const { return !image_.rgba.empty(); }
    // Frees the pixels: a GPU renderer that has uploaded them calls it.
    void releasePixels();

    // The handle that `owner` (a renderer) stored, or nullptr.
    TextureHandle* handle(const void* owner) const;
    void setHandle(const void* owner, std::unique_ptr<TextureHandle> handle);
    // A renderer that goes away drops its handles first.
    void dropHandle(const void* owner);

  private:
    std::string name_;
    Image image_;
    std::vector<std::pair<const void*, std::unique_ptr<TextureHandle>>> handles_;
};

}  // namespace engine
