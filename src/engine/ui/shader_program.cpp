#include "engine/ui/shader_program.h"

#include "engine/io/log.h"
#include "engine/res/files.h"

namespace engine {

Ptr<ShaderProgram> ShaderProgram::load(std::string_view vertexFile, std::string_view fragmentFile,
                                       DrawMode mode) {
    bool found = true;
    for (std::string_view name : {vertexFile, fragmentFile}) {
        if (!Files::get().exists(name)) {
            missingResource(name);
            found = false;
        }
    }
    return Ptr<ShaderProgram>(new ShaderProgram(mode, found));
}

Ptr<ShaderProgram> ShaderProgram::shadow() {
    // Looked up again while its sources are missing: the package folder may be set later.
    static Ptr<ShaderProgram> program;
    if (!program || !program->found_) program = load("shadow.vsh", "shadow.fsh", DrawMode::Shadow);
    return program;
}

}  // namespace engine
