// Tests for the dynamic value type's conversions.
#include "engine/services/Value.h"

#include <gtest/gtest.h>

namespace zen {
namespace {

// Checks the value type by reading each stored kind as bool, int, double and text, then by round
// trips through text and through nested containers. Conversions never fail here: a mismatch gives
// a zero, an empty text or an empty container.
TEST(ValueTest, ConvertsBetweenTypesLikeTheDataFilesNeed) {
    struct Case {
        Value value;
        bool b;
        int i;
        double d;
        std::string s;
    };
    // Text is read by its leading number, so "12abc" gives 12 and "word" gives 0, though both are
    // true as bools. Fractions are cut toward zero, and 1e300 is held at INT_MAX.
    const Case cases[] = {
        {Value(), false, 0, 0.0, ""},
        {Value(true), true, 1, 1.0, "true"},
        {Value(-42), true, -42, -42.0, "-42"},
        {Value(0.05f), true, 0, 0.05f, "0.0500000"},
        {Value(1766470000.123), true, 1766470000, 1766470000.123, "1766470000.123"},
        {Value(2.75), true, 2, 2.75, "2.75"},
        {Value(-2.75), true, -2, -2.75, "-2.75"},
        {Value("1766470000.5"), true, 1766470000, 1766470000.5, "1766470000.5"},
        {Value("12abc"), true, 12, 12.0, "12abc"},
        {Value(""), false, 0, 0.0, ""},
        {Value("false"), false, 0, 0.0, "false"},
        {Value("word"), true, 0, 0.0, "word"},
        {Value(1e300), true, INT_MAX, 1e300, "1e+300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.value.asBool(), c.b);
        EXPECT_EQ(c.value.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.d);
        EXPECT_EQ(c.value.asString(), c.s);
    }
}

TEST(ValueTest, DoubleTextReadsBackToTheSameDouble) {
    for (double d : {0.1, 1766470000.001, 1766470123.456789, 1e-7}) {
        // Compared exactly, with no tolerance: some doubles need 17 significant digits to survive
        // the trip through text.
        EXPECT_EQ(Value(Value(d).asString()).asDouble(), d);
    }
}

TEST(ValueTest, ContainersNestAndWrongTypesGiveEmptyOnes) {
    ValueMap inner{{"n", Value(3)}};
    Value v(ValueMap{{"list", Value(ValueVector{Value(1), Value(inner)})}});
    EXPECT_EQ(v.getType(), Value::Type::Map);
    const auto& list = v.asValueMap().at("list").asValueVector();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].asValueMap().at("n").asInt(), 3);
    EXPECT_TRUE(Value(5).asValueMap().empty());
    EXPECT_TRUE(Value("x").asValueVector().empty());
    EXPECT_EQ(Value(ValueVector{Value(1)}), Value(ValueVector{Value(1)}));
}

}  // namespace
}  // namespace zen
