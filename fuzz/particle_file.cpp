// Particle files: any emitter description gives an emitter that runs and draws for a second of
// game time within its particle limit.
#include "engine/backend/null_renderer.h"
#include "engine/res/plist.h"
#include "engine/ui/particle_system.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    const auto value = engine::parsePlist(fuzz::text(data, size));
    if (!value) return 0;
    auto emitter = engine::ParticleSystem::createWithDictionary(*value);
    FUZZ_CHECK(emitter);
    emitter->setTexture(engine::make<engine::Texture>(
        "particle.png", engine::Image{2, 2, std::vector<std::uint8_t>(16, 255)}));
    engine::NullRenderer renderer;
    for (int frame = 0; frame < 60; ++frame) {
        emitter->update(1.0f / 60);
        FUZZ_CHECK(emitter->particleCount() <=
                   static_cast<std::size_t>(emitter->config().maxParticles));
        if (frame % 20 == 0) emitter->draw(renderer, engine::Affine(), engine::DrawColor());
    }
    return 0;
}
