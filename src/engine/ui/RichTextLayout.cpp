// Greedy line filling: words break at spaces, ideographs between any two characters, and a word
// wider than a whole line is cut by characters so nothing ever runs past the wrap width.
#include "engine/ui/RichTextLayout.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

namespace zen {

namespace {

// Scripts written without spaces may break anywhere between characters.
bool breaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// A word with the spaces that follow it; "\n" is a token of its own.
std::vector<std::string> tokenize(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    bool inSpaces = false;
    auto flush = [&] {
        if (!current.empty()) tokens.push_back(std::move(current));
        current.clear();
        inSpaces = false;
    };
    for (size_t pos = 0, step = 0; pos < text.size(); pos += step) {
        const char32_t cp = Utf8::decodeAt(text, pos, step);
        const std::string_view bytes = text.substr(pos, step);
        if (cp == '\n') {
            flush();
            tokens.emplace_back("\n");
        } else if (cp == ' ' || cp == '\t') {
            current.append(bytes);
            inSpaces = true;
        } else if (breaksAnywhere(cp)) {
            flush();
            tokens.emplace_back(bytes);
        } else {
            if (inSpaces) flush();
            current.append(bytes);
        }
    }
    flush();
    return tokens;
}

std::string_view trimTrailingSpaces(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

class LineBuilder {
public:
    LineBuilder(float wrap, float gap) : wrap_(wrap), gap_(gap) { lines_.emplace_back(); }

    bool wraps() const { return wrap_ > 0; }
    float x() const { return x_; }
    bool lineEmpty() const { return lines_.back().runs.empty(); }
    float room() const { return wrap_ - x_; }

    void newLine(float minHeight) {
        finish(minHeight);
        lines_.emplace_back();
        x_ = 0;
    }

    void addBox(size_t piece, float w, float h) {
        lines_.back().runs.push_back({piece, {}, x_, w, h});
        lastMeasure_ = nullptr;
        x_ += w;
    }

    // Appends text to the line's last run of the same piece, or starts a run.
    void addText(size_t piece, std::string_view text, const RichTextLayout::Measure& measure,
                 float height) {
        auto& runs = lines_.back().runs;
        if (runs.empty() || runs.back().piece != piece) runs.push_back({piece, {}, x_, 0, height});
        Run& run = runs.back();
        run.text.append(text);
        run.width = measure(run.text);
        lastMeasure_ = &measure;
        x_ = run.x + run.width;
    }

    // Width the line would reach with `text` appended to this piece's run (trailing spaces hang).
    float widthWith(size_t piece, std::string_view text, const RichTextLayout::Measure& measure) const {
        const auto& runs = lines_.back().runs;
        if (!runs.empty() && runs.back().piece == piece) {
            const std::string joined = runs.back().text + std::string(text);
            return runs.back().x + measure(trimTrailingSpaces(joined));
        }
        return x_ + measure(trimTrailingSpaces(text));
    }

    RichTextLayout::Result result(float minHeight) {
        finish(minHeight);
        RichTextLayout::Result out;
        float top = 0;
        for (size_t i = 0; i < lines_.size(); ++i) {
            auto& line = lines_[i];
            line.top = top;
            top += line.height + (i + 1 < lines_.size() ? gap_ : 0);
            out.width = std::max(out.width, line.width);
        }
        out.height = top;
        out.lines = std::move(lines_);
        return out;
    }

private:
    using Run = RichTextLayout::Run;

    void finish(float minHeight) {
        auto& line = lines_.back();
        // Spaces at the end of a line take no room, so centred and right-aligned text lines up.
        if (!line.runs.empty() && lastMeasure_ && !line.runs.back().text.empty()) {
            Run& last = line.runs.back();
            const std::string_view trimmed = trimTrailingSpaces(last.text);
            if (trimmed.empty()) {
                line.runs.pop_back();
            } else if (trimmed.size() != last.text.size()) {
                last.text.resize(trimmed.size());
                last.width = (*lastMeasure_)(last.text);
            }
        }
        lastMeasure_ = nullptr;
        float h = line.runs.empty() ? minHeight : 0;
        float w = 0;
        for (const auto& run : line.runs) {
            h = std::max(h, run.height);
            w = std::max(w, run.x + run.width);
        }
        line.height = h;
        line.width = w;
    }

    float wrap_;
    float gap_;
    float x_ = 0;
    const RichTextLayout::Measure* lastMeasure_ = nullptr;
    std::vector<RichTextLayout::Line> lines_;
};

}  // namespace

RichTextLayout::Result RichTextLayout::layout(const std::vector<Piece>& pieces, float wrapWidth,
                                              float lineGap) {
    LineBuilder lines(wrapWidth, lineGap);
    float lastTextHeight = 0;  // an empty line (two "\n" in a row) keeps the height of the text

    for (size_t index = 0; index < pieces.size(); ++index) {
        const Piece& piece = pieces[index];
        if (!piece.isText) {
            if (lines.wraps() && !lines.lineEmpty() && piece.boxWidth > lines.room())
                lines.newLine(lastTextHeight);
            lines.addBox(index, piece.boxWidth, piece.boxHeight);
            continue;
        }
        if (!piece.measure) continue;
        lastTextHeight = piece.lineHeight;
        for (const std::string& token : tokenize(piece.text)) {
            if (token == "\n") {
                lines.newLine(piece.lineHeight);
                continue;
            }
            const bool fits = !lines.wraps() || lines.widthWith(index, token, piece.measure) <= wrapWidth;
            if (fits) {
                lines.addText(index, token, piece.measure, piece.lineHeight);
                continue;
            }
            if (!lines.lineEmpty()) lines.newLine(piece.lineHeight);
            // Leading spaces never start a wrapped line.
            std::string_view rest = token;
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            if (rest.empty()) continue;
            if (lines.widthWith(index, rest, piece.measure) <= wrapWidth) {
                lines.addText(index, rest, piece.measure, piece.lineHeight);
                continue;
            }
            // Too long for any line: cut it character by character.
            for (size_t pos = 0, step = 0; pos < rest.size(); pos += step) {
                Utf8::decodeAt(rest, pos, step);
                const std::string_view ch = rest.substr(pos, step);
                if (!lines.lineEmpty() && lines.widthWith(index, ch, piece.measure) > wrapWidth)
                    lines.newLine(piece.lineHeight);
                lines.addText(index, ch, piece.measure, piece.lineHeight);
            }
        }
    }
    return lines.result(lastTextHeight);
}

}  // namespace zen
