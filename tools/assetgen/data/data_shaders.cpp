// The shadow program sources and the system font. The renderer draws shadows itself; the
// sources ship because the game loads them by name before it draws a shadow.
#include <fstream>
#include <iterator>
#include <string>

#include "package/package.h"

namespace assetgen::data {
namespace {

// The sprite's picture, drawn as a dark, half-transparent silhouette.
constexpr const char* kVertex = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

uniform mat4 CC_MVPMatrix;

varying vec2 v_texCoord;
varying vec4 v_color;

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

constexpr const char* kFragment = R"(#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
varying vec4 v_color;

uniform sampler2D CC_Texture0;

// Shadow darkness and opacity.
const vec3 shadowColour = vec3(0.0, 0.05, 0.12);
const float shadowAlpha = 0.45;

void main()
{
    float a = texture2D(CC_Texture0, v_texCoord).a * v_color.a * shadowAlpha;
    gl_FragColor = vec4(shadowColour * a, a);
}
)";

}  // namespace

ASSETGEN_STEP(data_shaders) {
    pkg.write("shadow.vsh", kVertex);
    pkg.note("shadow.vsh", "shader", "shadow.vsh");
    pkg.write("shadow.fsh", kFragment);
    pkg.note("shadow.fsh", "shader", "shadow.fsh");
}

// DejaVu Sans stands in for the system font the game asks for as "Arail".
ASSETGEN_STEP(data_font) {
    std::ifstream in(REEFSHOT_FONT_FILE, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof())
        throw GenerationError("fonts/Arail.ttf: cannot read " REEFSHOT_FONT_FILE);
    if (bytes.size() < 1024)
        throw GenerationError("fonts/Arail.ttf: " REEFSHOT_FONT_FILE " is missing or empty");
    pkg.write("fonts/Arail.ttf", bytes);
    pkg.note("fonts/Arail.ttf", "font", "fonts/Arail.ttf");
}

}  // namespace assetgen::data
