/*
 * Reads emitter settings from a property list, then simulates the particles and draws them as one
 * triangle list. create() keeps parsed settings and gives each emitter its own copy; entering the
 * scene schedules update(). Each update emits first and then ages and moves the particles, new
 * ones included, so a particle has already taken one step when it is first drawn. draw() changes
 * no particle and only refills the two reused buffers.
 */
#include "engine/ui/particle_system.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <string>

#include "engine/io/random.h"
#include "engine/res/files.h"
#include "engine/res/texture_cache.h"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// OpenGL blend factor of additive emitters.
constexpr int kGlOne = 1;

// Uniform in [-1, 1] from the engine's random source.
float spread() { return static_cast<float>(random01() * 2.0 - 1.0); }

float num(const PlistValue& d, std::string_view key, float def) {
    const PlistValue* v = d.find(key);
    return v ? v->asFloat() : def;
}

// One default serves all four channels: 1 makes a missing colour opaque white, 0 makes a missing
// variance have no effect.
Color4F colorOf(const PlistValue& d, const std::string& prefix, float def) {
    return {num(d, prefix + "Red", def), num(d, prefix + "Green", def),
            num(d, prefix + "Blue", def), num(d, prefix + "Alpha", def)};
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Clamping first keeps the result within 0 to 255; 0.5 gives 127.5, which rounds to 128.
std::uint8_t byte(float unit) {
    return static_cast<std::uint8_t>(std::lround(clamp01(unit) * 255));
}

}  // namespace

ParticleSystem::ParticleSystem() { setAnchorPoint({0.5f, 0.5f}); }

ParticleSystem::Config ParticleSystem::configFrom(const PlistValue& d, std::string_view folder) {
    Config c;
    // Clamped before the conversion: a damaged file may hold any number, NaN included.
    const float maxParticles = num(d, "maxParticles", 0);
    // NaN fails the comparison and ends up as 0. A value of 250.7 becomes 250, and 25000 becomes
    // 10000.
    c.maxParticles =
        maxParticles >= 1
            ? static_cast<int>(std::min(maxParticles, static_cast<float>(kMaxParticles)))
            : 0;
    c.duration = num(d, "duration", kForever);
    c.emissionRate = num(d, "emissionRate", 0);
    c.angle = num(d, "angle", 90);
    c.angleVariance = num(d, "angleVariance", 0);
    c.speed = num(d, "speed", 0);
    c.speedVariance = num(d, "speedVariance", 0);
    c.gravity = {num(d, "gravityx", 0), num(d, "gravityy", 0)};
    c.radialAccel = num(d, "radialAcceleration", 0);
    c.radialAccelVariance = num(d, "radialAccelVariance", 0);
    c.tangentialAccel = num(d, "tangentialAcceleration", 0);
    c.tangentialAccelVariance = num(d, "tangentialAccelVariance", 0);
    c.life = num(d, "particleLifespan", 1);
    c.lifeVariance = num(d, "particleLifespanVariance", 0);
    c.startColor = colorOf(d, "startColor", 1);
    c.startColorVariance = colorOf(d, "startColorVariance", 0);
    c.finishColor = colorOf(d, "finishColor", 1);
    c.finishColorVariance = colorOf(d, "finishColorVariance", 0);
    c.startSize = num(d, "startParticleSize", 0);
    c.startSizeVariance = num(d, "startParticleSizeVariance", 0);
    c.finishSize = num(d, "finishParticleSize", -1);
    c.finishSizeVariance = num(d, "finishParticleSizeVariance", 0);
    c.startSpin = num(d, "rotationStart", 0);
    c.startSpinVariance = num(d, "rotationStartVariance", 0);
    c.endSpin = num(d, "rotationEnd", 0);
    c.endSpinVariance = num(d, "rotationEndVariance", 0);
    c.sourcePosition = {num(d, "sourcePositionx", 0), num(d, "sourcePositiony", 0)};
    c.sourcePositionVariance = {num(d, "sourcePositionVariancex", 0),
                                num(d, "sourcePositionVariancey", 0)};
    const int dst = static_cast<int>(num(d, "blendFuncDestination", 771));
    // Only the destination factor decides. A missing key takes the default above, which differs
    // from kGlOne, so the blend is Normal.
    c.blend = dst == kGlOne ? BlendMode::Additive : BlendMode::Normal;
    if (const PlistValue* t = d.find("textureFileName")) {
        const std::string name = t->asString();
        // Emitter files name their texture relative to their own folder or to the package.
        const std::string near = folder.empty() ? name : std::string(folder) + "/" + name;
        // With folder "fx" and name "spark.png", "fx/spark.png" is taken if it exists, otherwise
        // "spark.png". Without a folder both names are equal and the file lookup is skipped.
        c.textureFile = name.empty() || near == name || !Files::get().exists(near) ? name : near;
    }
    return c;
}

