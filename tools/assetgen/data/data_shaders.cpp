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

// A font file copied into the package as it is.
void copy_font(Package& pkg, const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) throw GenerationError(to + ": cannot read " + from);
    if (bytes.size() < 1024) throw GenerationError(to + ": " + from + " is missing or empty");
    pkg.write(to, bytes);
    pkg.note(to, "font", to);
}

// DejaVu Sans stands in for the system font the game asks for as "Arail"; WenQuanYi Micro Hei
// draws what it lacks, Chinese above all. The whole Chinese font goes in, not a subset of our
// own sentences: announcements from the server may use any character.
ASSETGEN_STEP(data_font) {
    copy_font(pkg, REEFSHOT_FONT_FILE, "fonts/Arail.ttf");
    copy_font(pkg, REEFSHOT_CJK_FONT_FILE, "fonts/fallback.ttc");
}

}  // namespace assetgen::data
