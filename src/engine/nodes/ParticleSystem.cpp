// Particle simulation on the virtual clock and its drawing as coloured squares.
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/TextureCache.h"
#include "engine/services/PlistReader.h"

namespace zen {
namespace {

// Simulates short-lived particles and draws them as squares. A property-list dictionary becomes a
// configuration, which sets the emission rate, the particle limit and the ranges that each new
// particle's values are drawn from. Each update first ages and moves the live particles, then
// emits new ones, then checks whether the system has finished, so a new particle is first drawn at
// its starting position and with its full life. Drawing derives colour and size from the share of
// life already spent. Stopping ends emission only, and the system counts as finished once the last
// particle has died.
float number(const ValueMap& map, const char* key, float fallback) {
    auto found = map.find(key);
    return found == map.end() || found->second.isNull() ? fallback : found->second.asFloat();
}

// Each channel falls back on its own, so a dictionary with only the "Red" key of a prefix changes
// red and keeps the other three fallback values.
Color4F colour(const ValueMap& map, const char* prefix, const Color4F& fallback) {
    std::string p(prefix);
    return Color4F(number(map, (p + "Red").c_str(), fallback.r),
                   number(map, (p + "Green").c_str(), fallback.g),
                   number(map, (p + "Blue").c_str(), fallback.b),
                   number(map, (p + "Alpha").c_str(), fallback.a));
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

uint32_t nextSeed() {
    static uint32_t serial = 0;
    // Unsigned arithmetic wraps, and an odd factor maps different serials to different products,
    // so systems created one after another get different seeds. The sequence repeats from run to
    // run if systems are created in the same order.
    return 0x9E3779B9u * ++serial;
}

}  // namespace

ParticleConfig ParticleConfig::fromValueMap(const ValueMap& map) {
    ParticleConfig c;
    c.maxParticles = std::max(0, int(number(map, "maxParticles", 0)));
    c.duration = number(map, "duration", -1);
    c.life = std::max(0.0f, number(map, "life", 1));
    c.lifeVariance = number(map, "lifeVariance", 0);
    // The default rate keeps the system about full: 100 particles living 2 seconds need 50 per
    // second. Life must be read first, and a life of zero gives a rate of zero instead of a
    // division by zero.
    float fullRate = c.life > 0 ? c.maxParticles / c.life : 0;
    c.emissionRate = std::max(0.0f, number(map, "emissionRate", fullRate));
    c.speed = number(map, "speed", 0);
    c.speedVariance = number(map, "speedVariance", 0);
    c.angle = number(map, "angle", 90);
    c.angleVariance = number(map, "angleVariance", 0);
    c.gravity = Vec2(number(map, "gravityX", 0), number(map, "gravityY", 0));
    c.positionVariance =
        Vec2(number(map, "positionVarianceX", 0), number(map, "positionVarianceY", 0));
    c.startSize = std::max(0.0f, number(map, "startSize", 8));
    c.startSizeVariance = number(map, "startSizeVariance", 0);
    // Start size and start colour are read before their end values because they serve as the
    // defaults: a particle with no end values keeps its size and colour.
    c.endSize = std::max(0.0f, number(map, "endSize", c.startSize));
    c.startColor = colour(map, "startColor", Color4F(1, 1, 1, 1));
    c.endColor = colour(map, "endColor", c.startColor);
    if (auto t = map.find("textureFileName"); t != map.end()) c.textureFileName = t->second.asString();
    if (auto b = map.find("blendAdditive"); b != map.end()) c.blendAdditive = b->second.asBool();
    return c;
}

ParticleSystem::ParticleSystem() : random_(nextSeed()) { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createWithDictionary(PlistReader::readFile(plistFile));
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dictionary) {
    return createWithConfig(ParticleConfig::fromValueMap(dictionary));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    ParticleSystem* system = createNode<ParticleSystem>();
    if (system) system->applyConfig(config);
    return system;
}

void ParticleSystem::applyConfig(const ParticleConfig& config) {
    config_ = config;
    texture_ = config_.textureFileName.empty()
                   ? nullptr
                   : TextureCache::getInstance()->addImage(config_.textureFileName);
    // Reserve a modest block only: a file asking for a huge maximum must not allocate it up front.
    particles_.reserve(size_t(std::min(config_.maxParticles, 1024)));
    // A description that can emit nothing is finished from the start.
    active_ = config_.maxParticles > 0 && config_.emissionRate > 0;
}

void ParticleSystem::setTotalParticles(int count) {
    config_.maxParticles = std::max(0, count);
    // Cuts from the back of the vector, which is not ordered by age because update moves the last
    // particle into freed places.
    if (particles_.size() > size_t(config_.maxParticles)) particles_.resize(size_t(config_.maxParticles));
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// The random generator is not reseeded, so a restart continues its sequence; call setSeed as well
// to repeat the same pattern.
void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = config_.maxParticles > 0 && config_.emissionRate > 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

float ParticleSystem::vary(float base, float variance) {
    // Returns without using up a random number, so turning a variance on or off shifts every later
    // draw made from the same seed.
    if (variance == 0) return base;
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    return base + variance * spread(random_);
}

void ParticleSystem::emit(int count) {
    // The count limits attempts, not successes: a particle dropped for having no life is not
    // replaced in this call.
    for (int i = 0; i < count && particles_.size() < size_t(config_.maxParticles); ++i) {
        Particle p;
        p.position = Vec2(vary(0, config_.positionVariance.x), vary(0, config_.positionVariance.y));
        float angle = degToRad(vary(config_.angle, config_.angleVariance));
        float speed = vary(config_.speed, config_.speedVariance);
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.totalLife = std::max(0.0f, vary(config_.life, config_.lifeVariance));
        p.life = p.totalLife;
        p.startSize = std::max(0.0f, vary(config_.startSize, config_.startSizeVariance));
        p.endSize = config_.endSize;
        // Keeps totalLife above zero for every stored particle, which draw relies on when it
        // divides by it.
        if (p.totalLife > 0) particles_.push_back(p);
    }
}

void ParticleSystem::update(float dt) {
    // Also keeps the upper bound of the clamp below from falling under its lower bound of zero,
    // which std::clamp does not allow.
    if (dt < 0) dt = 0;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // Fills the gap with the last particle, so removal takes constant time. The index
            // stays put because the particle moved here has not been stepped yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so gravity already affects the movement of this same
        // step.
        p.velocity += config_.gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (active_) {
        // Only the part of the step inside the duration emits.
        float emitTime = dt;
        // With a duration of 1, 0.9 elapsed and a step of 0.25, only about 0.1 seconds emit.
        if (config_.duration >= 0) emitTime = std::clamp(config_.duration - elapsed_, 0.0f, dt);
        elapsed_ += dt;
        emitCounter_ += config_.emissionRate * emitTime;
        // Fractions carry over: at 50 per second, steps of 0.016 add 0.8 each, so the first emits
        // none and the second reaches 1.6, emits one and keeps 0.6. The small tolerance lets a sum
        // that rounding left just under a whole number count as whole.
        int due = int(emitCounter_ + 1e-4f);
        if (due > 0) {
            emit(due);
            // The full amount is deducted even when the particle limit blocked some, so no backlog
            // bursts out later. The floor at zero absorbs the tolerance above.
            emitCounter_ = std::max(0.0f, emitCounter_ - float(due));
        }
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }
    if (autoRemove_ && isFinished() && getParent()) {
        // Kept alive to the end of the frame: the scheduler is still inside this call. The pool
        // takes a hold of its own and lets go when it drains.
        autorelease();
        removeFromParent();
    }
}

void ParticleSystem::draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) {
    if (particles_.empty()) return;
    vertices_.clear();
    vertices_.reserve(particles_.size() * 6);
    const float opacity = state.opacity / 255.0f;
    const Color3B tint = state.color;
    // Transformed as vectors, without the translation, so the squares turn and scale with the
    // node.
    const Vec2 axisX = world.applyToVector(Vec2(1, 0)), axisY = world.applyToVector(Vec2(0, 1));
    // Particles sit in node space around the anchor point, the emitter's position.
    const Vec2 origin = getAnchorPointInPoints();
    for (const Particle& p : particles_) {
        // Runs from 0 at birth towards 1 at death.
        float t = 1 - p.life / p.totalLife;
        // Tint channels are already 0..255, so the product needs no further scaling: a channel
        // halfway from 1 to 0 under a tint of 200 gives 100. Alpha has no such factor and is
        // multiplied by 255 itself.
        Color4B c(toByte(lerp(config_.startColor.r, config_.endColor.r, t) * tint.r),
                  toByte(lerp(config_.startColor.g, config_.endColor.g, t) * tint.g),
                  toByte(lerp(config_.startColor.b, config_.endColor.b, t) * tint.b),
                  toByte(lerp(config_.startColor.a, config_.endColor.a, t) * 255.0f * opacity));
        float half = lerp(p.startSize, p.endSize, t) * 0.5f;
        Vec2 centre = world.apply(origin + p.position);
        Vec2 dx = axisX * half, dy = axisY * half;
        Vertex bl{centre - dx - dy, c, Vec2(0, 1)}, br{centre + dx - dy, c, Vec2(1, 1)};
        Vertex tl{centre - dx + dy, c, Vec2(0, 0)}, tr{centre + dx + dy, c, Vec2(1, 0)};
        vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
    }
    ctx.drawTriangles(texture_.get(), vertices_,
                      config_.blendAdditive ? BlendMode::Additive : BlendMode::Normal);
}

}  // namespace zen
