// Particles emitted over virtual time from a description (a property-list dictionary of our keys).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/resources/Texture.h"
#include "engine/services/Value.h"

namespace zen {

// What a particle file describes; the keys and defaults are listed in nodes/README.md.
struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1;  // seconds of emission; negative = forever
    float emissionRate = 0;
    float life = 1, lifeVariance = 0;
    float speed = 0, speedVariance = 0;
    float angle = 90, angleVariance = 0;
    Vec2 gravity;
    Vec2 positionVariance;
    float startSize = 8, startSizeVariance = 0, endSize = 8;
    Color4F startColor{1, 1, 1, 1};
    Color4F endColor{1, 1, 1, 1};
    std::string textureFileName;
    bool blendAdditive = false;

    static ParticleConfig fromValueMap(const ValueMap& map);
};

class ParticleSystem : public Node {
public:
    // From a particle file through the property-list reader. A missing or broken file gives an
    // empty description (logged once by the reader): the system exists and shows nothing.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithDictionary(const ValueMap& dictionary);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    const ParticleConfig& getConfig() const { return config_; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    void setDuration(float seconds) { config_.duration = seconds; }
    void setTotalParticles(int count);

    // Emitting: started, and its duration (if any) not yet over.
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    // No longer emitting and every particle gone.
    bool isFinished() const { return !active_ && particles_.empty(); }
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Clears every particle and starts emitting from the beginning.
    void resetSystem();

    // Removes itself from its parent once finished.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // The system's own random sequence (it never draws from the game's shared generator).
    void setSeed(uint32_t seed) { random_.seed(seed); }

    void update(float dt) override;
    void onEnter() override;
    void draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) override;

    ParticleSystem();

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float life = 0;       // seconds left
        float totalLife = 1;
        float startSize = 0;
        float endSize = 0;
    };

    void applyConfig(const ParticleConfig& config);
    void emit(int count);
    float vary(float base, float variance);

    ParticleConfig config_;
    TexturePtr texture_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    std::minstd_rand random_;
};

}  // namespace zen
