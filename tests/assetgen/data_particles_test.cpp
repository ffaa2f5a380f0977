// The generated particle files, shader sources and font: every effect the screens show loads
// with the engine's readers, has its emitter settings and a texture that decodes, and effects
// that the screens leave to remove themselves actually end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "data_package.h"
#include "engine/res/image.h"
#include "engine/res/plist.h"
#include "engine/ui/particle_system.h"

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

// Runs an effect in the engine's emitter for `seconds` at 60 steps a second.
void run(engine::ParticleSystem& p, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) p.update(1.0f / 60);
}

TEST_F(GeneratedEffects, EffectsRunInTheEngineAndStopWhenTheyShould) {
    for (const auto& c : kEffects) {
        SCOPED_TRACE(c.name);
        auto p = engine::ParticleSystem::create(c.name);
        ASSERT_TRUE(p);
        EXPECT_NE(p->texture(), nullptr);
        size_t peak = 0;
        for (int i = 0; i < 60; ++i) {
            run(*p, 1.0 / 60);
            peak = std::max(peak, p->particleCount());
        }
        EXPECT_GE(peak, c.ends ? 10u : 1u) << "hardly anything to see";
        const auto& cfg = p->config();
        if (c.ends) {
            run(*p, cfg.duration + cfg.life + cfg.lifeVariance);
            EXPECT_FALSE(p->isActive());
            EXPECT_EQ(p->particleCount(), 0u) << "would never be removed";
        } else {
            run(*p, 12);
            EXPECT_TRUE(p->isActive());
            EXPECT_GE(p->particleCount(), 1u);
        }
    }
}

double meanY(const engine::ParticleSystem& p) {
    double y = 0;
    for (const auto& q : p.particles()) y += q.position.y;
    return p.particles().empty() ? 0 : y / static_cast<double>(p.particles().size());
}

// They look like what they are named for: bubbles and motes rise, coins and diamonds fly up and
// fall back, the plate's sparkles open as a ring, the red dot pulses on the spot.
TEST_F(GeneratedEffects, EffectsMoveAsTheirNamesSay) {
    for (const char* rising : {"qipao.plist", "qipao1.plist", "qorlandating.plist"}) {
        auto p = engine::ParticleSystem::create(rising);
        run(*p, 3);
        EXPECT_GT(meanY(*p), 25.0) << rising;
    }
    for (const char* shower : {"jinbi.plist", "zuanshi.plist"}) {
        auto p = engine::ParticleSystem::create(shower);
        run(*p, 0.2);
        EXPECT_GT(meanY(*p), 20.0) << shower << " bursts upward";
        run(*p, 1.0);
        double vy = 0;
        for (const auto& q : p->particles()) vy += q.velocity.y;
        EXPECT_LT(vy, 0.0) << shower << " falls back";
    }
    {
        auto p = engine::ParticleSystem::create("panziyuan.plist");
        run(*p, 0.5);
        ASSERT_GE(p->particleCount(), 10u);
        double sum = 0, sq = 0;
        for (const auto& q : p->particles()) {
            const double r = q.position.length();
            sum += r;
            sq += r * r;
        }
        const double n = static_cast<double>(p->particleCount()), mean = sum / n;
        EXPECT_GT(mean, 40.0);
        EXPECT_LT(std::sqrt(sq / n - mean * mean), 0.25 * mean) << "not a ring";
    }
    {
        auto p = engine::ParticleSystem::create("hongdian.plist");
        run(*p, 3);
        ASSERT_GE(p->particleCount(), 1u);
        for (const auto& q : p->particles()) EXPECT_LT(q.position.length(), 1.0f);
        EXPECT_GT(p->config().finishSize, p->config().startSize) << "a pulse grows as it fades";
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
