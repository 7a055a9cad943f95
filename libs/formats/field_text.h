#pragma once
// The fields of a table's lines as its readers take them apart (CathDomall, chopping
// tables): how a line is split, a count or a number read, a line passed over, a field
// shown in a message, and a line's error worded.

#include <string>
#include <string_view>
#include <vector>

namespace voral::formats {

// What a reader throws while it reads one line: the line becomes an error record
// ("line N: what"), and reading goes on with the next line.
struct bad_line {
    std::string what;
};

// "line N: what", as every line error of the table readers is written.
std::string line_error(int number_of_line, std::string_view what);

// In quotes, bytes outside printable ASCII as \xNN, cut short when long, so that a line
// of binary garbage still gives a readable reason.
std::string quoted(std::string_view s);

// The most bytes a table's chain or domain id may have: the longest real ones (AlphaFold
// model names) have some tens, and a row repeats its id in several columns.
constexpr std::size_t max_id_bytes = 1000;

// An id as a row shows it: itself, or one longer than max_id_bytes cut to its first 40
// bytes, those outside printable ASCII as \xNN, and "...".
std::string shown_id(std::string_view id);
// The same into out, whose storage a short id reuses.
void set_shown_id(std::string& out, std::string_view id);

// "" for an id of max_id_bytes or fewer, else why it cannot be a row's id.
std::string long_id_error(std::string_view id, const char* what);

// Throws bad_line when id is too long to be a row's id.
void check_id(std::string_view id, const char* what);

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A whole field as a decimal int, an optional minus sign allowed.
bool to_int(std::string_view s, int& value);
// A whole field as a non-negative decimal int (no sign).
bool to_count(std::string_view s, int& value);

// Blanks a chopping table's line may start with, and those that separate CathDomall's
// fields (a '\r' among them).
inline constexpr std::string_view table_blanks = " \t\v\f";
inline constexpr std::string_view cdf_blanks = " \t\r\v\f";

// A line that holds no record: only blanks, or its first other character '#'.
bool skipped(std::string_view line, std::string_view blanks = table_blanks);

// The fields of a line cut at runs of the blanks, none of them empty; appended to out.
void split_runs(std::string_view line, std::string_view blanks, std::vector<std::string_view>& out);

// A comma-separated line as RFC 4180 has it: a field in double quotes may hold commas,
// its quotes taken off (a doubled quote inside is left doubled: no field read as a
// count or a range holds one); appended to out.
void split_csv(std::string_view line, std::vector<std::string_view>& out);

// The fields of a line: split at tabs when it has one (fields may then be empty or hold
// blanks), else at runs of blanks; or with sep ',' as CSV, '\t' at every tab, ' ' at
// runs of blanks and tabs.
std::vector<std::string_view> split_fields(std::string_view line, char sep = 0);
// The same into out, emptied first: a reader of millions of lines keeps one.
void split_fields(std::string_view line, char sep, std::vector<std::string_view>& out);

// A domain's number as its id ends: "01", "12", "123".
std::string two_digits(int k);
// A domain's id from its chain's: "<chain id>_NN", NN two_digits(k).
std::string numbered_id(std::string_view chain_id, int k);
// The same into id, its storage reused.
void set_numbered_id(std::string& id, std::string_view chain_id, int k);

}  // namespace voral::formats
