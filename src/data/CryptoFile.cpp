// Scrambled Base64 file storage.
#include "data/CryptoFile.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "data/Base64.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

CryptoFile::CryptoFile(std::string path_, std::string key_)
    : path(std::move(path_)), key(std::move(key_)) {}

void CryptoFile::scramble(unsigned char* bytes, size_t len) const {
    // An empty key cannot repeat; such a file is stored plain rather than not at all.
    if (key.empty()) return;
    for (size_t i = 0; i < len; ++i) bytes[i] ^= static_cast<unsigned char>(key[i % key.size()]);
}

size_t CryptoFile::readCap(size_t len) {
    // A 412-byte record is 552 characters; 4 KiB leaves room and still refuses a padded file.
    constexpr size_t kSmallestCap = 4096;
    const size_t text = (len + 2) / 3 * 4;
    return text < kSmallestCap / 2 ? kSmallestCap : 2 * text;
}

bool CryptoFile::write(const void* data, size_t len, zen::FileUtils::Sync sync) const {
    std::vector<unsigned char> copy(len);
    if (len > 0) std::memcpy(copy.data(), data, len);
    scramble(copy.data(), len);
    const std::string text = Base64_encode(copy.data(), len);
    if (!zen::FileUtils::getInstance()->writeStringToFile(text, path, sync)) {
        zen::logError("save", "could not write " + path + "; the previous save is kept");
        return false;
    }
    return true;
}

bool CryptoFile::read(void* dst, size_t len) const {
    std::string why;
    const ReadOutcome outcome = load(dst, len, why);
    if (outcome == ReadOutcome::Refused) zen::logWarn("save", path + " " + why + "; ignored");
    return outcome == ReadOutcome::Read;
}

CryptoFile::ReadOutcome CryptoFile::load(void* dst, size_t len, std::string& why) const {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return ReadOutcome::Missing;
    const size_t cap = readCap(len);
    bool tooBig = false;
    const auto bytes = zen::FileUtils::getInstance()->getDataFromFileCapped(path, cap, &tooBig);
    if (!bytes) {
        why = tooBig ? "is larger than " + std::to_string(cap) + " bytes, far more than a save"
                     : "cannot be read";
        return ReadOutcome::Refused;
    }
    if (bytes->empty()) {
        why = "is empty";
        return ReadOutcome::Refused;
    }
    const std::string text(bytes->begin(), bytes->end());
    const std::string decoded = Base64_decode(text, text.size());
    if (decoded.size() != len) {
        why =
            "holds " + std::to_string(decoded.size()) + " bytes instead of " + std::to_string(len);
        return ReadOutcome::Refused;
    }
    // Decoding stops at the first character outside the alphabet, so whatever follows the
    // record (padding, a second record, stray bytes) shows only against the record's own text.
    const std::string canonical =
        Base64_encode(reinterpret_cast<const unsigned char*>(decoded.data()), decoded.size());
    if (canonical != text) {
        why = text.size() == canonical.size()
                  ? "is not the text of its record"
                  : "has " + std::to_string(text.size()) + " characters where its record takes " +
                        std::to_string(canonical.size());
        return ReadOutcome::Refused;
    }
    auto* out = static_cast<unsigned char*>(dst);
    std::memcpy(out, decoded.data(), len);
    scramble(out, len);
    return ReadOutcome::Read;
}
