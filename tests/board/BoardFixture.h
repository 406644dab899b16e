// Shared test helpers for the board rules: seeded randomness, board pictures and star doubles.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "board/GameModeSource.h"
#include "board/InstantStar.h"
#include "board/RandomSources.h"
#include "board/StarData.h"
#include "board/StarNode.h"

// Cell codes from a picture, top row first; rows are bottom-aligned and columns left-aligned.
// '.' empty, '0'..'4' plain star, 'a'..'e' coin star of colour 0..4, 'A'..'E' chest star.
inline std::vector<int> codesFromPicture(const std::vector<std::string>& rows) {
    // Starting from -1 leaves the ends of short lines and the rows above the picture empty. The
    // picture must fit the board, at most kSize lines of kSize characters, since the index below
    // is not checked.
    std::vector<int> codes(GameEngine::kCells, -1);
    const int height = static_cast<int>(rows.size());
    for (int r = 0; r < height; ++r) {
        // In a picture of three lines, r = 0 becomes row 2 and r = 2 becomes row 0, the bottom.
        const int row = height - 1 - r;
        const std::string& line = rows[static_cast<size_t>(r)];
        for (int col = 0; col < static_cast<int>(line.size()); ++col) {
            const char c = line[static_cast<size_t>(col)];
            int code = -1;
            if (c >= '0' && c <= '9') code = c - '0';
            // The tens tell the kind and the units the colour: 'c' gives 12 and 'B' gives 21. A
            // character outside the ranges tested here keeps -1.
            if (c >= 'a' && c <= 'e') code = 10 + (c - 'a');
            if (c >= 'A' && c <= 'E') code = 20 + (c - 'A');
            codes[static_cast<size_t>(row * GameEngine::kSize + col)] = code;
        }
    }
    return codes;
}

// A star double whose animations wait in a shared queue, so a test can see the chain step by step.
class QueuedStar : public StarNode {
public:
    struct World {
        std::deque<std::function<void()>> queue;
        std::vector<std::string> events;
        // Each step is taken off the queue before it runs, so it is free to queue further steps;
        // the loop goes on until those have run too.
        void pumpAll() {
            while (!queue.empty()) {
                auto next = std::move(queue.front());
                queue.pop_front();
                next();
            }
        }
    };

    // The shown row and column are kept apart from the model's, which is how a later move is
    // noticed. The chest flag is copied so that it can still be answered once data_ is null.
    QueuedStar(StarData* data, World* world) : data_(data), world_(world) {
        data_->star = this;
        showRow_ = data->row;
        showCol_ = data->col;
        isChest_ = data->isChest;
    }

    void onUnSelect() override {}
    void onDestory(int order) override {
        data_ = nullptr;
        popOrder = order;
        log("pop");
        finishLater(nullptr);
    }
    void onDestory(Callback then) override {
        data_ = nullptr;
        log("bonuspop");
        finishLater(std::move(then));
    }
    void onDataChange() override {
        if (!data_ || (showRow_ == data_->row && showCol_ == data_->col)) return;
        log("move");
        showRow_ = data_->row;
        showCol_ = data_->col;
        finishLater(nullptr);
    }
    // Positive for a fall: a star shown at row 7 whose data is at row 4 gives 3.
    int getMoveDownDistance() const override { return data_ ? showRow_ - data_->row : 0; }
    void moveToNewPos() override {
        if (data_) {
            showRow_ = data_->row;
            showCol_ = data_->col;
        }
        // Queued even if the position is unchanged or the data is gone, so a waiting end callback
        // still fires.
        finishLater(nullptr);
    }
    void setActionEndCallback(Callback cb) override {
        hasCallback = static_cast<bool>(cb);
        endCallback_ = std::move(cb);
    }
    void runHintAct() override { hinting = true; }
    void stopHintAct() override { hinting = false; }
    void updateColorIdx() override { ++colourUpdates; }
    bool getIsChest() const override { return isChest_; }
    void runEndBlink(Callback then) override {
        log("blink");
        world_->queue.push_back([then = std::move(then)] {
            if (then) then();
        });
    }
    void setIsEndPop(bool endPop) override { isEndPop = endPop; }
    void forgetData() override { data_ = nullptr; }

    int showRow() const { return showRow_; }
    int showCol() const { return showCol_; }

    int popOrder = -1;
    bool hasCallback = false;
    bool hinting = false;
    bool isEndPop = false;
    int colourUpdates = 0;
    std::string name;

private:
    void log(const std::string& what) { world_->events.push_back(what + ":" + name); }
    void finishLater(Callback then) {
        // The end callback is taken now, not when the step runs, so it fires at most once and one
        // set in the meantime belongs to the next animation. It is then cleared explicitly because
        // a moved-from std::function has no specified content.
        Callback end = std::move(endCallback_);
        endCallback_ = nullptr;
        // The step holds the two callbacks and not the star, so it can still run after the star is
        // destroyed.
        world_->queue.push_back([then = std::move(then), end = std::move(end)] {
            if (then) then();
            if (end) end();
        });
    }

    StarData* data_;
    World* world_;
    int showRow_ = 0;
    int showCol_ = 0;
    bool isChest_ = false;
    Callback endCallback_;
};

// Seeds every random source and gives each test a fresh GameLogic and GameEngine.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared_.seed(1234);
        RandomSources::setSharedGenerator(&shared_);
        seedCounter_ = 99;
        // Seeds run 99, 100, 101 and so on, so successive ones differ yet repeat in every test.
        RandomSources::setSeedSource([this] { return seedCounter_++; });
        // The mode is read at each call, so a test can change it midway.
        GameModeSource::set([this] { return mode; });
        logic.setScoreCallback([this](int bonus, bool final) { scores.emplace_back(bonus, final); });
    }
    void TearDown() override {
        // These sources are static and point into this fixture, so they are cleared before it is
        // destroyed.
        RandomSources::setSharedGenerator(nullptr);
        RandomSources::setSeedSource(nullptr);
        GameModeSource::set(nullptr);
    }

    void load(const std::vector<std::string>& picture) {
        const std::vector<int> codes = codesFromPicture(picture);
        engine.initData(codes.data());
    }
    void attachInstant() {
        instant.clear();
        for (StarData* d : engine.grid())
            if (d) instant.push_back(std::make_unique<InstantStar>(d));
    }
    void attachQueued() {
        queued.clear();
        for (StarData* d : engine.grid()) {
            if (!d) continue;
            queued.push_back(std::make_unique<QueuedStar>(d, &world));
            queued.back()->name = std::to_string(d->row) + "," + std::to_string(d->col);
        }
    }
    // A name keeps the place its star had when attached, so this finds the star that started at
    // the cell even after it has fallen, and gives null if the cell was empty then.
    QueuedStar* queuedAt(int row, int col) {
        for (auto& s : queued)
            if (s->name == std::to_string(row) + "," + std::to_string(col)) return s.get();
        return nullptr;
    }
    std::vector<int> saveCodes() const {
        std::vector<int> codes(GameEngine::kCells);
        engine.getSaveData(codes.data());
        return codes;
    }

    int mode = 5;
    std::mt19937 shared_;
    uint32_t seedCounter_ = 0;
    GameLogic logic;
    std::vector<std::pair<int, bool>> scores;
    std::vector<bool> checks;
    // The engine is given the address of logic and a callback that writes to checks, so both are
    // declared above it and outlive it.
    GameEngine engine{&logic, [this](bool ended) { checks.push_back(ended); }};
    std::vector<std::unique_ptr<InstantStar>> instant;
    std::vector<std::unique_ptr<QueuedStar>> queued;
    QueuedStar::World world;
};
