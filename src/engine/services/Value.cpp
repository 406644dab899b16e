// Conversions of the dynamic value type.
#include "engine/services/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zen {
namespace {

// Like atof: skips leading blanks, reads the longest number at the front, 0 when there is none.
double leadingNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t' || *first == '\n' || *first == '\r')) {
        ++first;
    }
    // std::from_chars does not accept a leading plus, so without this step "+5" would read as 0.
    if (first < last && *first == '+') ++first;
    double out = 0;
    auto [end, ec] = std::from_chars(first, last, out);
    // Text after the number is ignored, so "12px" gives 12. A number too large for a double
    // reports an error, so "1e999" gives 0, not infinity.
    return ec == std::errc() ? out : 0.0;
}

// Clamps before casting, because casting a double outside the int range is undefined behaviour.
// NaN gives 0, 3e9 gives 2147483647, and fractions are cut toward zero: -2.9 gives -2.
int toInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(d);
}

}  // namespace

bool Value::asBool() const {
    switch (getType()) {
        case Type::Bool: return std::get<bool>(data_);
        case Type::Int: return std::get<int>(data_) != 0;
        case Type::Float: return std::get<float>(data_) != 0.f;
        case Type::Double: return std::get<double>(data_) != 0.0;
        case Type::String: {
            const auto& s = std::get<std::string>(data_);
            // The comparison is exact, so "0.0" and "False" both count as true.
            return !(s.empty() || s == "0" || s == "false");
        }
        default: return false;
    }
}

int Value::asInt() const {
    switch (getType()) {
        case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
        case Type::Int: return std::get<int>(data_);
        case Type::Float: return toInt(std::get<float>(data_));
        case Type::Double: return toInt(std::get<double>(data_));
        // Text passes through double first, so "1e3" gives 1000 and "3.7" gives 3.
        case Type::String: return toInt(leadingNumber(std::get<std::string>(data_)));
        default: return 0;
    }
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Bool: return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Int: return std::get<int>(data_);
        case Type::Float: return std::get<float>(data_);
        case Type::Double: return std::get<double>(data_);
        case Type::String: return leadingNumber(std::get<std::string>(data_));
        default: return 0.0;
    }
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
        case Type::Int: return std::to_string(std::get<int>(data_));
        case Type::Float: {
            // The longest float needs 39 digits, a sign, a point and seven decimals, 48 characters
            // in all, so it fits.
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.7f", static_cast<double>(std::get<float>(data_)));
            return buffer;
        }
        case Type::Double: {
            char buffer[64];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(data_));
            // std::to_chars writes no terminating zero, so the string is built from the two
            // pointers.
            return ec == std::errc() ? std::string(buffer, end) : std::string();
        }
        case Type::String: return std::get<std::string>(data_);
        default: return {};
    }
}

const ValueVector& Value::asValueVector() const {
    // One shared empty list lets the call return a reference without altering the value.
    static const ValueVector empty;
    const auto* v = std::get_if<ValueVector>(&data_);
    return v ? *v : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    const auto* m = std::get_if<ValueMap>(&data_);
    return m ? *m : empty;
}

ValueVector& Value::asValueVector() {
    // Any other content is lost here: a Value holding 5 becomes an empty list. A non-const Value
    // picks this overload even when the caller means just to read.
    if (!std::holds_alternative<ValueVector>(data_)) data_ = ValueVector{};
    return std::get<ValueVector>(data_);
}

ValueMap& Value::asValueMap() {
    // As with the list form, switching the type discards what was held.
    if (!std::holds_alternative<ValueMap>(data_)) data_ = ValueMap{};
    return std::get<ValueMap>(data_);
}

}  // namespace zen
