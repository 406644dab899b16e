// Scrambled Base64 file storage.
#include "data/CryptoFile.h"

#include <cstring>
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

bool CryptoFile::write(const void* data, size_t len) const {
    std::vector<unsigned char> copy(len);
    if (len > 0) std::memcpy(copy.data(), data, len);
    scramble(copy.data(), len);
    const std::string text = Base64_encode(copy.data(), len);
    if (!zen::FileUtils::getInstance()->writeStringToFile(text, path)) {
        zen::logError("save", "could not write " + path + "; the previous save is kept");
        return false;
    }
    return true;
}

bool CryptoFile::read(void* dst, size_t len) const {
    const std::vector<std::uint8_t> bytes = zen::FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) return false;
    const std::string text(bytes.begin(), bytes.end());
    std::string decoded = Base64_decode(text, text.size());
    if (decoded.size() != len) {
        zen::logWarn("save", path + " holds " + std::to_string(decoded.size()) +
                                 " bytes instead of " + std::to_string(len) + "; ignored");
        return false;
    }
    auto* out = static_cast<unsigned char*>(dst);
    std::memcpy(out, decoded.data(), len);
    scramble(out, len);
    return true;
}
