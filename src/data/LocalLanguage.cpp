// The localised text table.
#include "data/LocalLanguage.h"

#include <cctype>

#include "data/CSVDataReader.h"
#include "data/SettingAccess.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"

namespace {

// Finds the first "{p<digits>}" at or after `from`; returns its start and sets `length`.
size_t findPlaceholder(const std::string& text, size_t from, size_t& length) {
    // A "{p" without at least one digit and a closing brace counts as plain text, and the search
    // resumes one character later. In "{px} {p12}" the try at 0 fails on the "x"; the one at 5
    // succeeds, with length 5.
    for (size_t i = text.find("{p", from); i != std::string::npos; i = text.find("{p", i + 1)) {
        size_t j = i + 2;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        if (j > i + 2 && j < text.size() && text[j] == '}') {
            length = j + 1 - i;
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace

LocalLanguage* LocalLanguage::getInstance() {
    // The translator is registered inside the one-time initialiser, so the first use of the texts,
    // through whichever static method, also connects the layout loader.
    static LocalLanguage* instance = [] {
        zen::LayoutLoader::setTextTranslator(&LocalLanguage::translateShown);
        return new LocalLanguage();  // lives for the process
    }();
    return instance;
}

std::string LocalLanguage::translateShown(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    // Empty or all-space text holds no key, and the npos would make substr throw below.
    if (first == std::string::npos) return text;
    const size_t last = text.find_last_not_of(' ');
    const LocalLanguage* self = getInstance();
    // "  Play " has first 2 and last 5, so "Play" is looked up, and the two leading spaces and the
    // trailing one are put back around the result. A miss is not logged here, unlike in get.
    const auto it = self->texts.find(text.substr(first, last + 1 - first));
    if (it == self->texts.end()) return text;
    return text.substr(0, first) + it->second + text.substr(last + 1);
}

std::string LocalLanguage::get(const std::string& key) {
    LocalLanguage* self = getInstance();
    const auto it = self->texts.find(key);
    if (it != self->texts.end()) return it->second;
    // insert reports true only for a key not yet in the set, which keeps a text looked up
    // repeatedly from flooding the log. Loading a language or unloading empties the set, so the
    // key can be logged again.
    if (self->curLanguage != kNoLanguage && self->missingKeys.insert(key).second) {
        zen::logWarn("text", "no \"" + key + "\" text in the " + getLangStr(self->curLanguage) +
                                 " column of " + self->csvName + "; the key shows instead");
    }
    return key;
}

std::string LocalLanguage::get(const std::string& templateKey,
                               const std::unordered_map<std::string, std::string>& params) {
    std::string out;
    // The names in params must include the braces, as in "{p1}". Values go in after the cutting,
    // so a value that itself contains "{p2}" appears literally. A placeholder without a value
    // stays visible.
    for (const std::string& piece : getSplitArray(templateKey)) {
        const auto it = params.find(piece);
        out += it == params.end() ? piece : it->second;
    }
    return out;
}

std::vector<std::string> LocalLanguage::getSplitArray(const std::string& keyOrText) {
    const std::string text = get(keyOrText);
    std::vector<std::string> pieces;
    size_t at = 0;
    // Joined in order, the pieces give back the whole text. Neighbouring placeholders such as
    // "{p1}{p2}" get no empty piece between them, and an empty text gives no pieces.
    while (at < text.size()) {
        size_t length = 0;
        const size_t found = findPlaceholder(text, at, length);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(at));
            break;
        }
        if (found > at) pieces.push_back(text.substr(at, found - at));
        pieces.push_back(text.substr(found, length));
        at = found + length;
    }
    return pieces;
}

std::string LocalLanguage::getLangStr(AllLanguage language) {
    // Several numbers share a column, so the way back through languageOfCode is not exact: 4 gives
    // "zh-Hans", which comes back as 3.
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

AllLanguage LocalLanguage::languageOfCode(const std::string& code) {
    if (code == getLangStr(kEnglish)) return kEnglish;
    if (code == getLangStr(kSimplifiedChinese)) return kSimplifiedChinese;
    return kNoLanguage;
}

void LocalLanguage::setAskedLanguage(AllLanguage language) { getInstance()->askedLanguage = language; }

AllLanguage LocalLanguage::getAskedLanguage() { return getInstance()->askedLanguage; }

void LocalLanguage::loadChosenLanguage() {
    AllLanguage language = askedLanguage;
    if (language != kNoLanguage) {
        const std::string code = getLangStr(language);
        // The setting is written only when it differs from the stored code.
        if (MYGAMESAPCE::getLanguageCode() != code) MYGAMESAPCE::setLanguageCode(code);
    } else {
        const std::string stored = MYGAMESAPCE::getLanguageCode();
        language = languageOfCode(stored);
        if (language == kNoLanguage) {
            zen::logWarn("text", "stored language \"" + stored + "\" is not one the game has; playing in English");
            language = kEnglish;
        }
    }
    setLocalLanguage(language);
    // A table without the chosen column (it logged so) still gives English rather than keys.
    if (curLanguage == kNoLanguage && language != kEnglish) setLocalLanguage(kEnglish);
}

void LocalLanguage::unload() {
    // Without this reset, setLocalLanguage would return early for the same language and leave the
    // texts empty. The asked language and the table name are kept.
    curLanguage = kNoLanguage;
    texts.clear();
    missingKeys.clear();
}

void LocalLanguage::setLocalLanguage(AllLanguage language) {
    if (language == curLanguage) return;
    const std::string code = getLangStr(language);
    const CSVDataReader::Table rows = CSVDataReader::getCSVTableDataFormFile(csvName);
    // Column 0 holds the keys, so 0 can also stand for "not found", and the search starts at 1.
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
    // Nothing is changed before the column is known to exist, so a failed load leaves the previous
    // language and its texts in place.
    curLanguage = language;
    texts.clear();
    missingKeys.clear();
    for (const CSVDataReader::Row& row : rows) {
        // Every row is padded to the header's width, so it has the column.
        texts.emplace(row[0], row[column]);  // emplace keeps the first row of a repeated key
    }
}
