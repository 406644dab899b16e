// How a star theme and colour turn into picture names, tint colours and praise words.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace MYGAMESAPCE {

// The theme that the view stack currently shows (1..4, 0 before the first is applied). The view
// stack installs its accessor; without one no theme is applied.
void setCurrentThemeSource(std::function<int()> source);
int getCurrentTheme();

// Colour 0..4 is numbered from 1 in file names.
int getColorIndex(int colour);
// Star picture of the current theme; empty when no theme is applied yet.
std::string getStarFrameName(int colour);
// Selection frame: theme 4 has one per colour, the others share one.
std::string getStarSelectFrame(int colour);
// Pop-particle file of a theme and colour ("Particle/skin_<name>_<n>.plist"); empty for a theme
// outside 1..4.
std::string getStarParticleFile(int theme, int colour);
// Tint of score labels and coloured effects; white for a colour outside 0..4.
zen::Color4B getStarColor4B(int colour);

// Praise for a removed group: 0 none (under 6), 1 for 6-7, 2 for 8-9, 4 for 10-11, 3 from 12.
int getEffectLevel(int groupSize);
// Word picture of a praise level (0 is the all-clear word; 1 and unknown levels say "good").
std::string getEffectFrame(int level);

}  // namespace MYGAMESAPCE
