// How the bot chooses which group to tap: at random, the largest, or by looking ahead.
#pragma once

#include <random>
#include <string>
#include <vector>

class GameEngine;

enum class BotPolicyKind { Random, Greedy, Lookahead };

struct BotGroup {
    int index = 0;  // first cell of the group in grid order
    int size = 0;
};

class BotPolicy {
public:
    BotPolicy(BotPolicyKind kind, std::mt19937& rng) : kind_(kind), rng_(rng) {}

    static bool parse(const std::string& name, BotPolicyKind* out);
    static const char* name(BotPolicyKind kind);

    // Every removable group of the board, each named by its first cell in grid order.
    static std::vector<BotGroup> groups(GameEngine& engine);

    // The cell to tap, or -1 when nothing can be removed.
    int choose(GameEngine& engine, int level, int score);

private:
    int lookahead(GameEngine& engine, const std::vector<BotGroup>& candidates, int level, int score);

    BotPolicyKind kind_;
    std::mt19937& rng_;
};
