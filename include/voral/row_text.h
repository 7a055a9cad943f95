#pragma once
// A screened row's fields, in one table, and the texts a row is written as: tab-separated
// or RFC 4180 CSV with a header row, JSON lines, or a sentence. Every writer of columns
// (these, the report's page, the Python columns) takes its names and order from the table.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "voral/screen_batch.h"

namespace voral {

// How a field is written.
enum class field_kind {
    text,           // a string
    text_or_null,   // a string, in JSON null when empty
    verdict,        // verdict_name
    count,          // an integer; empty (JSON null) when none
    ratio,          // nine significant digits (batch::ratio_digits); empty (JSON null) when none
};

// "text", "text_or_null", "verdict", "count", "ratio".
std::string_view field_kind_name(field_kind kind);

// One field's value in a row: text for text kinds and verdicts, number for counts,
// ratio for ratios.
struct field_value {
    std::string_view text;
    std::optional<long long> number;
    std::optional<float> ratio;
};

struct row_field {
    std::string_view name;
    field_kind kind;
    field_value (*value)(const screen_row&);
    bool when_asked = false;  // written only when asked for (source_column)
};

// The columns of a row, in order; those written only when asked for come last, so that
// the others keep their places.
extern const std::array<row_field, 13> row_fields;

// The number of fields a row writes: all with source_column, else those always written.
std::size_t row_field_count(bool source_column);

enum class row_format { tsv, jsonl, text, csv };

std::optional<row_format> row_format_named(std::string_view name);

// The header line of format (empty for those without one); with source_column, a
// source column last.
std::string row_header(row_format format, bool source_column = false);

// One row as a line of format, with its line feed. In tsv a tab, line feed, carriage
// return, backslash or NUL inside a field is written \t, \n, \r, \\ or \0, so that every
// row is one line of twelve fields: the five of every row, the numbers of a FAIL (empty
// in tsv, null in jsonl, where they do not apply), and the number of domains read (empty
// or null when none could be). In csv the same fields, a field that holds a comma, quote,
// CR or LF in double quotes, lines ended by CR LF. With source_column, the row's source
// follows as a thirteenth field (in jsonl "source").
std::string format_row(const screen_row& row, row_format format, bool source_column = false);
// The same, appended to out.
void append_row(std::string& out, const screen_row& row, row_format format, bool source_column = false);

}  // namespace voral
