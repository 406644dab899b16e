// A small file scrambled with a repeating key and stored as one line of Base64 text.
#pragma once

#include <cstddef>
#include <string>

class CryptoFile {
public:
    CryptoFile(std::string path, std::string key);

    // Scrambles `len` bytes and replaces the file with their Base64 text. The replacement is
    // atomic, so a failed or interrupted write leaves the previous file. False (with one log
    // line) when the file could not be written.
    bool write(const void* data, size_t len) const;

    // Loads exactly `len` bytes into `dst`. False, with `dst` untouched, for a missing, empty,
    // cut or oversized file.
    bool read(void* dst, size_t len) const;

    const std::string& getPath() const { return path; }

private:
    void scramble(unsigned char* bytes, size_t len) const;

    std::string path;
    std::string key;
};
