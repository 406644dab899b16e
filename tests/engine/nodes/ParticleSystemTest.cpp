// Particle systems: descriptions from files, counts over virtual time, finishing and drawing.
#include "engine/nodes/ParticleSystem.h"

#include "NodeTestSupport.h"

namespace {

using nodetest::NodeTest;

// Builds particle systems from a file or a dictionary, steps them through virtual time with
// advance() and compares the live count, the active and finished states and the recorded draw
// calls with values worked out from rate, life and duration. steadyEmitter() supplies the
// dictionary wherever a test needs exact numbers. Each timed test adds its system to the fixture's
// scene before the first advance(), then reads the results from the system itself.
zen::ValueMap steadyEmitter(double rate, double life, double duration, int max) {
    return {{"maxParticles", max}, {"emissionRate", rate}, {"life", life},
            {"duration", duration}, {"speed", 50.0}};
}

TEST_F(NodeTest, ParticleFileIsReadWithOurKeys) {
    auto* system = zen::ParticleSystem::create("burst.plist");
    ASSERT_TRUE(system);
    const auto& c = system->getConfig();
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.duration, 1);
    EXPECT_FLOAT_EQ(c.emissionRate, 20);
    EXPECT_FLOAT_EQ(c.life, 0.5f);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.gravity.y, -50);
    EXPECT_FLOAT_EQ(c.positionVariance.x, 4);
    EXPECT_FLOAT_EQ(c.startSize, 16);
    EXPECT_FLOAT_EQ(c.endSize, 4);
    EXPECT_EQ(c.startColor, zen::Color4F(1, 0.5f, 0, 1));
    EXPECT_EQ(c.endColor, zen::Color4F(1, 1, 1, 0));
    EXPECT_EQ(c.textureFileName, "dot.png");
    EXPECT_TRUE(c.blendAdditive);
}

TEST_F(NodeTest, ParticleCountFollowsRateLifeAndDuration) {
    auto* system = zen::ParticleSystem::createWithDictionary(steadyEmitter(20, 0.5, 1, 100));
    scene->addChild(system);
    advance(0.25);
    // 0.25 s at 20 births a second gives 5, and with a life of 0.5 s none has died yet. The
    // tolerance of one allows for births falling on either side of a frame.
    EXPECT_NEAR(double(system->getParticleCount()), 5, 1);
    advance(0.5);  // 0.75 s: the first ones have died, about half a second's worth are alive
    EXPECT_NEAR(double(system->getParticleCount()), 10, 1);
    EXPECT_TRUE(system->isActive());
    advance(0.3);  // past the duration: no more births
    EXPECT_FALSE(system->isActive());
    // 1.65 s in total. The last births came at about 1 s and lived 0.5 s, so this count has to be
    // exactly zero.
    advance(0.6);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(system->getParent(), scene);  // it stays unless asked to go
}

TEST_F(NodeTest, ParticleCountNeverPassesTheMaximum) {
    // A duration of -1 emits until stopSystem(). The rate alone would give about 1000 particles
    // after one second, so the 30 comes from the maximum.
    auto* system = zen::ParticleSystem::createWithDictionary(steadyEmitter(1000, 2, -1, 30));
    scene->addChild(system);
    advance(1);
    EXPECT_EQ(system->getParticleCount(), 30u);
    system->stopSystem();
    // Longer than the life of 2 s, so even a particle born just before the stop is gone.
    advance(2.1);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    // 0.1 s at 1000 a second makes 100 births due, enough to fill all 30 places again.
    advance(0.1);
    EXPECT_EQ(system->getParticleCount(), 30u);
}

TEST_F(NodeTest, FinishedSystemRemovesItselfWhenAsked) {
    auto* system = zen::ParticleSystem::createWithDictionary(steadyEmitter(10, 0.2, 0.3, 10));
    system->setAutoRemoveOnFinish(true);
    // Keeps the object alive once the scene lets go of it; without this the checks after the
    // removal would read freed memory.
    zen::RefPtr<zen::ParticleSystem> watch(system);
    scene->addChild(system);
    // Births end at 0.3 s and the last particle dies at about 0.5 s: at 0.4 s the system must
    // still be attached, at 0.7 s it must be gone.
    advance(0.4);
    EXPECT_EQ(system->getParent(), scene);
    advance(0.3);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Once the frame is over nothing but the watcher holds it, so it is freed with the watcher.
    EXPECT_EQ(watch->getReferenceCount(), 1u);
}

TEST_F(NodeTest, MissingParticleFileGivesAnEmptySystemThatShowsNothing) {
    nodetest::LogCatcher log;
    auto* system = zen::ParticleSystem::create("Particle/none.plist");
    ASSERT_TRUE(system);
    EXPECT_EQ(log.lines.size(), 1u);
    scene->addChild(system);
    advance(1);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(system->isFinished());
    nodetest::RecordingContext ctx;
    drawScene(ctx);
    EXPECT_TRUE(ctx.calls.empty());
}

TEST_F(NodeTest, ParticlesDrawAsTexturedSquaresThatMoveWithTheSystem) {
    // The maximum of 1 and the life of 5 s leave a single particle on show, and the zero speed set
    // below keeps it where it was born.
    zen::ValueMap d = steadyEmitter(60, 5, -1, 1);
    d["speed"] = 0.0;
    d["startSize"] = 10.0;
    d["textureFileName"] = "dot.png";
    auto* system = zen::ParticleSystem::createWithDictionary(d);
    system->setPosition(100, 200);
    scene->addChild(system);
    advance(0.1);
    ASSERT_EQ(system->getParticleCount(), 1u);
    nodetest::RecordingContext ctx;
    drawScene(ctx);
    ASSERT_EQ(ctx.kinds(), std::vector<std::string>{"triangles"});
    const auto& v = ctx.calls[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(ctx.calls[0].quad.texture, zen::TextureCache::getInstance()->addImage("dot.png").get());
    // A size of 10 around (100, 200) reaches 5 each way. Vertices 0 and 2 are opposite corners of
    // the square, which is made of two triangles and so has six vertices.
    EXPECT_TRUE(v[0].position.fuzzyEquals(zen::Vec2(95, 195)));
    EXPECT_TRUE(v[2].position.fuzzyEquals(zen::Vec2(105, 205)));
}

}  // namespace
