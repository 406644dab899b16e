// Gems and PP icons flying to their counters, with the arrival flash, particles and sound.
#pragma once

#include "engine/core/Math.h"

namespace zen {
class Node;
}

namespace MYGAMESAPCE {

// Where flying gems and PP icons end: the counters of the screen that is shown, which sets them.
extern zen::Vec2 CoinEndPos;
extern zen::Vec2 PPEndPos;

// Gems flying from `from` to `to`. One gem with a `parent` flies under that parent with a trail
// (0.7 units per millisecond) and pulses `target`, if given, on arrival at CoinEndPos; otherwise
// each gem scatters, bobs and flies over the running scene, one every 0.1 s. Every arrival raises
// "COUTOM_EVENT_UPDATE_GEMS". Nothing happens for a count of 0 or less.
void getCoinsEff(const zen::Vec2& from, const zen::Vec2& to, int count, zen::Node* parent = nullptr,
                 zen::Node* target = nullptr);

// PP icons flying from `from` to `to` over the running scene; the caller updates the counter.
void getPPEff(const zen::Vec2& from, const zen::Vec2& to, int count);

}  // namespace MYGAMESAPCE
