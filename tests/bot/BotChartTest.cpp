// The bot's chart: well-formed SVG whose every point sits where the report's rate puts it on the
// chart's own axes, and a file that is written whole or not at all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/GameModeSource.h"
#include "bot/BotChart.h"
#include "bot/BotReport.h"
#include "bot/BotRunner.h"
#include "engine/services/SAXParser.h"

namespace {

// Reads the drawn SVG back through the XML parser and compares it with figures recomputed from the
// bot reports. SvgReader flattens the document into a list of Elements in document order, each
// tagged with the class and series of the group around it. The tests pick markers, lines and tick
// labels out of that list by those tags. The axes come from the drawn tick labels, so the layout
// may change as long as points and labels agree. A fixture with its own temporary directory covers
// saving the chart to a file.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::string group;   // class of the nearest enclosing group with one
    std::string series;  // data-series of the enclosing series group
    // Throws when the attribute is missing or doesn't start with a number, so a malformed element
    // ends the test instead of counting as 0.
    double number(const std::string& attribute) const {
        return std::stod(attributes.at(attribute));
    }
};

// Every element of the document in order, through the engine's XML reader (expat).
class SvgReader : public zen::SAXDelegator {
public:
    // Appends to elements without clearing them, so each document needs a fresh reader. On
    // failure, error holds the parser's message.
    bool read(const std::string& svg) {
        zen::SAXParser parser(this);
        parser.setLogErrors(false);
        const bool ok = parser.parse(svg);
        error = parser.lastError();
        return ok;
    }

    void startElement(const std::string& name, const zen::SAXAttributes& attributes) override {
        Element e;
        e.name = name;
        for (const auto& [key, value] : attributes) e.attributes[key] = value;
        // Taken before this element's own group is pushed, so a g element carries the tags of its
        // parent, not its own.
        e.group = groups_.empty() ? "" : groups_.back().first;
        e.series = groups_.empty() ? "" : groups_.back().second;
        if (name == "g") {
            const auto cls = e.attributes.find("class");
            const auto series = e.attributes.find("data-series");
            // Every g pushes one entry, even with neither attribute, because endElement pops one
            // for every g. What the group doesn't state is inherited: a g without a class inside
            // "legend" still counts as "legend".
            groups_.emplace_back(cls != e.attributes.end() ? cls->second : e.group,
                                 series != e.attributes.end() ? series->second : e.series);
        }
        // An index rather than a pointer, since growing elements can move what it holds.
        open_.push_back(elements.size());
        elements.push_back(std::move(e));
    }
    void endElement(const std::string& name) override {
        if (name == "g") groups_.pop_back();
        open_.pop_back();
    }
    // The parser may deliver one text in several pieces, so they are appended. Text goes to the
    // innermost open element only; a parent doesn't collect its children's text.
    void textHandler(std::string_view text) override {
        if (!open_.empty()) elements[open_.back()].text += text;
    }

    // Elements named `name` inside groups of class `group`.
    std::vector<const Element*> find(const std::string& name, const std::string& group) const {
        std::vector<const Element*> out;
        for (const Element& e : elements)
            if (e.name == name && e.group == group) out.push_back(&e);
        // The pointers lead into elements, so they stay valid only while the reader lives and
        // parses nothing more.
        return out;
    }
    // Returns the first text element matching the label exactly, or null. It works for any group
    // of texts, the legend included.
    const Element* tickLabel(const std::string& group, const std::string& label) const {
        for (const Element* e : find("text", group))
            if (e->text == label) return e;
        return nullptr;
    }

    std::vector<Element> elements;
    std::string error;

private:
    std::vector<std::pair<std::string, std::string>> groups_;  // class, series
    std::vector<size_t> open_;
};

