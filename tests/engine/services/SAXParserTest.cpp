// Tests for the event-driven XML reader and the property-list reader built on it.
#include "engine/services/SAXParser.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlistReader.h"

namespace zen {
namespace {

// Records events as a compact trace: "<name a=b>", "[text]", "</name>".
struct Recorder : SAXDelegator {
    // Attributes appear in the order in which the parser hands them over, without quotes or
    // escapes, so kind='x &amp; y' in the input becomes kind=x & y in the trace.
    void startElement(const std::string& name, const SAXAttributes& attributes) override {
        trace += "<" + name;
        for (const auto& [k, v] : attributes) trace += " " + k + "=" + v;
        trace += ">";
    }
    void endElement(const std::string& name) override { trace += "</" + name + ">"; }
    // Each call writes its own pair of brackets. A text run delivered in two pieces would show as
    // "[a][b]" instead of "[ab]", which is how the trace exposes split text.
    void textHandler(std::string_view text) override { trace += "[" + std::string(text) + "]"; }
    std::string trace;
};

// Takes over the global log sink for its lifetime and keeps the message text only. The installed
// callback points at this object, so it must stay where it was built until its destructor puts the
// previous sink back.
struct LogCapture {
    LogCapture() {
        previous = setLogSink([this](LogLevel, std::string_view, std::string_view m) {
            lines.emplace_back(m);
        });
    }
    ~LogCapture() { setLogSink(previous); }
    std::vector<std::string> lines;
    LogSink previous;
};

TEST(SAXParserTest, DeliversNestedElementsAndWholeTextRuns) {
    // Entities, character references, CDATA and line breaks all make expat split the text.
    const char* xml =
        "<?xml version=\"1.0\"?>\n"
        "<apps version=\"2\">\n"
        "  <gift id=\"1\" kind='x &amp; y'>\n"
        "    <title>Stars &amp; Gems &#x263A;</title>\n"
        "    <info>line one\nline two<![CDATA[ <raw> ]]>end</info>\n"
        "    <empty/>\n"
        "  </gift>\n"
        "</apps>\n";
    Recorder r;
    SAXParser parser(&r);
    ASSERT_TRUE(parser.parse(std::string_view(xml)));
    // The line breaks and indentation between tags leave no brackets here, while the spaces around
    // <raw> and the break inside <info> are kept. <empty/> yields a start and an end event, just
    // like <empty></empty>.
    EXPECT_EQ(r.trace,
              "<apps version=2><gift id=1 kind=x & y><title>[Stars & Gems \u263A]</title>"
              "<info>[line one\nline two <raw> end]</info><empty></empty></gift></apps>");
    // Lines count from 1, so 0 is free to mean that no error occurred.
    EXPECT_EQ(parser.errorLine(), 0);
}

TEST(SAXParserTest, MalformedInputFailsWithItsLineNumber) {
    struct Case {
        const char* xml;
        int line;
    };
    const Case cases[] = {
        {"<a>\n<b>\n</a>", 3},
        {"<a>\n  <b x=\"1\" x=\"2\"/>\n</a>", 2},
        {"<a>unclosed", 1},
        {"", 1},
        {"not xml at all", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        Recorder r;
        SAXParser parser(&r);
        LogCapture log;
        EXPECT_FALSE(parser.parse(std::string_view(c.xml)));
        EXPECT_EQ(parser.errorLine(), c.line);
        EXPECT_NE(parser.lastError().find("line " + std::to_string(c.line)), std::string::npos)
            << parser.lastError();
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST(SAXParserTest, ADelegateExceptionReachesTheCallerIntact) {
    struct Thrower : Recorder {
        // Throws at the first end tag, that of <b/>. The start of <b> is already in the trace by
        // then, and nothing for <c/> may follow.
        void endElement(const std::string&) override { throw std::runtime_error("stop here"); }
    } t;
    SAXParser parser(&t);
    EXPECT_THROW(parser.parse(std::string_view("<a><b/><c/></a>")), std::runtime_error);
    EXPECT_EQ(t.trace, "<a><b>") << "no events after the throw";
}

TEST(PlistReaderTest, ReadsNestedDictionariesArraysAndScalars) {
    ValueMap m = PlistReader::readFile(ZINTRA_TEST_DATA_DIR "/engine_services/sample.plist");
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.at("maxParticles").getType(), Value::Type::Int);
    EXPECT_EQ(m.at("maxParticles").asInt(), 120);
    EXPECT_EQ(m.at("duration").asDouble(), -1.0);
    EXPECT_EQ(m.at("speed").asDouble(), 85.5);
    EXPECT_EQ(m.at("textureFileName").asString(), "Particle/star & dot.png");
    EXPECT_EQ(m.at("blendAdditive").getType(), Value::Type::Bool);
    EXPECT_TRUE(m.at("blendAdditive").asBool());
    EXPECT_FALSE(m.at("rotationIsDir").asBool());
    // The type is checked as well as the text, because a default-built Value also reads as "".
    EXPECT_EQ(m.at("emptyText").getType(), Value::Type::String);
    EXPECT_EQ(m.at("emptyText").asString(), "");
    // This is 2 to the power 32, too large for a 32-bit int, so it is read as a double.
    EXPECT_EQ(m.at("bigNumber").asDouble(), 4294967296.0);
    EXPECT_EQ(m.at("startColor").asValueMap().at("alpha").asDouble(), 0.5);

    const auto& frames = m.at("frames").asValueVector();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].asString(), "a.png");
    EXPECT_EQ(frames[1].asInt(), 3);
    EXPECT_EQ(frames[2].asValueMap().at("inner").asString(), "deep");
    EXPECT_EQ(frames[3].getType(), Value::Type::Vector);
    // This key follows the nested containers, so finding it shows that the reader came back to the
    // outer dictionary.
    EXPECT_EQ(m.at("afterNested").asString(), "still read");
    // The keys looked up above number eleven. A nested key such as alpha or inner leaking into the
    // top level would raise the count.
    EXPECT_EQ(m.size(), 11u);
}

TEST(PlistReaderTest, UnreadableInputGivesAnEmptyMapAndOneLogLine) {
    const char* cases[] = {
        "<plist><dict><key>a</key><integer>1</integer></plist>",  // mismatched tags
        "<plist><array><string>x</string></array></plist>",       // no dictionary at the top
        "\x01\x02 binary junk",
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        LogCapture log;
        EXPECT_TRUE(PlistReader::readString(xml).empty());
        EXPECT_EQ(log.lines.size(), 1u);
    }
    LogCapture log;
    EXPECT_TRUE(PlistReader::readFile("Particle/no-such-file.plist").empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace zen
