// Save-file path, key and record coding.
#include "data/SaveFile.h"

#include <filesystem>
#include <system_error>

#include "data/CryptoFile.h"
#include "data/SettingAccess.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#ifndef ZINTRA_SAVE_KEY
// Turns a run into a fixed-size record and back, and keeps that record in a file through
// CryptoFile. writeSaveData encodes and writes; readSaveData loads, decodes and checks the run,
// and hands it over only when every step succeeds, while refuse moves an unusable file aside. The
// path follows the game mode at each call, so a change of mode changes the file, whereas the key
// is settled on first use and kept for the process. The value below applies when the build defines
// none.
#define ZINTRA_SAVE_KEY "tarn wove quilts"
#endif

namespace {

// Has to stay equal to the macro's default above, so that a build with an empty key and a build
// with none can read the same saves.
constexpr const char* kDefaultCryptKey = "tarn wove quilts";

void putInt32(LevelRecordBytes& out, size_t at, int32_t value) {
    // Shifting the unsigned value makes the byte order independent of the host: 300 is stored as
    // 2C 01 00 00 and -1 as four FF bytes.
    const auto u = static_cast<uint32_t>(value);
    out[at] = static_cast<uint8_t>(u & 0xFF);
    out[at + 1] = static_cast<uint8_t>((u >> 8) & 0xFF);
    out[at + 2] = static_cast<uint8_t>((u >> 16) & 0xFF);
    out[at + 3] = static_cast<uint8_t>((u >> 24) & 0xFF);
}

int32_t getInt32(const LevelRecordBytes& in, size_t at) {
    // Each byte is widened before the shift; a plain uint8_t would become a signed int, and a high
    // byte of 0x80 or more would run into its sign bit.
    const uint32_t u = uint32_t{in[at]} | (uint32_t{in[at + 1]} << 8) |
                       (uint32_t{in[at + 2]} << 16) | (uint32_t{in[at + 3]} << 24);
    return static_cast<int32_t>(u);
}

constexpr size_t kLevelAt = 4;
constexpr size_t kScoreAt = 8;
constexpr size_t kCellsAt = 12;
// 12 + 4 * 100 = 412; a change to the cell count stops the build here instead of silently changing
// the file format.
static_assert(kCellsAt + 4 * LevelData::kCellCount == kLevelRecordSize);

// A save the game cannot use is moved out of the way before the next save replaces it, so a
// damaged run stays on disk for whoever looks into it. One line says what and where.
void refuse(const std::string& path, const std::string& why) {
    std::string failure;
    const std::string aside = zen::FileUtils::setAside(path, "corrupt", &failure);
    if (aside.empty()) {
        zen::logError("save", path + " " + why + "; ignored, and it could not be kept aside (" +
                                  failure + ")");
        return;
    }
    zen::logWarn("save", path + " " + why + "; ignored and kept as " + aside);
}

// Until the stored progress has been read the game mode, and so the save file's name, is not
// known, and a run played meanwhile is not the player's: the save is left alone.
bool saveIsUsable() { return MYGAMESAPCE::isProgressLoaded(); }

}  // namespace

namespace MYGAMESAPCE {

std::string getSaveDataPath() {
    // Made absolute so that a relative writable folder means the same file to every reader and
    // writer, whatever else resolves relative names against.
    std::string dir = zen::FileUtils::getInstance()->getWritablePath();
    std::error_code ec;
    if (!dir.empty()) {
        const auto absolute = std::filesystem::absolute(dir, ec);
        if (!ec) dir = absolute.string();
    }
    // An empty folder gets no slash, which would otherwise turn the file name into one at the root
    // of the disk.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + (getGameMode() == 4 ? "save4.dat" : "save.dat");
}

std::string getCryptKey() {
    // The initialiser runs once, so the warning about an empty key appears at most once.
    static const std::string key = [] {
        std::string configured = ZINTRA_SAVE_KEY;
        if (configured.empty()) {
            zen::logWarn("save", "the configured save key is empty; using the default key");
            configured = kDefaultCryptKey;
        }
        return configured;
    }();
    return key;
}

bool isDataExist() {
    return saveIsUsable() && zen::FileUtils::getInstance()->isFileExist(getSaveDataPath());
}

void removeSaveData() {
    if (saveIsUsable()) zen::FileUtils::getInstance()->removeFile(getSaveDataPath());
}

LevelRecordBytes encodeLevelRecord(const LevelData& data) {
    // Zeroed first, which is what makes the three unused bytes after the first one 0.
    LevelRecordBytes out{};
    out[0] = data.continued;
    putInt32(out, kLevelAt, data.level);
    putInt32(out, kScoreAt, data.score);
    for (int i = 0; i < LevelData::kCellCount; ++i) {
        putInt32(out, kCellsAt + 4 * static_cast<size_t>(i), data.cells[static_cast<size_t>(i)]);
    }
    return out;
}

LevelData decodeLevelRecord(const LevelRecordBytes& in) {
    LevelData data;
    data.continued = in[0];
    data.level = getInt32(in, kLevelAt);
    data.score = getInt32(in, kScoreAt);
    for (int i = 0; i < LevelData::kCellCount; ++i) {
        data.cells[static_cast<size_t>(i)] = getInt32(in, kCellsAt + 4 * static_cast<size_t>(i));
    }
    return data;
}

bool isLevelRecordPlausible(const LevelData& data) {
    if (data.level < 1 || data.score < 0) return false;
    for (int32_t code : data.cells) {
        if (code < 0) continue;
        // 24 passes; 25 fails on its colour 5, and 30 fails on the limit.
        if (code >= 30 || code % 10 > 4) return false;
    }
    return true;
}

bool writeSaveData(const LevelData& data, zen::FileUtils::Sync sync) {
    if (!saveIsUsable()) {
        zen::logWarn("save", "the run is not saved while the stored progress cannot be read");
        return false;
    }
    const LevelRecordBytes bytes = encodeLevelRecord(data);
    return CryptoFile(getSaveDataPath(), getCryptKey()).write(bytes.data(), bytes.size(), sync);
}

bool readSaveData(LevelData& data) {
    if (!saveIsUsable()) return false;
    LevelRecordBytes bytes{};
    const CryptoFile file(getSaveDataPath(), getCryptKey());
    std::string why;
    switch (file.load(bytes.data(), bytes.size(), why)) {
        case CryptoFile::ReadOutcome::Missing:
            return false;
        case CryptoFile::ReadOutcome::Refused:
            refuse(file.getPath(), why);
            return false;
        case CryptoFile::ReadOutcome::Read:
            break;
    }
    const LevelData decoded = decodeLevelRecord(bytes);
    if (!isLevelRecordPlausible(decoded)) {
        refuse(file.getPath(), "holds a run the game cannot have saved");
        return false;
    }
    data = decoded;
    return true;
}

}  // namespace MYGAMESAPCE
