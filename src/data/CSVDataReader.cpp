// CSV parsing for the text table.
#include "data/CSVDataReader.h"

#include <algorithm>

#include "engine/services/FileUtils.h"
#include "engine/ui/Utf8.h"

namespace {

bool startsWithQuote(const std::string& s) { return !s.empty() && s.front() == '"'; }
bool endsWithQuote(const std::string& s) { return !s.empty() && s.back() == '"'; }

// Cuts at every comma; a trailing comma gives no empty last piece.
std::vector<std::string> cutAtCommas(const std::string& line) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < line.size()) {
        const size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            pieces.push_back(line.substr(start));
            break;
        }
        pieces.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}

}  // namespace

CSVDataReader::Table CSVDataReader::getCSVTableDataFormFile(const std::string& fileName) {
    return csvTableData(zen::FileUtils::getInstance()->getStringFromFile(fileName));
}

CSVDataReader::Table CSVDataReader::csvTableData(const std::string& text) {
    std::vector<std::string> lines;
    readLines(lines, text);
    Table rows;
    if (lines.empty()) return rows;
    const int columns = getColumnCnt(lines.front());
    rows.reserve(lines.size());
    for (const std::string& line : lines) {
        Row fields;
        parseCSV(fields, line, columns);
        rows.push_back(std::move(fields));
    }
    return rows;
}

void CSVDataReader::readLines(std::vector<std::string>& lines, const std::string& text) {
    const std::string separator = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    size_t start = 0;
    while (start < text.size()) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parseLine(lines);
}

void CSVDataReader::parseLine(std::vector<std::string>& lines) {
    // One pass: the parity of a joined line's quotes is the sum of its parts' parities, so a
    // stray quote early in a long table costs no more than reading it once.
    std::vector<std::string> joined;
    joined.reserve(lines.size());
    size_t i = 0;
    while (i < lines.size()) {
        std::string line = std::move(lines[i++]);
        bool odd = std::count(line.begin(), line.end(), '"') % 2 == 1;
        while (!line.empty() && odd && i < lines.size()) {
            const std::string& next = lines[i++];
            line += '\n';
            line += next;
            odd ^= std::count(next.begin(), next.end(), '"') % 2 == 1;
        }
        joined.push_back(std::move(line));
    }
    lines = std::move(joined);
}

void CSVDataReader::parseCSV(Row& fields, const std::string& line) {
    fields.clear();
    const std::vector<std::string> pieces = cutAtCommas(line);
    size_t k = 0;
    while (k < pieces.size()) {
        const std::string& piece = pieces[k];
        if (!startsWithQuote(piece)) {
            fields.push_back(piece);
            ++k;
            continue;
        }
        if (endsWithQuote(piece)) {
            // A lone quote counts as both ends and leaves an empty field.
            fields.push_back(piece.size() < 2 ? std::string() : piece.substr(1, piece.size() - 2));
            ++k;
            continue;
        }
        // A quoted field that the comma cut: gather pieces up to the one that closes it, an empty
        // piece, or the end of the line.
        std::string field = piece.substr(1);
        field += ',';
        ++k;
        while (k < pieces.size()) {
            const std::string& next = pieces[k];
            ++k;
            if (next.empty() || endsWithQuote(next) || k == pieces.size()) {
                // The last character goes: the closing quote, or whatever the line ended on,
                // which in a translated column may take several bytes.
                if (endsWithQuote(next)) {
                    field += next.substr(0, next.size() - 1);
                } else if (!next.empty()) {
                    field += zen::Utf8::dropLast(next);
                }
                break;
            }
            field += next;
            field += ',';
        }
        fields.push_back(std::move(field));
    }
}

void CSVDataReader::parseCSV(Row& fields, const std::string& line, int minFields) {
    parseCSV(fields, line);
    while (static_cast<int>(fields.size()) < minFields) fields.emplace_back();
}

int CSVDataReader::getColumnCnt(const std::string& line) {
    Row fields;
    parseCSV(fields, line);
    return static_cast<int>(fields.size());
}
