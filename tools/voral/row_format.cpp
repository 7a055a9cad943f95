/*
 * Turns screen rows into text in one of four formats, and a run's verdict counts into a closing
 * line. append_row does the work for every format and format_row wraps it; each format has its own
 * way to make a field harmless: backslash escapes in tsv and text, quotes in csv, JSON escapes in
 * jsonl. The header, the tsv branch and the csv branch each spell out the column order, so a
 * column added or moved must change in all three. tally::add gathers the counts that summary later
 * prints.
 */
#include "row_format.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <initializer_list>

namespace voral::cli {

// The match is exact and case-sensitive: "TSV" gives nullopt.
std::optional<row_format> format_named(std::string_view name) {
    if (name == "tsv") return row_format::tsv;
    if (name == "jsonl") return row_format::jsonl;
    if (name == "text") return row_format::text;
    if (name == "csv") return row_format::csv;
    return std::nullopt;
}

namespace {

// The columns of tsv and csv, in order; source only when asked for, last, so that the
// others keep their places.
constexpr std::array<std::string_view, 13> columns = {"input",     "code",           "kesto", "mirel",
                                                      "reason",    "insertion",      "insertion_size",
                                                      "host",      "host_size",      "ratio",
                                                      "segments",  "domains",        "source"};

}  // namespace

std::string header(row_format format, bool source_column) {
    if (format != row_format::tsv && format != row_format::csv) return "";
    std::string out;
    // Source is the last of the 13 columns, so stopping one short drops it and nothing else;
    // append_row must be given the same source_column for rows to line up with the header.
    for (std::size_t k = 0; k < columns.size() - (source_column ? 0 : 1); ++k) {
        if (k > 0) out += format == row_format::tsv ? '\t' : ',';
        out += columns[k];
    }
    return out + (format == row_format::tsv ? "\n" : "\r\n");
}

namespace {

// A field of RFC 4180 CSV: in double quotes, its quotes doubled, when it holds a comma,
// a quote, a carriage return or a line feed.
void append_csv(std::string& out, std::string_view s) {
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(s);
        return;
    }
    out += '"';
    for (const char c : s) {
        // A quote goes out twice, once here and once as itself: a"b,c becomes "a""b,c".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A table rather than find_first_of: fields are short, and the set's own search per
// byte costs more than the field.
constexpr std::array<bool, 256> tsv_specials = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {'\t', '\n', '\r', '\\', '\0'}) special[c] = true;
    return special;
}();

// Where char is signed, a byte from 0x80 up is negative and would index before the table without
// the cast.
bool tsv_special(char c) { return tsv_specials[static_cast<unsigned char>(c)]; }

// Appends s to out with tabs, line ends, backslashes and NULs escaped; the runs between
// them go in whole, as a million rows a run spend their time here.
void append_tsv(std::string& out, std::string_view s) {
    std::size_t first = 0;
    while (first < s.size() && !tsv_special(s[first])) ++first;
    if (first == s.size()) {  // nearly every field
        out.append(s);
        return;
    }
    std::size_t at = 0;
    // Starts at the first special byte, but at is still 0, so the first append takes in the plain
    // text before it. For a, tab, b: first is 1, "a" goes in, then \t, at becomes 2, and the
    // append after the loop adds "b".
    for (std::size_t i = first; i < s.size(); ++i) {
        if (!tsv_special(s[i])) continue;
        out.append(s.substr(at, i - at));
        switch (s[i]) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            // Only NUL is left here, as tsv_special lets through just the five bytes of its table.
            default: out += "\\0"; break;
        }
        at = i + 1;
    }
    // When the field ends in a special byte, at equals the size; substr allows that and gives an
    // empty tail.
    out.append(s.substr(at));
}

std::string tsv_field(std::string_view s) {
    std::string out;
    append_tsv(out, s);
    return out;
}

