#include "voral/row_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "voral/detail/ratio_text.h"
#include "voral/detail/utf8.h"
#include "voral/measures.h"

namespace voral {

const std::array<row_field<screen_row>, 13> row_fields = {{
    {"input", field_kind::text, [](const screen_row& r) { return text_value(r.input); }},
    {"code", field_kind::text, [](const screen_row& r) { return text_value(r.code); }},
    {"kesto", field_kind::verdict, [](const screen_row& r) { return text_value(verdict_name(r.kesto)); }},
    {"mirel", field_kind::verdict, [](const screen_row& r) { return text_value(verdict_name(r.mirel)); }},
    {"reason", field_kind::text, [](const screen_row& r) { return text_value(r.reason); }},
    {"insertion", field_kind::text_or_null, [](const screen_row& r) { return text_value(r.insertion); }},
    {"insertion_size", field_kind::count, [](const screen_row& r) { return count_value(r.insertion_size); }},
    {"host", field_kind::text_or_null, [](const screen_row& r) { return text_value(r.host); }},
    {"host_size", field_kind::count, [](const screen_row& r) { return count_value(r.host_size); }},
    {"ratio", field_kind::ratio, [](const screen_row& r) { return ratio_value(r.ratio); }},
    {"segments", field_kind::count, [](const screen_row& r) { return count_value(r.segments); }},
    {"domains", field_kind::count, [](const screen_row& r) { return count_value(r.domains); }},
    {"source", field_kind::text, [](const screen_row& r) { return text_value(r.source); }, true},
}};

std::string_view field_kind_name(field_kind kind) {
    constexpr std::array<std::string_view, 7> names{"text",  "text_or_null", "verdict", "count",
                                                    "ratio", "decimal",      "flag"};
    return names[static_cast<std::size_t>(kind)];
}

std::size_t row_field_count(bool source_column) {
    return field_count(std::span<const row_field<screen_row>>(row_fields), source_column);
}

std::optional<row_format> row_format_named(std::string_view name) {
    if (name == "tsv") return row_format::tsv;
    if (name == "jsonl") return row_format::jsonl;
    if (name == "text") return row_format::text;
    if (name == "csv") return row_format::csv;
    return std::nullopt;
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
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A table rather than find_first_of: fields are short, and the set's own search per
// byte costs more than the field.
constexpr std::array<bool, 256> tsv_specials = [] {
    std::array<bool, 256> special{};
    for (const char c : {'\t', '\n', '\r', '\\', '\0'}) special[static_cast<unsigned char>(c)] = true;
    return special;
}();

bool tsv_special(char c) { return tsv_specials[static_cast<unsigned char>(c)]; }

// Whether one of the eight bytes of w may be special: each is below 0x0e (tab, line
// feed, carriage return and NUL are) or a backslash, or none is.
bool word_may_be_special(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const std::uint64_t backslashes = w ^ (ones * static_cast<unsigned char>('\\'));
    return (((w - ones * 0x0e) & ~w) | ((backslashes - ones) & ~backslashes)) & highs;
}

// The first special byte of s, or its size; eight bytes at a time past the clean ones.
std::size_t first_tsv_special(std::string_view s) {
    std::size_t at = 0;
    for (std::uint64_t w = 0; at + 8 <= s.size(); at += 8) {
        std::memcpy(&w, s.data() + at, 8);
        if (word_may_be_special(w)) break;
    }
    while (at < s.size() && !tsv_special(s[at])) ++at;
    return at;
}

// Appends s to out with tabs, line ends, backslashes and NULs escaped; the runs between
// them go in whole, as a million rows a run spend their time here.
void append_tsv(std::string& out, std::string_view s) {
    const std::size_t first = first_tsv_special(s);
    if (first == s.size()) {  // nearly every field
        out.append(s);
        return;
    }
    std::size_t at = 0;
    for (std::size_t i = first; i < s.size(); ++i) {
        if (!tsv_special(s[i])) continue;
        out.append(s.substr(at, i - at));
        switch (s[i]) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            default: out += "\\0"; break;
        }
        at = i + 1;
    }
    out.append(s.substr(at));
}

// A JSON string. Bytes that are not valid UTF-8 (file names may hold any byte) are
// written as U+FFFD so that every line stays valid JSON.
void append_json_string(std::string& out, std::string_view s) {
    out += '"';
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
        } else if (const std::size_t len = utf8_length(s, i); len == 0) {
            out += "\\ufffd";
        } else {
            out.append(s.substr(i, len));
            i += len - 1;
        }
    }
    out += '"';
}

