// The generated particle files, shader sources and font: every effect the screens show loads
// with the engine's readers, has its emitter settings and a texture that decodes, and effects
// that the screens leave to remove themselves actually end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data_package.h"
#include "engine/res/image.h"
#include "engine/res/plist.h"

namespace reef::test {
namespace {

struct EffectCase {
    const char* name;
    bool ends;  // shown "removed when finished": must have a finite duration
};

// Every particle file a screen of the game shows.
constexpr EffectCase kEffects[] = {
    {"qipao.plist", false},         // title and hall: rising bubbles
    {"qorlandating.plist", false},  // title and hall: light motes
    {"qipao1.plist", true},         // hall: a puff of bubbles every 20 s
    {"hongdian.plist", false},      // hall: red dot on a button
    {"bossdie.plist", true},        // rewards and big catches
    {"bossdie0.plist", true},       // twin payout
    {"bossdie2.plist", true},       // four-way payout
    {"baozha.plist", true},         // big fish or triple plate explodes
    {"panziyuan.plist", true},      // pair plate caught
    {"jinbi.plist", true},          // coins bought or redeemed
    {"zuanshi.plist", true},        // diamonds bought or redeemed
    {"zidan1.plist", true},         // bullet hits by cannon family
    {"zidan2.plist", true},        {"zidan3.plist", true}, {"zidan4.plist", true},
    {"zidan5.plist", true},        {"zidan7.plist", true},  // homing bullet hit
    {"zm_huang.plist", false},                              // shop card sparkle
    {"zm_huang1.plist", false},                             // diamond card sparkle
    {"zm_huang2.plist", true},                              // panel title sparkle
    {"mf_xing.plist", false},                               // free gold page: stars
    {"mf_yun.plist", false},                                // free gold page: clouds
};

const char* const kEmitterKeys[] = {"maxParticles",
                                    "duration",
                                    "angle",
                                    "angleVariance",
                                    "speed",
                                    "speedVariance",
                                    "gravityx",
                                    "gravityy",
                                    "particleLifespan",
                                    "particleLifespanVariance",
                                    "startColorRed",
                                    "startColorGreen",
                                    "startColorBlue",
                                    "startColorAlpha",
                                    "startColorVarianceAlpha",
                                    "finishColorRed",
                                    "finishColorGreen",
                                    "finishColorBlue",
                                    "finishColorAlpha",
                                    "startParticleSize",
                                    "startParticleSizeVariance",
                                    "finishParticleSize",
                                    "finishParticleSizeVariance",
                                    "sourcePositionVariancex",
                                    "sourcePositionVariancey",
                                    "emitterType",
                                    "blendFuncSource",
                                    "blendFuncDestination",
                                    "textureFileName"};

class GeneratedEffects : public PackageTest {};

TEST_F(GeneratedEffects, EveryEffectLoadsWithItsSettingsAndATextureThatDecodes) {
    for (const auto& c : kEffects) {
        SCOPED_TRACE(c.name);
        const auto fx = engine::loadPlist(c.name);
        ASSERT_TRUE(fx.has_value());
        for (const char* key : kEmitterKeys) EXPECT_NE(fx->find(key), nullptr) << key;
        EXPECT_EQ(fx->find("emitterType")->asInt(), 0);
        EXPECT_GT(fx->find("maxParticles")->asInt(), 0);
        EXPECT_GT(fx->find("particleLifespan")->asFloat(), 0.0f);
        const float duration = fx->find("duration")->asFloat();
        if (c.ends) {
            EXPECT_GT(duration, 0.0f) << "a self-removing effect must end";
            EXPECT_LE(duration, 3.0f);
            // Released over its duration at the rate the capacity allows.
            ASSERT_NE(fx->find("emissionRate"), nullptr);
            const float rate = std::min(
                fx->find("emissionRate")->asFloat(),
                fx->find("maxParticles")->asFloat() / fx->find("particleLifespan")->asFloat());
            EXPECT_GE(rate * duration, 12.0f) << "a burst of a handful of particles";
        } else {
            EXPECT_EQ(duration, -1.0f) << "a standing effect runs until removed";
        }
        // Some particle is visible at its start.
        EXPECT_GT(fx->find("startColorAlpha")->asFloat(), 0.1f);
        EXPECT_GT(fx->find("startParticleSize")->asFloat(), 2.0f);
        const auto texture = engine::loadImage(fx->find("textureFileName")->asString());
        ASSERT_TRUE(texture.has_value()) << fx->find("textureFileName")->asString();
    }
}

TEST_F(GeneratedEffects, ShaderSourcesAndTheSystemFontShip) {
    const auto vsh = readFile(packageDir() / "shadow.vsh");
    const auto fsh = readFile(packageDir() / "shadow.fsh");
    EXPECT_NE(vsh.find("gl_Position"), std::string::npos);
    EXPECT_NE(fsh.find("gl_FragColor"), std::string::npos);
    const auto font = readFile(packageDir() / "fonts/Arail.ttf");
    ASSERT_GT(font.size(), 4u);
    EXPECT_EQ(font.substr(0, 4), std::string("\0\1\0\0", 4)) << "a TrueType file";
}

}  // namespace
}  // namespace reef::test
