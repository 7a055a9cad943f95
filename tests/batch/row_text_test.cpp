// A row's TSV text: what the table writer escapes, wherever in a field it stands.

#include <gtest/gtest.h>

#include <string>

#include "voral/row_text.h"

namespace voral {
namespace {

// The escape of one byte as the TSV rows promise it, byte by byte.
std::string escaped(char c) {
    switch (c) {
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\\': return "\\\\";
        case '\0': return "\\0";
        default: return std::string(1, c);
    }
}

// Fields are scanned a word at a time past their clean bytes: a byte to escape, or one
// just beside the escaped ones (0x0e, 0x1f, 0x5b, 0x5d, high bytes), at every place of
// a field some words long, must come out as that byte alone would.
TEST(RowTextTsv, EscapesEachSpecialByteAtAnyPlaceInALongField) {
    const std::string bytes("\t\n\r\\\0\x0e\x1f\x0c\x5b\x5d\x7f\x80\xff", 13);
    for (const char c : bytes) {
        for (std::size_t at = 0; at < 27; ++at) {
            screen_row row;
            row.input = std::string(27, 'x');
            row.input[at] = c;
            const std::string line = format_row(row, row_format::tsv);
            const std::string want = std::string(at, 'x') + escaped(c) + std::string(26 - at, 'x');
            ASSERT_EQ(line.substr(0, line.find('\t')), want)
                << "byte " << int(static_cast<unsigned char>(c)) << " at " << at;
        }
    }
}

}  // namespace
}  // namespace voral
