// Property-list reading: a stack of open containers fed by the SAX events.
#include "engine/services/PlistReader.h"

#include <charconv>
#include <limits>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SAXParser.h"

namespace zen {
namespace {

// Turns property-list XML into nested Value containers. build runs the parser with a Builder as
// its listener: opening a dict or array pushes it on a stack, closing it moves it into the
// container below, and the outermost one becomes the result. The text of a key element waits in
// key_ until the next value or container claims it. Failures give an empty map and a warning, so
// the result alone does not tell them from an empty dictionary.
constexpr const char* kTag = "plist";

bool isLeaf(const std::string& name) {
    return name == "string" || name == "real" || name == "integer" || name == "date" ||
           name == "data" || name == "true" || name == "false";
}

Value leafValue(const std::string& element, const std::string& text) {
    if (element == "true") return Value(true);
    if (element == "false") return Value(false);
    if (element == "integer") {
        long long n = 0;
        const char* first = text.data();
        const char* last = first + text.size();
        while (first < last && (*first == ' ' || *first == '\n' || *first == '\t')) ++first;
        // from_chars does not accept a leading plus sign.
        if (first < last && *first == '+') ++first;
        auto [end, ec] = std::from_chars(first, last, n);
        if (ec == std::errc::result_out_of_range) {
            double d = 0;
            std::from_chars(first, last, d);
            return Value(d);
        }
        if (ec != std::errc()) return Value(0);
        // Values beyond int become doubles: 3000000000 is returned as 3000000000.0, while 42 stays
        // an int. Text without a number gave 0 above.
        if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min()) {
            return Value(static_cast<double>(n));
        }
        return Value(static_cast<int>(n));
    }
    if (element == "real") {
        double d = 0;
        const char* first = text.data();
        const char* last = first + text.size();
        while (first < last && (*first == ' ' || *first == '\n' || *first == '\t')) ++first;
        if (first < last && *first == '+') ++first;
        std::from_chars(first, last, d);
        return Value(d);
    }
    // Dates and data stay as their raw text; nothing is decoded.
    return Value(text);
}

class Builder : public SAXDelegator {
public:
    void startElement(const std::string& name, const SAXAttributes&) override {
        // Drops the white space between tags, so it cannot leak into the next value.
        text_.clear();
        if (name == "dict" || name == "array") {
            Open& top = open_.emplace_back();
            // The key is taken when the container opens, since keys inside it would overwrite key_
            // before it closes.
            top.key = takeKey();
            if (name == "dict") {
                top.value.asValueMap();
            } else {
                top.value.asValueVector();
            }
        }
    }

    void textHandler(std::string_view text) override { text_.append(text); }

    void endElement(const std::string& name) override {
        if (name == "key") {
            key_ = text_;
        } else if (isLeaf(name)) {
            add(leafValue(name, text_), takeKey());
        } else if ((name == "dict" || name == "array") && !open_.empty()) {
            Open done = std::move(open_.back());
            open_.pop_back();
            if (open_.empty()) {
                // The first outermost container wins; later ones are ignored.
                if (!root_) root_ = std::move(done.value);
            } else {
                add(std::move(done.value), std::move(done.key));
            }
        }
        text_.clear();
    }

    std::optional<Value> root_;

private:
    struct Open {
        Value value;
        std::optional<std::string> key;  // where it goes in its parent dictionary
    };

    std::optional<std::string> takeKey() {
        auto key = std::move(key_);
        // A moved-from optional still counts as set, so without the reset the next value would
        // seem to have a key.
        key_.reset();
        return key;
    }

    void add(Value value, std::optional<std::string> key) {
        if (open_.empty()) return;
        Value& parent = open_.back().value;
        if (parent.getType() == Value::Type::Vector) {
            parent.asValueVector().push_back(std::move(value));
        } else if (key) {
            // A repeated key keeps its last value, and a dictionary value without a key is
            // dropped.
            parent.asValueMap()[*key] = std::move(value);
        }
    }

    std::vector<Open> open_;
    std::optional<std::string> key_;
    std::string text_;
};

ValueMap build(std::string_view xml, const std::string& what) {
    Builder builder;
    SAXParser parser(&builder);
    // The parser stays quiet because the warning below carries its error together with the list's
    // name.
    parser.setLogErrors(false);
    if (!parser.parse(xml)) {
        logWarn(kTag, "unreadable property list " + what + ": " + parser.lastError());
        return {};
    }
    // A list whose outermost container is an array ends here too.
    if (!builder.root_ || builder.root_->getType() != Value::Type::Map) {
        logWarn(kTag, "property list " + what + " has no top-level dictionary");
        return {};
    }
    return std::move(builder.root_->asValueMap());
}

}  // namespace

ValueMap PlistReader::readFile(const std::string& name) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        logWarn(kTag, "property list not found: " + name);
        return {};
    }
    auto data = FileUtils::getInstance()->getDataFromFile(path);
    return build(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), name);
}

ValueMap PlistReader::readString(std::string_view xml) { return build(xml, "(text)"); }

}  // namespace zen
