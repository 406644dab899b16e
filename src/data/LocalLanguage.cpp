// The localised text table.
#include "data/LocalLanguage.h"

#include <cctype>

#include "data/CSVDataReader.h"
#include "engine/base/Log.h"

namespace {

// Finds the first "{p<digits>}" at or after `from`; returns its start and sets `length`.
size_t findPlaceholder(const std::string& text, size_t from, size_t& length) {
    // A "{p" that turns out not to be a placeholder is stepped over by one character and the
    // search goes on.
    for (size_t i = text.find("{p", from); i != std::string::npos; i = text.find("{p", i + 1)) {
        size_t j = i + 2;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        // At least one digit and the closing brace are required, so "{p}" and "{p1" stay plain
        // text; "{p12}" has length 5.
        if (j > i + 2 && j < text.size() && text[j] == '}') {
            length = j + 1 - i;
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace

LocalLanguage* LocalLanguage::getInstance() {
    static LocalLanguage* instance = new LocalLanguage();  // lives for the process
    return instance;
}

// Returns a copy, so the result stays usable after a language change has cleared the table.
std::string LocalLanguage::get(const std::string& key) {
    const LocalLanguage* self = getInstance();
    const auto it = self->texts.find(key);
    return it == self->texts.end() ? key : it->second;
}

// The keys of `params` include the braces: "{p1}", not "p1". Text put in for a placeholder is not
// searched again, because the template was cut up beforehand.
std::string LocalLanguage::get(const std::string& templateKey,
                               const std::unordered_map<std::string, std::string>& params) {
    std::string out;
    for (const std::string& piece : getSplitArray(templateKey)) {
        const auto it = params.find(piece);
        out += it == params.end() ? piece : it->second;
    }
    return out;
}

// The pieces joined together give the looked-up text again, and an empty text gives no pieces.
std::vector<std::string> LocalLanguage::getSplitArray(const std::string& keyOrText) {
    const std::string text = get(keyOrText);
    std::vector<std::string> pieces;
    size_t at = 0;
    while (at < text.size()) {
        size_t length = 0;
        const size_t found = findPlaceholder(text, at, length);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(at));
            break;
        }
        // Skipped when a placeholder starts the text or directly follows another, so no empty
        // piece arises.
        if (found > at) pieces.push_back(text.substr(at, found - at));
        pieces.push_back(text.substr(found, length));
        at = found + length;
    }
    return pieces;
}

std::string LocalLanguage::getLangStr(AllLanguage language) {
    switch (language) {
        case 3:
        case 4:
        case 5:
            return "zh-Hans";
        case 0:
        case 1:
        case 2:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
            return "en";
        default:
            return {};
    }
}

void LocalLanguage::unload() {
    // Without this reset the early return in setLocalLanguage would leave the cleared table empty
    // when the same language is asked for.
    curLanguage = kNoLanguage;
    texts.clear();
}

void LocalLanguage::setLocalLanguage(AllLanguage language) {
    if (language == curLanguage) return;
    const std::string code = getLangStr(language);
    const CSVDataReader::Table rows = CSVDataReader::getCSVTableDataFormFile(csvName);
    // Column 0 holds the keys, so 0 can double as "not found" and the search starts at 1.
    size_t column = 0;
    if (!rows.empty() && !code.empty()) {
        const CSVDataReader::Row& header = rows.front();
        for (size_t c = 1; c < header.size(); ++c) {
            if (header[c] == code) {
                column = c;
                break;
            }
        }
    }
    if (column == 0) {
        zen::logWarn("text", "no \"" + code + "\" column in " + csvName + "; texts unchanged");
        return;
    }
    // Changed only once the column is known, so after a failed load the number still matches the
    // texts in use.
    curLanguage = language;
    texts.clear();
    // The header row goes in too, so its first cell becomes a key whose text is the language code.
    for (const CSVDataReader::Row& row : rows) {
        // Every row is padded to the header's width, so it has the column.
        texts.emplace(row[0], row[column]);  // emplace keeps the first row of a repeated key
    }
}