// A number, or nothing when there is none. A decimal that is not finite is none: JSON
// has no word for it.
void append_number(std::string& out, const field_value& v) {
    char text[batch::ratio_digits_size];
    if (v.number)
        out.append(text, std::to_chars(text, text + sizeof text, *v.number).ptr);
    else if (v.ratio)
        out.append(text, batch::ratio_digits(text, *v.ratio));
    else if (v.decimal && std::isfinite(*v.decimal))
        out += measure_text(*v.decimal);
    else if (v.flag)
        out += *v.flag ? "true" : "false";
}

bool numeric(field_kind kind) {
    return kind == field_kind::count || kind == field_kind::ratio || kind == field_kind::decimal ||
           kind == field_kind::flag;
}

void append_json_field(std::string& out, field_kind kind, const field_value& v) {
    if (numeric(kind)) {
        if (field_has_value(kind, v))
            append_number(out, v);
        else
            out += "null";
    } else if (kind == field_kind::text_or_null && v.text.empty()) {
        out += "null";
    } else {
        append_json_string(out, v.text);
    }
}

// "dom/1hpv_flap.domains (1hpv): kesto FAIL, mirel PASS: why.": the sentence of a row,
// naming the screens run.
void append_sentence(std::string& out, const screen_row& row) {
    append_tsv(out, row.input);
    if (!row.code.empty()) {
        out += " (";
        append_tsv(out, row.code);
        out += ")";
    }
    out += ":";
    // Each screen's verdict column, by its name, where the screen ran.
    const char* between = " ";
    for (const row_field<screen_row>& f : row_fields) {
        if (f.kind != field_kind::verdict) continue;
        const std::string_view v = f.value(row).text;
        if (v == verdict_name(verdict::not_run)) continue;
        out.append(between).append(f.name).append(" ").append(v);
        between = ", ";
    }
    if (!row.reason.empty()) {
        out += ": ";
        append_tsv(out, row.reason);
    }
    out += ".\n";
}

}  // namespace

void field_line::add_name(std::string_view name) {
    if (!first_) out_ += format_ == row_format::csv ? ',' : '\t';
    first_ = false;
    out_ += name;
}

void field_line::add(std::string_view name, field_kind kind, const field_value& value) {
    switch (format_) {
        case row_format::jsonl:
            out_ += first_ ? "{\"" : ",\"";
            out_ += name;
            out_ += "\":";
            append_json_field(out_, kind, value);
            break;
        case row_format::csv:
            if (!first_) out_ += ',';
            if (numeric(kind))
                append_number(out_, value);
            else
                append_csv(out_, value.text);
            break;
        default:
            if (!first_) out_ += '\t';
            if (numeric(kind))
                append_number(out_, value);
            else
                append_tsv(out_, value.text);
            break;
    }
    first_ = false;
}

void field_line::finish() {
    switch (format_) {
        case row_format::jsonl: out_ += first_ ? "{}\n" : "}\n"; break;
        case row_format::csv: out_ += "\r\n"; break;
        default: out_ += '\n'; break;
    }
}

std::string row_header(row_format format, bool source_column) {
    return fields_header(std::span<const row_field<screen_row>>(row_fields), format, source_column);
}

std::string format_row(const screen_row& row, row_format format, bool source_column) {
    std::string out;
    append_row(out, row, format, source_column);
    return out;
}

void append_row(std::string& out, const screen_row& row, row_format format, bool source_column) {
    switch (format) {
        case row_format::text: append_sentence(out, row); return;
        default: append_fields(out, std::span<const row_field<screen_row>>(row_fields), row, format, source_column);
    }
}

bool field_has_value(field_kind kind, const field_value& v) {
    switch (kind) {
        case field_kind::text:
        case field_kind::text_or_null: return !v.text.empty();
        case field_kind::verdict: return true;
        case field_kind::count: return v.number.has_value();
        case field_kind::ratio: return v.ratio.has_value();
        case field_kind::decimal: return v.decimal && std::isfinite(*v.decimal);
        case field_kind::flag: return v.flag.has_value();
    }
    return true;
}

}  // namespace voral
