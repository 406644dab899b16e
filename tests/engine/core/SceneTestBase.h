// Test base that gives every test a fresh director with one running scene.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace zen::testing {

// A node that counts its life-cycle calls and notes when it is destroyed.
class ProbeNode : public Node {
public:
    static ProbeNode* create() { return createNode<ProbeNode>(); }
    ~ProbeNode() override {
        if (destroyed) *destroyed = true;
    }
    void onEnter() override {
        Node::onEnter();
        ++enters;
    }
    void onExit() override {
        Node::onExit();
        ++exits;
    }
    // Keeps the names in order instead of showing anything, so a test can compare what was asked
    // for.
    void setDisplayFrameName(const std::string& name) override { frames.push_back(name); }
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }

    int enters = 0, exits = 0;
    // Points at a flag owned by the test, which must outlive the node; null means nobody is
    // watching.
    bool* destroyed = nullptr;
    std::vector<std::string> frames;
    float percent = 0;
};

class SceneTestBase : public ::testing::Test {
protected:
    // The director is a singleton, so it is cleared before the new scene runs. The sink goes in
    // last, which leaves warnings from these first steps out of logLines.
    void SetUp() override {
        director()->reset();
        scene = Scene::create();
        director()->runWithScene(scene.get());
        previousSink_ = setLogSink([this](LogLevel level, std::string_view tag, std::string_view msg) {
            if (level >= LogLevel::Warn) logLines.push_back(std::string(tag) + ": " + std::string(msg));
        });
    }
    // The sink captures this fixture and must be replaced before the fixture dies. It goes last,
    // so warnings from the reset are still caught.
    void TearDown() override {
        director()->reset();
        Clock::resetNowSource();
        setLogSink(previousSink_);
    }

    static Director* director() { return Director::getInstance(); }

    // With no parent given the node goes under scene, which must then be set. The parent holds the
    // node; the returned pointer doesn't.
    ProbeNode* addProbe(Node* parent = nullptr, int z = 0) {
        ProbeNode* n = ProbeNode::create();
        (parent ? parent : scene.get())->addChild(n, z);
        return n;
    }

    // One frame of exactly 1/60 s.
    void frame() { director()->step(Director::kMaxStep); }

    RefPtr<Scene> scene;
    std::vector<std::string> logLines;

private:
    LogSink previousSink_;
};

}  // namespace zen::testing
