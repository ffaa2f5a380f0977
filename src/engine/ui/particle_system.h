#pragma once
// A particle emitter in gravity mode, configured from a property list with the usual emitter keys
// (maxParticles, duration, angle, speed, gravity, life, start/finish colour and size, source
// position variance, blend functions, textureFileName). Particles are textured quads centred on
// their position, drawn through the renderer in one submission.
//
// By default particles are "free": once emitted they stay where they are in the parent's space
// when the emitter moves. A duration of -1 emits for ever.

#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/renderer.h"
#include "engine/core/node.h"
#include "engine/res/plist.h"
#include "engine/res/texture.h"

namespace engine {

class ParticleSystem : public Node {
  public:
    enum class PositionType { Free, Grouped };
    static constexpr float kForever = -1;
    // Far above any emitter of the package: a damaged file cannot ask for millions of particles.
    static constexpr int kMaxParticles = 10000;

    struct Config {
        int maxParticles = 0;
        float duration = kForever;
        float emissionRate = 0;               // per second; 0: maxParticles / life
        float angle = 90, angleVariance = 0;  // degrees, counter-clockwise from +x
        float speed = 0, speedVariance = 0;
        Vec2 gravity;
        float radialAccel = 0, radialAccelVariance = 0;
        float tangentialAccel = 0, tangentialAccelVariance = 0;
        float life = 1, lifeVariance = 0;
        Color4F startColor, startColorVariance{0, 0, 0, 0};
        Color4F finishColor, finishColorVariance{0, 0, 0, 0};
        float startSize = 0, startSizeVariance = 0;
        float finishSize = -1, finishSizeVariance = 0;  // -1: same as the start size
        float startSpin = 0, startSpinVariance = 0;     // rotation, degrees clockwise
        float endSpin = 0, endSpinVariance = 0;
        Vec2 sourcePosition, sourcePositionVariance;
        BlendMode blend = BlendMode::Normal;
        std::string textureFile;  // package name (the file's folder tried first)
    };

    // From a property list file. A missing or broken file gives an emitter that emits nothing
    // (the loader has logged it).
    static Ptr<ParticleSystem> create(std::string_view plistFile);
    // From an already parsed dictionary; `folder` is where textureFileName is looked up first.
    static Ptr<ParticleSystem> createWithDictionary(const PlistValue& dict,
                                                    std::string_view folder = "");
    static Ptr<ParticleSystem> createWithConfig(Config config);
    static Config configFrom(const PlistValue& dict, std::string_view folder = "");

    ParticleSystem();

    const Config& config() const { return config_; }
    Config& mutableConfig() { return config_; }
    void setTexture(Ptr<Texture> texture) { texture_ = std::move(texture); }
    const Texture* texture() const { return texture_.get(); }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType positionType() const { return positionType_; }
    // Remove the emitter from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    void setDuration(float seconds) { config_.duration = seconds; }

    // Restarts emission from time 0 (existing particles are dropped).
    void resetSystem();
    // Stops emitting; living particles run out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    std::size_t particleCount() const { return particles_.size(); }

    struct Particle {
        Vec2 position;  // relative to the emitter origin at emission
        Vec2 origin;    // emitter position (parent space) at emission, for free particles
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        Color4F color, colorDelta;  // per second
        float size = 0, sizeDelta = 0;
        float rotation = 0, rotationDelta = 0;
        float life = 0;  // seconds left
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& world, DrawColor displayed) override;

  private:
    void emit();
    float emissionRate() const;

    Config config_;
    Ptr<Texture> texture_;
    PositionType positionType_ = PositionType::Free;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0;             // since the (re)start
    float emitCounter_ = 0;         // time owed to emission
    std::vector<Vertex> vertices_;  // reused per draw
    std::vector<int> indices_;
};

}  // namespace engine