// A JSON string. Bytes that are not valid UTF-8 (file names may hold any byte) are
// written as U+FFFD so that every line stays valid JSON.
std::string json_string(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Length of a well-formed UTF-8 sequence starting here, 0 if there is none.
            std::size_t len = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
            // Comes before the loop below, which reads s[i + k]: a sequence cut off by the end of
            // the text must not be read past it.
            if (len == 0 || i + len > s.size()) len = 0;
            for (std::size_t k = 1; k < len; ++k)
                if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) len = 0;
            // Overlong three-byte forms, surrogates, and code points beyond U+10FFFF.
            if (len == 3) {
                // The lead byte alone does not settle these cases, the second does: after 0xe0 a
                // value under 0xa0 would encode a code point below U+0800, and after 0xed one from
                // 0xa0 up a surrogate.
                const auto c1 = static_cast<unsigned char>(s[i + 1]);
                if ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 >= 0xa0)) len = 0;
            } else if (len == 4) {
                const auto c1 = static_cast<unsigned char>(s[i + 1]);
                if ((c == 0xf0 && c1 < 0x90) || (c == 0xf4 && c1 >= 0x90)) len = 0;
            }
            if (len == 0) {
                // Only the lead byte is used up, and the next one is tried afresh, so valid text
                // after a bad byte survives. The bytes ed a0 80 give three replacement characters,
                // one each.
                out += "\\ufffd";
            } else {
                out.append(s.substr(i, len));
                // The loop's own ++i accounts for the last byte of the sequence.
                i += len - 1;
            }
        }
    }
    return out + "\"";
}

// The caller picks what stands for a missing number: an empty field in csv, null in jsonl.
template <class T>
std::string number(const std::optional<T>& n, std::string_view none) {
    return n ? std::to_string(*n) : std::string(none);
}

template <class T>
void append_number(std::string& out, const std::optional<T>& n) {
    if (!n) return;
    // A 64-bit integer takes at most 20 characters, sign included, so to_chars has room for it. It
    // writes no NUL, hence the append up to the returned end.
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, *n).ptr);
}

// Nine significant digits tell every float apart, and read back (in double precision
// too) they are above 1.6 exactly when the float is.
std::string ratio_number(const std::optional<float>& r, std::string_view none) {
    if (!r) return std::string(none);
    char text[32];
    // The float nearest 1.6 is a little above it and prints as 1.60000002, which still reads as
    // above 1.6; fewer digits could round it to 1.6 and contradict the verdict.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*r));
    return text;
}

}  // namespace

std::string format_row(const screen_row& row, row_format format, bool source_column) {
    std::string out;
    append_row(out, row, format, source_column);
    return out;
}

