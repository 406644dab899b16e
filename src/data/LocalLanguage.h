// Localised texts: one language column of the text table, looked up by key.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// Language numbers 0..10; 11 means that nothing is loaded.
using AllLanguage = int;

class LocalLanguage {
public:
    static constexpr AllLanguage kNoLanguage = 11;
    // The languages the text table has a column for.
    static constexpr AllLanguage kEnglish = 0;
    static constexpr AllLanguage kSimplifiedChinese = 3;

    static LocalLanguage* getInstance();

    // The text of `key` in the loaded language; the key itself when it is unknown or nothing is
    // loaded.
    static std::string get(const std::string& key);
    // get(templateKey) with every placeholder piece ("{p1}", ...) that `params` names replaced.
    static std::string get(const std::string& templateKey,
                           const std::unordered_map<std::string, std::string>& params);
    // A text a layout shows, written in English in the layout file: the loaded column's text of the
    // row keyed by it (spaces around it, which make room for a button's icon, are kept), or the
    // text as it is when the table has no such row. Layouts are loaded through it.
    static std::string translateShown(const std::string& text);
    // The looked-up text cut around its placeholders: "a {p1} b" gives "a ", "{p1}", " b".
    static std::vector<std::string> getSplitArray(const std::string& keyOrText);
    // Column header of a language: "zh-Hans" for 3..5, "en" for 0..2 and 6..10, else empty.
    static std::string getLangStr(AllLanguage language);
    // The language of a column header, exactly as written ("en", "zh-Hans"); kNoLanguage for any
    // other text.
    static AllLanguage languageOfCode(const std::string& code);

    // The language asked for when the program was started (kNoLanguage: none was asked for).
    static void setAskedLanguage(AllLanguage language);
    static AllLanguage getAskedLanguage();
    // Loads the language to play in: the one asked for, stored so that later starts keep it; else
    // the stored choice; else English. A stored code the game does not know, or a table without
    // the chosen column, gives English and one log line.
    void loadChosenLanguage();

    // Loads the language's column from the table file; the same language twice reads nothing,
    // and a language the table has no column for keeps the current texts.
    void setLocalLanguage(AllLanguage language);

    // Forgets the loaded texts, so the next setLocalLanguage reads the table again.
    void unload();

    AllLanguage getCurLanguage() const { return curLanguage; }
    // Keys looked up since the language was loaded that its table does not have (each is logged
    // once); they show as the key itself.
    const std::set<std::string>& getMissingKeys() const { return missingKeys; }
    // The table file, looked up through the engine's search path.
    void setCsvName(const std::string& name) { csvName = name; }

private:
    LocalLanguage() = default;

    AllLanguage curLanguage = kNoLanguage;
    std::unordered_map<std::string, std::string> texts;
    std::string csvName = "globalString-table.csv";
    std::set<std::string> missingKeys;
    AllLanguage askedLanguage = kNoLanguage;
};
