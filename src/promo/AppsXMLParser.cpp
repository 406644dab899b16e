// Reads the promotion catalogue: a sequence of "gift" elements, each one app.
#include "promo/AppsXMLParser.h"

#include <cstdint>
#include <limits>

namespace {

// Turns catalogue XML into a list of apps through SAX callbacks. A start tag names the current
// field, text collects in text_, and the matching end tag stores it in building_. The end of an
// entry moves building_ into apps_. Each parse first clears this shared state, so one parser can
// be used again.
constexpr const char* kEntryElement = "gift";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

bool AppsXMLParser::parseWithString(std::string_view xml) {
    apps_.clear();
    building_ = AppDetail{};
    currentName_.clear();
    text_.clear();
    sawText_ = false;
    zen::SAXParser parser(this);
    return parser.parse(xml);
}

void AppsXMLParser::startElement(const std::string& name, const zen::SAXAttributes&) {
    // A child's start tag replaces its parent's name, so the indentation gathered for the parent
    // is discarded.
    currentName_ = name;
    text_.clear();
    sawText_ = false;
}

void AppsXMLParser::textHandler(std::string_view text) {
    if (currentName_.empty()) return;  // text after a child closed belongs to no field
    // Appended because a SAX parser may deliver one element's text in several pieces.
    text_.append(text);
    sawText_ = true;
}

void AppsXMLParser::endElement(const std::string& name) {
    if (name == currentName_) {
        // An element without text leaves its field alone, while one holding just spaces sets it to
        // empty.
        if (sawText_) store(currentName_, trimmed(text_));
        currentName_.clear();
        text_.clear();
        sawText_ = false;
    }
    if (name == kEntryElement) {
        apps_.push_back(std::move(building_));
        // A fresh entry keeps fields missing from the next app from showing this app's values.
        building_ = AppDetail{};
    }
}

void AppsXMLParser::store(const std::string& name, const std::string& text) {
    if (name == "title") {
        building_.title = text;
    } else if (name == "icon_imagePath") {
        building_.icon_imagePath = text;
    } else if (name == "packagename") {
        building_.packagename = text;
    } else if (name == "icon_gifPath") {
        building_.icon_gifPath = text;
    } else if (name == "info") {
        building_.info = text;
    } else if (name == "icon_bannerPath") {
        building_.icon_bannerPath = text;
    } else if (name == "appid") {
        building_.appid = leadingInt(text);
    }
}

int32_t AppsXMLParser::leadingInt(std::string_view text) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    int64_t value = 0;
    // One above the largest int32_t, so that -2147483648 can still be reached.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Capping after every digit keeps the product far inside 64 bits however long the number
        // is. "3000000000" ends as 2147483647, and "-12ab" gives -12.
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}
