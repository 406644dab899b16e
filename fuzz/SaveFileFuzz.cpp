// Fuzz target: save-file text through Base64 decoding, the record decoder and its checks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/Base64.h"
#include "data/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string bytes = Base64_decode(text, text.size());
    if (bytes.size() > size) __builtin_trap();

    // Whatever decodes, a clean re-encoding must decode back to the same bytes.
    const std::string again =
        Base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (Base64_decode(again, again.size()) != bytes) __builtin_trap();

    if (bytes.size() == kLevelRecordSize) {
        LevelRecordBytes record{};
        std::memcpy(record.data(), bytes.data(), record.size());
        const LevelData run = MYGAMESAPCE::decodeLevelRecord(record);
        (void)MYGAMESAPCE::isLevelRecordPlausible(run);
        // Filler bytes are written as zero, so only the other bytes must survive a round trip.
        LevelRecordBytes back = MYGAMESAPCE::encodeLevelRecord(run);
        back[1] = record[1];
        back[2] = record[2];
        back[3] = record[3];
        if (back != record) __builtin_trap();
    }
    return 0;
}