BotReport playedReport(BotPolicyKind policy, int mode, int runs, int maxLevel) {
    BotOptions options;
    options.runs = runs;
    options.mode = mode;
    options.policy = policy;
    // The seed is the same for every report, so they differ only by policy, mode and number of
    // runs or levels.
    options.seed = 5;
    options.maxLevel = maxLevel;
    BotReport report(options);
    for (const BotRunResult& run : BotRunner::playAll(options)) report.add(run);
    return report;
}

// Has to spell the series exactly as the chart does in data-series and in the legend, for example
// "greedy, mode 4"; otherwise no marker is found.
std::string labelOf(const BotReport& report) {
    return std::string(BotPolicy::name(report.options().policy)) + ", mode " +
           std::to_string(report.options().mode);
}

TEST(BotChartTest, EveryPointSitsAtItsReportedRateOnTheChartsOwnAxes) {
    // Two policies in mode 4 and one in mode 5: a line each, rates from 100% down to 0%, and the
    // later levels reached by fewer than kFewRuns runs.
    const std::vector<BotReport> reports = {
        playedReport(BotPolicyKind::Random, 4, 40, 30),
        playedReport(BotPolicyKind::Greedy, 4, 40, 30),
        playedReport(BotPolicyKind::Greedy, 5, 40, 30),
    };
    BotChart chart;
    for (const BotReport& r : reports) chart.add(r);
    SvgReader svg;
    ASSERT_TRUE(svg.read(chart.svg())) << svg.error;
    // Elements are in document order, so the first one is the root.
    ASSERT_EQ(svg.elements.front().name, "svg");
    EXPECT_EQ(svg.elements.front().attributes.at("xmlns"), "http://www.w3.org/2000/svg");

    // The axes as drawn: the 0% and 100% labels, the labels of level 1 and of another tick.
    const Element* zero = svg.tickLabel("rate-ticks", "0%");
    const Element* full = svg.tickLabel("rate-ticks", "100%");
    ASSERT_TRUE(zero && full);
    const auto levelTicks = svg.find("text", "level-ticks");
    ASSERT_GE(levelTicks.size(), 3u);
    ASSERT_EQ(levelTicks.front()->text, "1");
    const double x1 = levelTicks.front()->number("x");
    const int otherLevel = std::stoi(levelTicks.back()->text);
    // Horizontal distance between neighbouring levels, measured from the first to the last tick.
    // If the last tick were labelled 30, the distance would be divided by 29.
    const double perLevel = (levelTicks.back()->number("x") - x1) / (otherLevel - 1);
    EXPECT_TRUE(svg.find("text", "target-ticks").empty()) << "two modes have two sets of targets";

    for (const BotReport& report : reports) {
        const std::string label = labelOf(report);
        SCOPED_TRACE(label);
        std::vector<const Element*> markers, lines;
        for (const Element& e : svg.elements) {
            if (e.series != label) continue;
            if (e.name == "circle") markers.push_back(&e);
            if (e.name == "polyline") lines.push_back(&e);
        }
        ASSERT_EQ(lines.size(), 1u);
        std::string points;
        size_t at = 0;
        // Makes sure each report really has a level with few runs; without one, the check of the
        // fill would only ever see the ordinary case.
        bool someFew = false;
        for (size_t i = 0; i < report.levels().size(); ++i) {
            const BotReport::LevelStats& l = report.levels()[i];
            // A level nobody attempted has no rate and must have no marker. That is why at counts
            // markers separately from the level index i.
            if (l.attempts == 0) continue;
            ASSERT_LT(at, markers.size());
            const Element& m = *markers[at++];
            const int level = static_cast<int>(i) + 1;
            EXPECT_EQ(m.attributes.at("data-level"), std::to_string(level));
            EXPECT_EQ(m.attributes.at("data-passes"), std::to_string(l.passes));
            EXPECT_EQ(m.attributes.at("data-attempts"), std::to_string(l.attempts));
            const double rate = static_cast<double>(l.passes) / l.attempts;
            // Interpolates between the heights of the two labels. With 0% at y 300 and 100% at y
            // 100, a rate of 0.25 belongs at 300 + 0.25 * (100 - 300) = 250.
            EXPECT_NEAR(m.number("cy"),
                        zero->number("y") + rate * (full->number("y") - zero->number("y")), 0.011)
                << "level " << level;
            EXPECT_NEAR(m.number("cx"), x1 + (level - 1) * perLevel, 0.011) << "level " << level;
            const bool few = l.attempts < BotChart::kFewRuns;
            someFew = someFew || few;
            // Checks both directions: white fill for levels with few runs, and another fill for
            // all the rest.
            EXPECT_EQ(m.attributes.at("fill") == "#ffffff", few) << "level " << level;
            // Joined from the markers' attribute text, not from numbers, so the polyline must
            // repeat the same digits in the same order.
            points +=
                (points.empty() ? "" : " ") + m.attributes.at("cx") + "," + m.attributes.at("cy");
        }
        // Catches surplus markers, which the loop above would not reach.
        EXPECT_EQ(at, markers.size());
        EXPECT_TRUE(someFew);
        EXPECT_EQ(lines.front()->attributes.at("points"), points) << "the line joins the points";
        EXPECT_NE(svg.tickLabel("legend", label), nullptr) << "named in the legend";
    }
}

