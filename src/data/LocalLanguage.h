// Localised texts: one language column of the text table, looked up by key.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

// Language numbers 0..10; 11 means that nothing is loaded.
using AllLanguage = int;

class LocalLanguage {
public:
    static constexpr AllLanguage kNoLanguage = 11;

    static LocalLanguage* getInstance();

    // The text of `key` in the loaded language; the key itself when it is unknown or nothing is
    // loaded.
    static std::string get(const std::string& key);
    // get(templateKey) with every placeholder piece ("{p1}", ...) that `params` names replaced.
    static std::string get(const std::string& templateKey,
                           const std::unordered_map<std::string, std::string>& params);
    // The looked-up text cut around its placeholders: "a {p1} b" gives "a ", "{p1}", " b".
    static std::vector<std::string> getSplitArray(const std::string& keyOrText);
    // Column header of a language: "zh-Hans" for 3..5, "en" for 0..2 and 6..10, else empty.
    static std::string getLangStr(AllLanguage language);

    // Loads the language's column from the table file; the same language twice reads nothing,
    // and a language the table has no column for keeps the current texts.
    void setLocalLanguage(AllLanguage language);

    // Forgets the loaded texts, so the next setLocalLanguage reads the table again.
    void unload();

    AllLanguage getCurLanguage() const { return curLanguage; }
    // The table file, looked up through the engine's search path.
    void setCsvName(const std::string& name) { csvName = name; }

private:
    LocalLanguage() = default;

    AllLanguage curLanguage = kNoLanguage;
    std::unordered_map<std::string, std::string> texts;
    std::string csvName = "globalString-table.csv";
};
