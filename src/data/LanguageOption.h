// The desktop program's --lang flag: the language the game starts in, kept for later starts.
#pragma once

#include <string>
#include <vector>

class LanguageOption {
public:
    static constexpr const char* kFlag = "--lang";

    // Takes "--lang CODE" out of the arguments and asks the texts for that language ("en" or
    // "zh-Hans"); without the flag no language is asked for. False, with one line in error, when the flag is given twice or its code is
    // missing or not one of those.
    static bool take(std::vector<std::string>& args, std::string& error);
    static std::string usage();
};
