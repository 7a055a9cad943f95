#pragma once
// A row's fields, in one table per kind of row, and the texts a row is written as:
// tab-separated or RFC 4180 CSV with a header row, JSON lines, or (screened rows) a
// sentence. Every writer of columns (these, the reports' pages, the Python columns) takes
// its names and order from the table, and every table is written by the one field_line,
// so that escaping and numbers are written alike whatever the row.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "voral/screen_batch.h"

namespace voral {

// How a field is written.
enum class field_kind {
    text,          // a string
    text_or_null,  // a string, in JSON null when empty
    verdict,       // verdict_name
    count,         // an integer; empty (JSON null) when none
    ratio,         // nine significant digits (batch::ratio_digits); empty (JSON null) when none
    decimal,       // the shortest decimal that reads back (measure_text); empty (JSON null) when none
    flag,          // true or false; empty (JSON null) when none
};

// "text", "text_or_null", "verdict", "count", "ratio", "decimal", "flag".
std::string_view field_kind_name(field_kind kind);

// One field's value in a row: text for text kinds and verdicts, number for counts,
// ratio for ratios, decimal for decimals, flag for flags.
struct field_value {
    std::string_view text;
    std::optional<long long> number;
    std::optional<float> ratio;
    std::optional<double> decimal;
    std::optional<bool> flag;
};

// Whether a field of kind holds a value: a text not empty, a number that is there (a
// decimal that is finite); a verdict always does. What is written empty, or null, where not.
bool field_has_value(field_kind kind, const field_value& v);

// A field's value of each kind, for the tables' entries.
inline field_value text_value(std::string_view s) {
    field_value v;
    v.text = s;
    return v;
}
template <class T>
field_value count_value(const std::optional<T>& n) {
    field_value v;
    if (n) v.number = static_cast<long long>(*n);
    return v;
}
inline field_value ratio_value(const std::optional<float>& x) {
    field_value v;
    v.ratio = x;
    return v;
}
inline field_value decimal_value(const std::optional<double>& x) {
    field_value v;
    v.decimal = x;
    return v;
}
inline field_value flag_value(const std::optional<bool>& x) {
    field_value v;
    v.flag = x;
    return v;
}

template <class Row>
struct row_field {
    std::string_view name;
    field_kind kind;
    field_value (*value)(const Row&);
    bool when_asked = false;  // written only when asked for (source_column)
};

// The columns of a screened row, in order; those written only when asked for come last,
// so that the others keep their places.
extern const std::array<row_field<screen_row>, 13> row_fields;

// The number of fields of a table a row writes: all with when_asked, else those always
// written.
template <class Row>
std::size_t field_count(std::span<const row_field<Row>> fields, bool when_asked) {
    std::size_t n = 0;
    for (const row_field<Row>& f : fields) n += when_asked || !f.when_asked;
    return n;
}

// The number of fields a screened row writes: all with source_column, else those always written.
std::size_t row_field_count(bool source_column);

enum class row_format { tsv, jsonl, text, csv };

std::optional<row_format> row_format_named(std::string_view name);

// One line of fields in tsv, csv or jsonl, added field by field. In tsv a tab, line feed,
// carriage return, backslash or NUL inside a field is written \t, \n, \r, \\ or \0, so
// that every row is one line; in csv a field that holds a comma, quote, CR or LF is in
// double quotes, lines ended by CR LF; in jsonl a field without a value is null, and
// bytes that are not UTF-8 are U+FFFD. A header line is the fields' names (tsv, csv;
// nothing in jsonl).
class field_line {
public:
    field_line(std::string& out, row_format format) : out_(out), format_(format) {}
    void add(std::string_view name, field_kind kind, const field_value& value);
    void add_name(std::string_view name);
    void finish();

private:
    std::string& out_;
    row_format format_;
    bool first_ = true;
};

// A table's header line in format (empty for jsonl and text).
template <class Row>
std::string fields_header(std::span<const row_field<Row>> fields, row_format format, bool when_asked) {
    if (format != row_format::tsv && format != row_format::csv) return "";
    std::string out;
    field_line line(out, format);
    for (const row_field<Row>& f : fields)
        if (when_asked || !f.when_asked) line.add_name(f.name);
    line.finish();
    return out;
}

// A row of a table appended to out as a line of format (tsv, csv or jsonl).
template <class Row>
void append_fields(std::string& out, std::span<const row_field<Row>> fields, const Row& row, row_format format,
                   bool when_asked) {
    field_line line(out, format);
    for (const row_field<Row>& f : fields)
        if (when_asked || !f.when_asked) line.add(f.name, f.kind, f.value(row));
    line.finish();
}

// The header line of format (empty for those without one); with source_column, a
// source column last.
std::string row_header(row_format format, bool source_column = false);

// One row as a line of format, with its line feed: twelve fields in tsv and csv, the five
// of every row, the numbers of a FAIL (empty in tsv, null in jsonl, where they do not
// apply), and the number of domains read (empty or null when none could be). With
// source_column, the row's source follows as a thirteenth field (in jsonl "source").
std::string format_row(const screen_row& row, row_format format, bool source_column = false);
// The same, appended to out.
void append_row(std::string& out, const screen_row& row, row_format format, bool source_column = false);

}  // namespace voral
