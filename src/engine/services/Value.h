// A small dynamic value (null, bool, number, text, list, dictionary) and its text conversions.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace zen {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// Conversions are lenient in the way settings and data files need: text reads as the number
// it starts with (0 when none), numbers read as text in decimal. A float turns into text with
// exactly seven digits after the point ("0.0500000"); a double into its shortest text that reads
// back to the same double.
class Value {
public:
    enum class Type { Null, Bool, Int, Float, Double, String, Vector, Map };

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v ? v : "")) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(ValueVector v) : data_(std::move(v)) {}
    Value(ValueMap v) : data_(std::move(v)) {}

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::Null; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    double asDouble() const;
    std::string asString() const;
    // An empty list or dictionary when the value holds something else; the writable forms turn
    // such a value into an empty list or dictionary first.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const { return data_ == other.data_; }

private:
    std::variant<std::monostate, bool, int, float, double, std::string, ValueVector, ValueMap>
        data_;
};

}  // namespace zen
