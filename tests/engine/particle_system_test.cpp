/*
 * Runs particle emitters in a test scene and checks counts, motion, colour and drawing against
 * values worked out by hand. Most tests turn the in-memory dictionary from emitterDict() into a
 * config, adjust it, clear the texture name so that no picture is needed, and add the emitter to
 * the scene. ticks() then advances time, by 1/60 s a step unless a step length is given. The
 * remaining tests load effect files through the shared Files object, whose package folder decides
 * which file a name means.
 */
#include "engine/ui/particle_system.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/backend/null_renderer.h"
#include "engine/io/log.h"
#include "engine/res/files.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// The numbers make for easy sums: ten particles living 2 s mean 5 births per second, and a speed
// of 100 at 90 degrees is straight up against a gravity of -50. There are no variance keys, so the
// particles behave alike.
PlistValue emitterDict() {
    PlistValue::Dict d;
    auto real = [&](const char* k, double v) { d[k] = PlistValue::real(v); };
    d["maxParticles"] = PlistValue::integer(10);
    real("duration", 1);
    real("angle", 90);
    real("speed", 100);
    real("gravityx", 0);
    real("gravityy", -50);
    real("particleLifespan", 2);
    real("startColorRed", 1);
    real("startColorGreen", 0.5);
    real("startColorBlue", 0);
    real("startColorAlpha", 1);
    real("finishColorRed", 0);
    real("finishColorGreen", 0.5);
    real("finishColorBlue", 1);
    real("finishColorAlpha", 0);
    real("startParticleSize", 20);
    real("finishParticleSize", 4);
    real("emitterType", 0);
    // The config test expects this source and destination pair to come out as BlendMode::Additive.
    d["blendFuncSource"] = PlistValue::integer(770);
    d["blendFuncDestination"] = PlistValue::integer(1);
    d["textureFileName"] = PlistValue::string("spark.png");
    return PlistValue::dict(std::move(d));
}

class ParticleTest : public EngineTest {};

TEST_F(ParticleTest, ReadsTheUsualEmitterKeys) {
    const auto c = ParticleSystem::configFrom(emitterDict());
    EXPECT_EQ(c.maxParticles, 10);
    EXPECT_EQ(c.gravity, Vec2(0, -50));
    EXPECT_EQ(c.life, 2);
    EXPECT_EQ(c.startColor, (Color4F{1, 0.5f, 0, 1}));
    EXPECT_EQ(c.finishColor, (Color4F{0, 0.5f, 1, 0}));
    EXPECT_EQ(c.finishSize, 4);
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_EQ(c.textureFile, "spark.png");
}

TEST_F(ParticleTest, LoadsAPackageEffectWithItsTexture) {
    const char* pkg = std::getenv("REEFSHOT_PACKAGE");
    if (!pkg) GTEST_SKIP() << "REEFSHOT_PACKAGE not set";
    Files::get().setPackageDir(pkg);
    // Counted after the package folder is set, so a rise can only come from the effect or its
    // texture not being found.
    const int missing = missingResourceCount();
    auto p = ParticleSystem::create("qipao.plist");
    EXPECT_EQ(missingResourceCount(), missing);
    EXPECT_GT(p->config().maxParticles, 0);
    EXPECT_NE(p->texture(), nullptr);
    scene->addChild(p);
    ticks(120);
    EXPECT_GT(p->particleCount(), 0u);
}

TEST_F(ParticleTest, EmitsAtMaxOverLifeUpToTheCapAndStopsAfterItsDuration) {
    auto c = ParticleSystem::configFrom(emitterDict());
    c.textureFile.clear();
    auto p = ParticleSystem::createWithConfig(c);
    scene->addChild(p);
    ticks(30);  // 0.5 s at 5 per second
    // 2.5 births are due after 0.5 s, and only whole particles appear.
    EXPECT_EQ(p->particleCount(), 2u);
    ticks(31);
    EXPECT_FALSE(p->isActive());
    // 61 ticks are just past the 1 s duration. Five were born in that second, and none has reached
    // its 2 s of life.
    EXPECT_EQ(p->particleCount(), 5u);
    // Each lives 2 s: all gone by 3 s.
    ticks(120);
    EXPECT_EQ(p->particleCount(), 0u);

    c.duration = ParticleSystem::kForever;
    // Three particles over 2 s of life mean 1.5 births per second, which just keeps the emitter at
    // its cap.
    c.maxParticles = 3;
    auto forever = ParticleSystem::createWithConfig(c);
    scene->addChild(forever);
    std::size_t most = 0;
    for (int i = 0; i < 600; ++i) {
        ticks(1);
        most = std::max(most, forever->particleCount());
    }
    EXPECT_TRUE(forever->isActive());
    // Reaching exactly 3 over ten seconds shows both that the cap is met and that it is never
    // passed.
    EXPECT_EQ(most, 3u);
    // Two is allowed because one particle may have died just before the next is due.
    EXPECT_GE(forever->particleCount(), 2u);
}

