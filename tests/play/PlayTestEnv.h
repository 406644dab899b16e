// The game sandbox with the shipped assets, seeded randomness and a board node on a stage, for
// the play screen's nodes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/GameModeSource.h"
#include "board/RandomSources.h"
#include "board/StarData.h"
#include "data/Economy.h"
#include "data/FlyInEffects.h"
#include "data/ResourcePath.h"
#include "data/Sound.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SilentAudioBackend.h"
#include "engine/services/UserDefault.h"
#include "play/Star.h"
#include "support/GameTest.h"
#include "ui/PopViewManage.h"

class PlayTest : public GameTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        startSandbox("play", {ZINTRA_ASSET_DIR});
        shared_.seed(4321);
        RandomSources::setSharedGenerator(&shared_);
        seedCounter_ = 7;
        RandomSources::setSeedSource([this] { return seedCounter_++; });
        GameModeSource::set([] { return GameModeSource::kNormal; });

        // The play screen's layout root and its board node, both off the origin so that every
        // conversion between them shows.
        stage_ = zen::Node::create();
        stage_->setPosition(7, 11);
        scene_->addChild(stage_.get());
        board_ = zen::Node::create();
        board_->setPosition(15, 250);
        stage_->addChild(board_.get());
        gemCounter_ = zen::Node::create();
        gemCounter_->setPosition(510, 1250);
        scene_->addChild(gemCounter_.get());
        MYGAMESAPCE::CoinEndPos = zen::Vec2(510, 1250);
        Star::setCoinTarget(gemCounter_.get());

        ResourcePath::getInstance()->loadData();
        stack()->setTheme(1);
    }

    void TearDown() override {
        Star::setCoinTarget(nullptr);
        gemCounter_ = nullptr;
        board_ = nullptr;
        stage_ = nullptr;
        endSandbox();
        records_.clear();
        GameModeSource::set(nullptr);
        RandomSources::setSeedSource(nullptr);
        RandomSources::setSharedGenerator(nullptr);
    }

    // A record the test owns (the board model owns them in the game).
    StarData* record(int row, int col, unsigned colour) {
        records_.push_back(std::make_unique<StarData>(row, col, colour));
        return records_.back().get();
    }
    // What the play screen does for each record of a new board.
    Star* place(StarData* d) {
        Star* star = Star::create(d);
        if (!star) return nullptr;
        if (d->isCoin) {
            star->setIsCoin(true);
        } else if (d->isChest) {
            star->setIsChest(true);
        }
        board_->addChild(star, 1);
        return star;
    }
    Star* placeNew(int row, int col, unsigned colour) { return place(record(row, col, colour)); }

    std::vector<zen::SilentAudioBackend::Effect> soundsNamed(const std::string& name) const {
        std::vector<zen::SilentAudioBackend::Effect> out;
        for (const auto& e : audio_->effectHistory())
            if (e.path.size() >= name.size() &&
                e.path.compare(e.path.size() - name.size(), name.size(), name) == 0)
                out.push_back(e);
        return out;
    }
    zen::RefPtr<zen::Node> stage_;
    zen::RefPtr<zen::Node> board_;
    zen::RefPtr<zen::Node> gemCounter_;
    std::mt19937 shared_;
    std::uint32_t seedCounter_ = 0;
    std::vector<std::unique_ptr<StarData>> records_;
};