TEST(BotChartTest, ASingleLevelOrNoLineAtAllStillDrawsAValidChart) {
    BotOptions options;
    options.maxLevel = 1;
    BotReport one(options);
    BotRunResult run;
    // One entry, so the run covers level 1 alone. The level axis then has no extent, and the empty
    // chart has no data whatever; both invite a division by zero.
    run.passed = {true};
    one.add(run);
    BotChart single;
    single.add(one);
    BotChart empty;
    for (const BotChart* chart : {&single, &empty}) {
        const std::string text = chart->svg();
        SvgReader svg;
        ASSERT_TRUE(svg.read(text)) << svg.error;
        // Searches the whole text, since a bad coordinate written as nan or inf would still be
        // well-formed XML.
        EXPECT_EQ(text.find("nan"), std::string::npos);
        EXPECT_EQ(text.find("inf"), std::string::npos);
        EXPECT_NE(svg.tickLabel("level-ticks", "1"), nullptr);
    }
    SvgReader svg;
    ASSERT_TRUE(svg.read(single.svg()));
    const Element* target = svg.tickLabel("target-ticks", "1k");
    ASSERT_NE(target, nullptr) << "one mode: level 1's target under its tick";
    for (const Element& e : svg.elements) {
        if (e.name == "circle" && e.series == "greedy, mode 4") {
            // Compared as text, so marker and target label must be written with identical digits.
            EXPECT_EQ(e.attributes.at("cx"), target->attributes.at("x"));
        }
    }
}

class BotChartFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a modifiable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zintra-bot-chart-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(BotChartFileTest, TheChartIsWrittenWholeOrRefusedBeforeTheRuns) {
    BotChart chart;
    chart.add(playedReport(BotPolicyKind::Greedy, 4, 3, 5));
    const std::string path = (dir_ / "chart.svg").string();
    { std::ofstream(path) << "an older chart"; }
    std::string error;
    // The path already holds a file, so this covers replacing a chart, not just creating one.
    ASSERT_TRUE(BotChart::checkWritable(path, &error)) << error;
    ASSERT_TRUE(chart.save(path, &error)) << error;
    std::stringstream written;
    written << std::ifstream(path).rdbuf();
    EXPECT_EQ(written.str(), chart.svg());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1)
        << "nothing left beside it";

    // Two paths that can't be written: one is itself a directory, the other lies in a directory
    // that doesn't exist.
    for (const std::string& bad : {dir_.string(), (dir_ / "missing" / "chart.svg").string()}) {
        error.clear();
        EXPECT_FALSE(BotChart::checkWritable(bad, &error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
        EXPECT_FALSE(chart.save(bad, &error)) << bad;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir_));
    // Still only chart.svg: the refused saves neither created the missing directory nor left a
    // partial file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

}  // namespace
