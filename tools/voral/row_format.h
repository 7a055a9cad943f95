#pragma once
// How `voral screen` writes its rows: tab-separated or RFC 4180 CSV with a header row,
// JSON lines, or a sentence per row; and the one-line summary of a run.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "voral/screen_batch.h"

namespace voral::cli {

enum class row_format { tsv, jsonl, text, csv };

std::optional<row_format> format_named(std::string_view name);

// The header line of format (empty for those without one); with source_column, a
// source column last.
std::string header(row_format format, bool source_column = false);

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

// Verdicts counted over a run, for the summary line.
struct tally {
    std::size_t inputs = 0;
    std::size_t errors = 0;  // rows with an ERROR
    std::array<std::size_t, verdict_count> kesto{};  // by verdict_index
    std::array<std::size_t, verdict_count> mirel{};
    void add(const screen_row& row);
};

// "voral: 6 inputs in 0.02 s; kesto 5 PASS, 1 FAIL, 0 ERROR; mirel ..." for the screens run.
std::string summary(const tally& t, bool kesto, bool mirel, double seconds);

}  // namespace voral::cli
