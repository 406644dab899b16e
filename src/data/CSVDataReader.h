// A small CSV reader with its own rules for line ends, quoted fields and short rows.
#pragma once

#include <string>
#include <vector>

// The rules are deliberately simple and are relied on by the text table as written: a quoted
// field is found by counting quote characters per line, doubled quotes are not collapsed, and
// every row is padded to the field count of the first line.
class CSVDataReader {
public:
    using Row = std::vector<std::string>;
    using Table = std::vector<Row>;

    // Reads the file through the engine's search path; a missing or empty file gives no rows.
    static Table getCSVTableDataFormFile(const std::string& fileName);
    // Parses a whole CSV text into rows.
    static Table csvTableData(const std::string& text);

    // Splits a text into logical lines: physical lines, then quoted fields spanning lines joined.
    static void readLines(std::vector<std::string>& lines, const std::string& text);
    // Joins each line holding an odd number of quotes with the line after it.
    static void parseLine(std::vector<std::string>& lines);
    // Splits one logical line into fields (replacing what `fields` held).
    static void parseCSV(Row& fields, const std::string& line);
    // The same, then pads with empty fields up to `minFields`.
    static void parseCSV(Row& fields, const std::string& line, int minFields);
    // How many fields parseCSV finds in the line (0 for an empty line).
    static int getColumnCnt(const std::string& line);
};
