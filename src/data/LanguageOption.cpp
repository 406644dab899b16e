// The desktop program's --lang flag: the language the game starts in, kept for later starts.
#include "data/LanguageOption.h"

#include "data/LocalLanguage.h"

namespace {

std::string knownCodes() {
    return LocalLanguage::getLangStr(LocalLanguage::kEnglish) + " or " +
           LocalLanguage::getLangStr(LocalLanguage::kSimplifiedChinese);
}

}  // namespace

bool LanguageOption::take(std::vector<std::string>& args, std::string& error) {
    AllLanguage asked = LocalLanguage::kNoLanguage;
    for (size_t i = 0; i < args.size();) {
        if (args[i] != kFlag) {
            ++i;
            continue;
        }
        if (asked != LocalLanguage::kNoLanguage) {
            error = std::string(kFlag) + " given twice";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = std::string(kFlag) + " needs a language: " + knownCodes();
            return false;
        }
        asked = LocalLanguage::languageOfCode(args[i + 1]);
        if (asked == LocalLanguage::kNoLanguage) {
            error = std::string(kFlag) + " " + args[i + 1] + " is not a language the game has (" +
                    knownCodes() + ")";
            return false;
        }
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    // Set every time, so a command line without the flag asks for nothing.
    LocalLanguage::setAskedLanguage(asked);
    return true;
}

std::string LanguageOption::usage() {
    return "  --lang CODE           play in this language from now on: " + knownCodes() + "\n";
}
