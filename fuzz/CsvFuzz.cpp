// Fuzz target: the CSV reader and the placeholder splitter on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/CSVDataReader.h"
#include "data/LocalLanguage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CSVDataReader::Table rows = CSVDataReader::csvTableData(text);
    // Every row is padded to at least the first line's width.
    if (!rows.empty()) {
        const size_t width = rows.front().size();
        for (const auto& row : rows) {
            if (row.size() < width) __builtin_trap();
        }
    }
    // Unknown keys come back as they are, so this splits the raw text.
    std::string joined;
    for (const std::string& piece : LocalLanguage::getSplitArray(text)) {
        if (piece.empty()) __builtin_trap();
        joined += piece;
    }
    if (joined != text) __builtin_trap();
    return 0;
}
