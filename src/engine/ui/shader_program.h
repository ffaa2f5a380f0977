#pragma once
// A shader program as the game names it. We do not compile shader sources: the renderer carries
// the effect itself, and the program says which effect a node is drawn with. The sources are
// package data; a missing source is logged as a missing resource and the effect still applies.

#include <string_view>

#include "engine/backend/renderer.h"
#include "engine/core/ref.h"

namespace engine {

class ShaderProgram : public Ref {
  public:
    // The shadow program from "shadow.vsh" and "shadow.fsh", built once and shared.
    static Ptr<ShaderProgram> shadow();
    static Ptr<ShaderProgram> load(std::string_view vertexFile, std::string_view fragmentFile,
                                   DrawMode mode);

    DrawMode drawMode() const { return mode_; }
    // Both sources were found.
    bool sourcesFound() const { return found_; }

  private:
    ShaderProgram(DrawMode mode, bool found) : mode_(mode), found_(found) {}

    DrawMode mode_;
    bool found_;
};

}  // namespace engine
