// A stepped Director with the shipped assets, a private settings store, silent sound, seeded
// randomness and a board node on a stage, for the play screen's nodes.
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
#include "ui/PopViewManage.h"

class PlayTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("zintra-play-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        zen::FileUtils* files = zen::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({ZINTRA_ASSET_DIR});
        files->setWritablePath(dir_.string());
        zen::UserDefault::openInstanceAt((dir_ / "UserDefault.sqlite").string());
        MYGAMESAPCE::THEME_UNLOCK.clear();
        MYGAMESAPCE::SOUNDENABLE = true;
        auto backend = std::make_unique<zen::SilentAudioBackend>();
        audio_ = backend.get();
        zen::AudioEngine::getInstance()->setBackend(std::move(backend));
        previousSink_ = zen::setLogSink(
            [this](zen::LogLevel level, std::string_view tag, std::string_view message) {
                if (level >= zen::LogLevel::Warn)
                    logLines_.push_back(std::string(tag) + ": " + std::string(message));
            });
        shared_.seed(4321);
        RandomSources::setSharedGenerator(&shared_);
        seedCounter_ = 7;
        RandomSources::setSeedSource([this] { return seedCounter_++; });
        GameModeSource::set([] { return GameModeSource::kNormal; });

        director()->reset();
        scene_ = zen::Scene::create();
        director()->runWithScene(scene_.get());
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
        scene_ = nullptr;
        director()->reset();
        records_.clear();
        GameModeSource::set(nullptr);
        RandomSources::setSeedSource(nullptr);
        RandomSources::setSharedGenerator(nullptr);
        zen::AudioEngine::getInstance()->setBackend(nullptr);
        zen::setLogSink(previousSink_);
        zen::UserDefault::destroyInstance();
        zen::FileUtils* files = zen::FileUtils::getInstance();
        files->setWritablePath("");
        files->setSearchPaths(savedPaths_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    static zen::Director* director() { return zen::Director::getInstance(); }
    static PopViewManage* stack() { return PopViewManage::getInstance(); }
    static void advance(double seconds) { director()->advance(seconds); }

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
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir_;
    zen::RefPtr<zen::Scene> scene_;
    zen::RefPtr<zen::Node> stage_;
    zen::RefPtr<zen::Node> board_;
    zen::RefPtr<zen::Node> gemCounter_;
    zen::SilentAudioBackend* audio_ = nullptr;
    std::vector<std::string> logLines_;
    std::mt19937 shared_;
    std::uint32_t seedCounter_ = 0;
    std::vector<std::unique_ptr<StarData>> records_;

private:
    std::vector<std::string> savedPaths_;
    zen::LogSink previousSink_;
};