// Adds to out without clearing it, so a caller can gather many rows in one string.
void append_row(std::string& out, const screen_row& row, row_format format, bool source_column) {
    switch (format) {
        case row_format::tsv:
        {
            append_tsv(out, row.input);
            out += '\t';
            append_tsv(out, row.code);
            out += '\t';
            out += verdict_name(row.kesto);
            out += '\t';
            out += verdict_name(row.mirel);
            out += '\t';
            append_tsv(out, row.reason);
            out += '\t';
            append_tsv(out, row.insertion);
            out += '\t';
            // A missing number adds nothing, but the tabs around it are still written, so later
            // fields keep their columns.
            append_number(out, row.insertion_size);
            out += '\t';
            append_tsv(out, row.host);
            out += '\t';
            append_number(out, row.host_size);
            out += '\t';
            if (row.ratio) out += ratio_number(row.ratio, "");
            out += '\t';
            append_number(out, row.segments);
            out += '\t';
            append_number(out, row.domains);
            if (source_column) {
                out += '\t';
                append_tsv(out, row.source);
            }
            out += '\n';
            return;
        }
        case row_format::csv: {
            // In the order of columns, with source last, so that the loop can leave it out by its
            // count as header does.
            const std::string fields[] = {row.input,
                                          row.code,
                                          std::string(verdict_name(row.kesto)),
                                          std::string(verdict_name(row.mirel)),
                                          row.reason,
                                          row.insertion,
                                          number(row.insertion_size, ""),
                                          row.host,
                                          number(row.host_size, ""),
                                          ratio_number(row.ratio, ""), number(row.segments, ""),
                                          number(row.domains, ""), row.source};
            for (std::size_t k = 0; k < std::size(fields) - (source_column ? 0 : 1); ++k) {
                if (k > 0) out += ',';
                // Line feeds and tabs stay as they are inside the quotes, so unlike a tsv row, a
                // csv row can span several lines.
                append_csv(out, fields[k]);
            }
            out += "\r\n";
            return;
        }
        case row_format::jsonl:
            // An empty insertion or host becomes null, while an empty code or reason stays an
            // empty string. Numbers go in without quotes.
            out += "{\"input\":" + json_string(row.input) + ",\"code\":" + json_string(row.code) +
                   ",\"kesto\":" + json_string(verdict_name(row.kesto)) +
                   ",\"mirel\":" + json_string(verdict_name(row.mirel)) +
                   ",\"reason\":" + json_string(row.reason) +
                   ",\"insertion\":" + (row.insertion.empty() ? "null" : json_string(row.insertion)) +
                   ",\"insertion_size\":" + number(row.insertion_size, "null") +
                   ",\"host\":" + (row.host.empty() ? "null" : json_string(row.host)) +
                   ",\"host_size\":" + number(row.host_size, "null") +
                   ",\"ratio\":" + ratio_number(row.ratio, "null") +
                   ",\"segments\":" + number(row.segments, "null") +
                   ",\"domains\":" + number(row.domains, "null") +
                   (source_column ? ",\"source\":" + json_string(row.source) : std::string()) + "}\n";
            return;
        case row_format::text: {
            // The tsv escapes serve here too, so that a line feed in a name cannot split the
            // sentence over two lines.
            append_tsv(out, row.input);
            if (!row.code.empty()) out += " (" + tsv_field(row.code) + ")";
            out += ":";
            // A screen that was not run is left out of the sentence, and the comma appears only
            // between two that were: "x: kesto PASS, mirel FAIL: reason." against "x: kesto PASS."
            const bool kesto = row.kesto != verdict::not_run, mirel = row.mirel != verdict::not_run;
            if (kesto) out.append(" kesto ").append(verdict_name(row.kesto));
            if (kesto && mirel) out += ",";
            if (mirel) out.append(" mirel ").append(verdict_name(row.mirel));
            if (!row.reason.empty()) out += ": " + tsv_field(row.reason);
            out += ".\n";
            return;
        }
    }
}

// Each row adds one to both arrays, whatever its verdicts, not_run included, so the counts of
// either screen add up to inputs.
void tally::add(const screen_row& row) {
    ++inputs;
    if (row.error()) ++errors;
    ++kesto[verdict_index(row.kesto)];
    ++mirel[verdict_index(row.mirel)];
}

namespace {

// "; kesto 5 PASS, 1 FAIL, 0 ERROR": a screen's count of each verdict it gives.
std::string counts_text(std::string_view screen, const std::array<std::size_t, verdict_count>& counts,
                        std::initializer_list<verdict> given) {
    std::string out = "; " + std::string(screen);
    const char* between = " ";
    for (const verdict v : given) {
        // Only the verdicts in given are printed, in that order; a count under another verdict
        // does not show in the line.
        out.append(between).append(std::to_string(counts[verdict_index(v)])).append(" ").append(verdict_name(v));
        between = ", ";
    }
    return out;
}

}  // namespace

std::string summary(const tally& t, bool kesto, bool mirel, double seconds) {
    char text[256];
    std::snprintf(text, sizeof text, "voral: %zu input%s in %.2f s", t.inputs,
                  t.inputs == 1 ? "" : "s", seconds);
    std::string out = text;
    // The lists differ: none is printed for mirel alone, and zero counts are printed as well, so
    // the line keeps its shape from run to run.
    if (kesto) out += counts_text("kesto", t.kesto, {verdict::pass, verdict::fail, verdict::error});
    if (mirel) out += counts_text("mirel", t.mirel, {verdict::pass, verdict::fail, verdict::none, verdict::error});
    return out + "\n";
}

}  // namespace voral::cli