TEST_F(ParticleTest, ParticlesMoveUnderGravityAndBlendTowardsTheirFinish) {
    auto c = ParticleSystem::configFrom(emitterDict());
    c.textureFile.clear();
    c.emissionRate = 1000;  // one in the first frame
    // With room for one particle that outlives the flight, no other can be born, so particles()[0]
    // stays the same one throughout.
    c.maxParticles = 1;
    auto p = ParticleSystem::createWithConfig(c);
    scene->addChild(p);
    ticks(1, 0.01f);
    ASSERT_EQ(p->particleCount(), 1u);
    ticks(100, 0.01f);  // one second of flight
    const auto& q = p->particles()[0];
    EXPECT_NEAR(q.position.x, 0, 1e-3);
    // Euler steps of v' = -50 from v = 100: about 100 - 25 up.
    EXPECT_NEAR(q.position.y, 75, 1.0);
    // One second is half of the 2 s life, so each value is midway: red from 1 to 0 and alpha from
    // 1 to 0 give 0.5, and size from 20 to 4 gives 12.
    EXPECT_NEAR(q.color.r, 0.5f, 0.01f);
    EXPECT_NEAR(q.color.a, 0.5f, 0.01f);
    EXPECT_NEAR(q.size, 12, 0.1f);
}

TEST_F(ParticleTest, AutoRemoveTakesAFinishedEmitterOffItsParent) {
    auto c = ParticleSystem::configFrom(emitterDict());
    c.textureFile.clear();
    c.life = 0.2f;
    c.duration = 0.1f;
    auto p = ParticleSystem::createWithConfig(c);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    // The test gives up its own hold, so nothing here keeps the emitter alive once the scene lets
    // go of it.
    p = nullptr;
    // The last particle is born by 0.1 s and dead by about 0.3 s, well within this one second.
    ticks(60);
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(ParticleTest, DrawsOneQuadPerParticleInASingleSubmission) {
    auto c = ParticleSystem::configFrom(emitterDict());
    c.textureFile.clear();
    auto p = ParticleSystem::createWithConfig(c);
    scene->addChild(p);
    ticks(60);
    NullRenderer r;
    r.beginFrame({});
    scene->visit(r, Affine::identity(), DrawColor{});
    r.endFrame();
    // A quad is two triangles, so five particles would count as ten.
    EXPECT_EQ(r.triangleCount(), static_cast<int>(2 * p->particleCount()));
    EXPECT_EQ(r.batchCount(), 1);
}

// Effects are parsed once, but a file of the same name in another package is its own effect.
TEST_F(ParticleTest, EachPackageGivesItsOwnEffectOfAName) {
    const auto root = std::filesystem::temp_directory_path() / "reef_particle_packages";
    // The folder name is fixed, so leftovers of an interrupted run have to go first.
    std::filesystem::remove_all(root);
    Files& files = Files::get();
    const auto oldPackage = files.packageDir();
    std::vector<int> seen;
    // 7 comes round again so that going back to the first package must give its effect, not the
    // last one parsed.
    for (int particles : {7, 11, 7}) {
        const auto dir = root / std::to_string(particles);
        std::filesystem::create_directories(dir);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before create() reads it.
        std::ofstream(dir / "burst.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>maxParticles</key><integer>"
            << particles << "</integer><key>duration</key><real>1</real></dict></plist>\n";
        files.setPackageDir(dir);
        auto first = ParticleSystem::create("burst.plist");
        auto second = ParticleSystem::create("burst.plist");
        // Two requests give two separate emitters, even though they come from the same effect.
        EXPECT_NE(first, second);
        EXPECT_EQ(first->config().maxParticles, second->config().maxParticles);
        seen.push_back(first->config().maxParticles);
    }
    // Files is shared by the whole process, so the old folder is put back before this one is
    // deleted.
    files.setPackageDir(oldPackage);
    std::filesystem::remove_all(root);
    EXPECT_EQ(seen, (std::vector<int>{7, 11, 7}));
}

TEST_F(ParticleTest, AMissingFileGivesAnIdleEmitterAndIsLogged) {
    setLogQuiet(true);
    const int before = missingResourceCount();
    auto p = ParticleSystem::create("particles/none.plist");
    setLogQuiet(false);
    // A missing file still gives a usable node, so callers can add it to a scene without a null
    // check.
    ASSERT_TRUE(p);
    EXPECT_GT(missingResourceCount(), before);
    scene->addChild(p);
    ticks(60);
    EXPECT_EQ(p->particleCount(), 0u);
}

}  // namespace
