// A small file scrambled with a repeating key and stored as one line of Base64 text.
#pragma once

#include <cstddef>
#include <string>

#include "engine/services/FileUtils.h"

class CryptoFile {
public:
    enum class ReadOutcome { Read, Missing, Refused };

    CryptoFile(std::string path, std::string key);

    // Scrambles `len` bytes and replaces the file with their Base64 text. The replacement is
    // atomic, so a failed or interrupted write leaves the previous file. False (with one log
    // line) when the file could not be written. `sync` as for FileUtils' writes.
    bool write(const void* data, size_t len,
               zen::FileUtils::Sync sync = zen::FileUtils::Sync::Durable) const;

    // Loads exactly `len` bytes into `dst`. False, with `dst` untouched, for a missing file (in
    // silence) or a refused one (one log line): empty, unreadable, far larger than `len` bytes
    // can take as text (not read at all), cut, or with anything after the record's text.
    bool read(void* dst, size_t len) const;

    // The same without logging: for a refused file `why` says what is wrong with it, worded to
    // follow the file's path ("holds 300 bytes instead of 412").
    ReadOutcome load(void* dst, size_t len, std::string& why) const;

    // The largest file `load` reads for a record of `len` bytes: its text with room to spare.
    static size_t readCap(size_t len);

    const std::string& getPath() const { return path; }

private:
    void scramble(unsigned char* bytes, size_t len) const;

    std::string path;
    std::string key;
};
