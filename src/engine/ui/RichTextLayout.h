// Line breaking for rich text: pieces of text and fixed-size boxes flowed into lines of a width.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zen {

class RichTextLayout {
public:
    // Width of a piece of text in the element's font (real font metrics in the engine).
    using Measure = std::function<float(std::string_view)>;

    struct Piece {
        bool isText = true;
        std::string text;       // text pieces; "\n" forces a new line
        Measure measure;        // text pieces
        float lineHeight = 0;   // text pieces: height of one line of the font
        float boxWidth = 0;     // boxes (images, custom nodes)
        float boxHeight = 0;
    };

    struct Run {
        size_t piece = 0;    // index into the pieces given to layout()
        std::string text;    // the part of the piece on this line (empty for boxes)
        float x = 0;         // from the left edge of the line
        float width = 0;
        float height = 0;
    };

    struct Line {
        std::vector<Run> runs;
        float width = 0;
        float height = 0;
        float top = 0;  // distance from the top of the whole text to the top of this line
    };

    struct Result {
        std::vector<Line> lines;
        float width = 0;   // widest line
        float height = 0;  // sum of the line heights plus the gaps between lines
    };

    // wrapWidth <= 0 means no wrapping (only "\n" breaks). lineGap is added between lines.
    static Result layout(const std::vector<Piece>& pieces, float wrapWidth, float lineGap = 0);
};

}  // namespace zen
