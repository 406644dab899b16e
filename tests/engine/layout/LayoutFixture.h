// Shared set-up for layout tests: fixture search path, a running scene and captured log lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"

namespace zen {

// Gives each layout test a search path to the test data, a fresh running scene and a log sink that
// copies lines into lines_. linesAtLeast then returns the captured lines at or above a level, in
// the order they were logged.
struct LogLine {
    LogLevel level;
    std::string text;
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->addSearchPath(ZINTRA_TEST_DATA_DIR "/engine_layout", true);
        Director::getInstance()->reset();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_.get());
        previousSink_ = setLogSink([this](LogLevel level, std::string_view, std::string_view m) {
            lines_.push_back({level, std::string(m)});
        });
    }
    void TearDown() override {
        // The test's sink captures this, so the earlier one goes back before the fixture is
        // destroyed; a later log call would otherwise write into a dead lines_.
        setLogSink(previousSink_);
        scene_ = nullptr;
        Director::getInstance()->reset();
    }

    std::vector<LogLine> linesAtLeast(LogLevel level) const {
        std::vector<LogLine> out;
        for (const LogLine& l : lines_)
            if (l.level >= level) out.push_back(l);
        return out;
    }

    RefPtr<Scene> scene_;
    std::vector<LogLine> lines_;
    LogSink previousSink_;
};

}  // namespace zen
