// The saved run: where its file lives, its key, and the 412-byte record it holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/LevelData.h"
#include "engine/services/FileUtils.h"

constexpr size_t kLevelRecordSize = 412;
using LevelRecordBytes = std::array<std::uint8_t, kLevelRecordSize>;

namespace MYGAMESAPCE {

// "save4.dat" in game mode 4 and "save.dat" otherwise, in the writable folder the file utilities
// report (made absolute, one "/" between them).
std::string getSaveDataPath();
// The cipher key of the save file. It comes from the build's configuration (default
// "tarn wove quilts"); an empty configured key falls back to that default.
std::string getCryptKey();
bool isDataExist();
void removeSaveData();

// The stored layout: continued byte, 3 zero bytes, then level, score and the 100 cells as
// little-endian int32, field by field whatever the host's own layout.
LevelRecordBytes encodeLevelRecord(const LevelData& data);
LevelData decodeLevelRecord(const LevelRecordBytes& bytes);

// Whether a record could have been written by the game: level from 1, score not negative and
// every cell empty (negative) or a code below 30 whose colour (code mod 10) is 0..4.
bool isLevelRecordPlausible(const LevelData& data);

// While the stored progress cannot be read (isProgressLoaded) the save file is left alone: it
// reads as absent, and is neither written nor removed.

// Writes the run to the save file; false (logged) when it could not be written. The play
// screen's saves as it goes are Atomic (see FileUtils), its save on leaving the program Durable.
bool writeSaveData(const LevelData& data,
                   zen::FileUtils::Sync sync = zen::FileUtils::Sync::Durable);
// Reads the run back into `data`. False, with `data` untouched, when the file is missing, or
// cannot be used: unreadable, oversized, cut, with anything after its record, or holding a run
// the game cannot have written. Such a file is set aside (FileUtils::setAside, under the time)
// with one log line, so the caller's next save does not destroy it.
bool readSaveData(LevelData& data);

}  // namespace MYGAMESAPCE
