// The sandbox every game-level scenario test starts from: a temporary writable folder with its own
// settings store, chosen asset search paths, silent sound that records what played, warnings
// caught, and a fresh stepped Director running one scene. Everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>  // getpid: runs in parallel trees never share a folder

#include "data/Economy.h"
#include "data/Sound.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SilentAudioBackend.h"
#include "engine/services/UserDefault.h"
#include "ui/PopViewManage.h"

class GameTest : public ::testing::Test {
protected:
    // `prefix` names the temporary folder (one per test); `searchPaths` replace the asset paths.
    void startSandbox(const std::string& prefix, const std::vector<std::string>& searchPaths) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("zintra-" + prefix + "-" + std::string(info->test_suite_name()) + "-" + info->name() +
                "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        zen::FileUtils* files = zen::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths(searchPaths);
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
        director()->reset();
        scene_ = zen::Scene::create();
        director()->runWithScene(scene_.get());
    }

    // Drops the scene (and with it every node the test made) before the services go back.
    void endSandbox() {
        scene_ = nullptr;
        director()->reset();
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

    bool logged(const std::string& part) const {
        for (const std::string& line : logLines_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir_;
    zen::RefPtr<zen::Scene> scene_;
    zen::SilentAudioBackend* audio_ = nullptr;
    std::vector<std::string> logLines_;

private:
    std::vector<std::string> savedPaths_;
    zen::LogSink previousSink_;
};
