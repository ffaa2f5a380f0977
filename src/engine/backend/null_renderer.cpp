/*
 * Resizing touches no pixels; only the size that later scaling reads changes.
 */
#include "engine/backend/null_renderer.h"

#include <cassert>

namespace engine {

void NullRenderer::resize(int width, int height) {
    assert(width > 0 && height > 0);
    width_ = width;
    height_ = height;
}

}  // namespace engine
