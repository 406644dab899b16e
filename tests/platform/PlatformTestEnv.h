// A stepped director with a running scene, a recording host, a toast sink and a private
// writable folder, so facade tests see exactly what reached the host, the screen and the logs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>  // getpid: runs in parallel trees never share a folder

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/ResetHooks.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "platform/AndroidMoxuSDK.h"
#include "platform/HostBridge.h"
#include "platform/MobClickCpp.h"

// Notes every request as one line ("showAd 1 signin"); `onCall` lets a test answer from inside
// the request, as a host may.
class RecordingHost : public Orvane::HostBridge {
public:
    void moxuInit() override { note("moxuInit"); }
    void showBanner() override { note("showBanner"); }
    void hideBanner() override { note("hideBanner"); }
    void showAd(int adType, const std::string& placement) override {
        note("showAd " + std::to_string(adType) + " " + placement);
    }
    void exchangePP(const std::string& email, const std::string& productId) override {
        note("exchangePP " + email + " " + productId);
    }
    void exchangeListAll() override { note("exchangeListAll"); }
    void exchangeCharged(const std::string& productId, bool charged) override {
        note("exchangeCharged " + productId + (charged ? " charged" : " withdrawn"));
    }
    void eventLog(const std::string& name, const std::string& k1, const std::string& v1,
                  const std::string& k2, const std::string& v2) override {
        note("eventLog " + name + "|" + k1 + "|" + v1 + "|" + k2 + "|" + v2);
    }
    void showComment() override { note("showComment"); }
    void openApp(const std::string& packageName) override { note("openApp " + packageName); }
    bool isExistApp(const std::string& packageName) override {
        note("isExistApp " + packageName);
        return packageName == "installed.app";
    }

    std::vector<std::string> calls;
    std::function<void(const std::string&)> onCall;

private:
    void note(const std::string& call) {
        calls.push_back(call);
        if (onCall) onCall(call);
    }
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("zintra-platform-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        zen::FileUtils::getInstance()->setWritablePath(dir_.string());
        zen::UserDefault::openInstanceAt((dir_ / "UserDefault.sqlite").string());
        director()->reset();
        zen::ResetHooks::runAll();
        scene_ = zen::Scene::create();
        director()->runWithScene(scene_.get());
        host_ = std::make_shared<RecordingHost>();
        Orvane::HostBridge::install(host_);
        AndroidMoxuSDK::setToastSink([this](const std::string& text) { toasts_.push_back(text); });
        zen::setLogSink([this](zen::LogLevel, std::string_view tag, std::string_view message) {
            logLines_.push_back(std::string(tag) + ": " + std::string(message));
        });
    }

    void TearDown() override {
        zen::setLogSink({});
        Orvane::HostBridge::install(nullptr);
        zen::MainThreadQueue::shared().drain();  // no answer leaks into the next test
        director()->reset();
        zen::ResetHooks::runAll();  // empties the facade's slots and toast sink
        zen::UserDefault::destroyInstance();
        zen::FileUtils::getInstance()->setWritablePath("");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    static zen::Director* director() { return zen::Director::getInstance(); }
    // One frame of exactly 1/60 s.
    static void frame() { director()->step(zen::Director::kMaxStep); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // The "call" and "args" of every analytics line written so far.
    std::vector<std::string> analytics() const {
        std::ifstream in(umeng::MobClickCpp::logPath(), std::ios::binary);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            out.push_back(json["call"].get<std::string>() + " " + json["args"].dump());
        }
        return out;
    }

    std::filesystem::path dir_;
    zen::RefPtr<zen::Scene> scene_;
    std::shared_ptr<RecordingHost> host_;
    std::vector<std::string> toasts_;
    std::vector<std::string> logLines_;
};
