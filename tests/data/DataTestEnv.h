// A private writable folder and settings store per test, and the data layer's globals reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>  // getpid: runs in parallel trees never share a folder

#include "board/RandomSources.h"
#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "data/Sound.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

// Base of the data tests. SetUp points the process-wide services at this object and its folder,
// and TearDown detaches them again. A derived fixture that overrides either one has to call the
// version here, first in SetUp and last in TearDown.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("zintra-data-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left, so the store
        // starts empty.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        zen::FileUtils::getInstance()->setWritablePath(dir_.string());
        openStore();
        MYGAMESAPCE::gModel = 0;
        MYGAMESAPCE::THEME_UNLOCK.clear();
        MYGAMESAPCE::SOUNDENABLE = true;
        MYGAMESAPCE::setIsTurnPP(false);
        std::uint32_t next = 1;
        // Seeds are handed out as 1, 2, 3 and so on, which makes draws repeatable from run to run.
        RandomSources::setSeedSource([next]() mutable { return next++; });
        shared_.seed(12345);
        RandomSources::setSharedGenerator(&shared_);
        // The views are copied into a string because they need not outlive the call.
        zen::setLogSink([this](zen::LogLevel, std::string_view tag, std::string_view message) {
            logLines_.push_back(std::string(tag) + ": " + std::string(message));
        });
    }

    // The log sink and the shared generator refer to members of this object, so they are detached
    // before it is destroyed. The store is closed before its folder is deleted.
    void TearDown() override {
        zen::setLogSink({});
        RandomSources::setSeedSource({});
        RandomSources::setSharedGenerator(nullptr);
        zen::UserDefault::destroyInstance();
        zen::FileUtils::getInstance()->setWritablePath("");
        // With an error code the removal cannot throw, so a leftover file does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // (Re)opens the shared store on this test's file, as a restart of the program would.
    zen::UserDefault& openStore() { return *zen::UserDefault::openInstanceAt(storePath()); }
    std::string storePath() const { return (dir_ / "UserDefault.sqlite").string(); }
    zen::UserDefault& store() { return *zen::UserDefault::getInstance(); }
    std::uint64_t writes() { return store().writeCount(); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // A file that cannot be opened reads as an empty string.
    static std::string readFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeFile(const std::string& file, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is on file when
        // this returns.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    std::filesystem::path dir_;
    std::mt19937 shared_;
    std::vector<std::string> logLines_;
};