Ptr<ParticleSystem> ParticleSystem::createWithConfig(Config config) {
    auto p = make<ParticleSystem>();
    p->config_ = std::move(config);
    if (!p->config_.textureFile.empty())
        p->texture_ = TextureCache::get().load(p->config_.textureFile);
    return p;
}

Ptr<ParticleSystem> ParticleSystem::createWithDictionary(const PlistValue& dict,
                                                         std::string_view folder) {
    return createWithConfig(configFrom(dict, folder));
}

Ptr<ParticleSystem> ParticleSystem::create(std::string_view plistFile) {
    // Every hit bursts: each file is read and parsed once per package (null: missing or broken).
    static std::map<std::string, std::optional<Config>, std::less<>> parsed;
    const Files& files = Files::get();
    // Both directories belong to the key because the same relative name can mean another file once
    // either changes. The line breaks keep the parts from running together.
    std::string key = files.packageDir().string() + '\n' + files.writableDir().string() + '\n';
    key += plistFile;
    auto it = parsed.find(key);
    if (it == parsed.end()) {
        // Stays empty when loading fails and is stored all the same, so a broken file is not read
        // again on each call.
        std::optional<Config> config;
        if (const auto doc = loadPlist(plistFile); doc && doc->isDict()) {
            // "fx/hit.plist" gives the folder "fx"; a name without a slash gives an empty one.
            const auto slash = plistFile.rfind('/');
            config = configFrom(*doc, slash == std::string_view::npos ? std::string_view{}
                                                                      : plistFile.substr(0, slash));
        }
        it = parsed.emplace(std::move(key), std::move(config)).first;
    }
    if (!it->second) {
        // Callers get a real node rather than null. Being inactive and without particles, it
        // leaves its parent on the first update if auto-removal is on. Even after resetSystem() it
        // emits nothing, since the default maxParticles of 0 makes the rate 0.
        auto empty = make<ParticleSystem>();
        empty->active_ = false;
        return empty;
    }
    return createWithConfig(*it->second);
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    // particles_ is left alone here, so update() keeps moving those still alive.
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

float ParticleSystem::emissionRate() const {
    if (config_.emissionRate > 0) return config_.emissionRate;
    // Emits one full set of particles per lifetime, which holds the count near the maximum: 100
    // particles living 2 seconds give 50 per second. A life of zero gives rate 0, meaning no
    // emission, and avoids the division.
    return config_.life > 0 ? static_cast<float>(config_.maxParticles) / config_.life : 0;
}

// Adds one particle with each setting varied by its own random draw. The cap is not checked here;
// update() does that before calling.
void ParticleSystem::emit() {
    const Config& c = config_;
    Particle p;
    // A life of 1 with variance 0.25 falls between 0.75 and 1.25. A variance larger than the life
    // could go below zero, hence the floor.
    p.life = std::max(0.0f, c.life + c.lifeVariance * spread());
    p.position = {c.sourcePosition.x + c.sourcePositionVariance.x * spread(),
                  c.sourcePosition.y + c.sourcePositionVariance.y * spread()};
    // Remembered so that draw() can undo the emitter's later movement for free particles.
    p.origin = position();
    auto vary = [](const Color4F& base, const Color4F& var) {
        return Color4F{clamp01(base.r + var.r * spread()), clamp01(base.g + var.g * spread()),
                       clamp01(base.b + var.b * spread()), clamp01(base.a + var.a * spread())};
    };
    const Color4F start = vary(c.startColor, c.startColorVariance);
    const Color4F end = vary(c.finishColor, c.finishColorVariance);
    p.color = start;
    // Turns a total change into a change per second, so that the end values are reached just as
    // life runs out: size 10 to 30 over 2 seconds grows by 10 per second. A life of zero gets 0
    // instead of a division by zero.
    const float inv = p.life > 0 ? 1.0f / p.life : 0;
    p.colorDelta = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                    (end.a - start.a) * inv};
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    // A negative finish size means the particle keeps the size it drew at the start, so its delta
    // is 0.
    const float endSize =
        c.finishSize < 0 ? p.size : std::max(0.0f, c.finishSize + c.finishSizeVariance * spread());
    p.sizeDelta = (endSize - p.size) * inv;
    p.rotation = c.startSpin + c.startSpinVariance * spread();
    p.rotationDelta = (c.endSpin + c.endSpinVariance * spread() - p.rotation) * inv;
    const float a = (c.angle + c.angleVariance * spread()) * kDegToRad;
    const float speed = c.speed + c.speedVariance * spread();
    p.velocity = Vec2{std::cos(a), std::sin(a)} * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVariance * spread();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * spread();
    particles_.push_back(p);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    const auto cap = static_cast<std::size_t>(config_.maxParticles);
    if (active_) {
        const float rate = emissionRate();
        if (rate > 0) {
            const float every = 1.0f / rate;
            // No time is owed while the emitter is full; otherwise a long full spell would end in
            // a burst as soon as places came free.
            if (particles_.size() < cap) emitCounter_ += dt;
            // The remainder carries over to the next update. At 50 per second (every = 0.02) a
            // step of 0.05 emits two particles and leaves about 0.01.
            while (particles_.size() < cap && emitCounter_ > every) {
                emit();
                emitCounter_ -= every;
            }
        }
        elapsed_ += dt;
        // A negative duration never ends. The check comes after emission, so the step that passes
        // the end still emits its share.
        if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // Order does not matter: swap the last one in.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        const float len = p.position.length();
        // Positions are relative to the emitter, so this points away from it. A particle exactly
        // at the centre has no direction and feels only gravity.
        const Vec2 radial = len > 0 ? p.position / len : Vec2{};
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential{-radial.y, radial.x};
        // Velocity changes before position, so this step's acceleration already counts in this
        // step's move.
        p.velocity +=
            (radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity) * dt;
        p.position += p.velocity * dt;
        p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                   p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt};
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.rotation += p.rotationDelta * dt;
        ++i;
    }
    if (!active_ && particles_.empty() && autoRemove_ && parent()) {
        // removeFromParent() may release the last reference to this emitter, so the flag is
        // cleared before it and no member is touched after it.
        autoRemove_ = false;
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const Affine& world, DrawColor displayed) {
    if (particles_.empty()) return;
    vertices_.clear();
    indices_.clear();
    const Vec2 here = position();
    const float tint[3] = {displayed.color.r / 255.0f, displayed.color.g / 255.0f,
                           displayed.color.b / 255.0f};
    for (const Particle& p : particles_) {
        Vec2 centre = p.position;
        // Free particles stay put in the parent's space while the emitter moves.
        if (positionType_ == PositionType::Free) centre += p.origin - here;
        const float h = p.size / 2;
        const float r = p.rotation * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        auto corner = [&](float x, float y) {
            // Turns clockwise for positive angles: at 90 degrees a corner offset of (1, 0) becomes
            // (0, -1).
            return world.apply({centre.x + x * cs + y * sn, centre.y - x * sn + y * cs});
        };
        // The tint is already scaled to 0..1 and the opacity is divided by 255 here, since byte()
        // expects unit values.
        const Color4B col{byte(p.color.r * tint[0]), byte(p.color.g * tint[1]),
                          byte(p.color.b * tint[2]), byte(p.color.a * displayed.opacity / 255.0f)};
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back({corner(-h, -h), {0, 1}, col});
        vertices_.push_back({corner(h, -h), {1, 1}, col});
        vertices_.push_back({corner(h, h), {1, 0}, col});
        vertices_.push_back({corner(-h, h), {0, 0}, col});
        // Two triangles share the diagonal from corner 0 to corner 2. For the second particle base
        // is 4, giving 4, 5, 6 and 4, 6, 7.
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    }
    renderer.drawTriangles(texture_.get(), config_.blend, vertices_, indices_);
}

}  // namespace engine
