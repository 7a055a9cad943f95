#include "row_format.h"

#include <cstdio>

namespace voral::cli {

std::optional<row_format> format_named(std::string_view name) {
    if (name == "tsv") return row_format::tsv;
    if (name == "jsonl") return row_format::jsonl;
    if (name == "text") return row_format::text;
    return std::nullopt;
}

std::string header(row_format format) {
    return format == row_format::tsv ? "input\tcode\tkesto\tmirel\treason\n" : "";
}

namespace {

std::string tsv_field(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            case '\0': out += "\\0"; break;
            default: out += c;
        }
    }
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
            if (len == 0 || i + len > s.size()) len = 0;
            for (std::size_t k = 1; k < len; ++k)
                if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) len = 0;
            // Overlong three-byte forms, surrogates, and code points beyond U+10FFFF.
            if (len == 3) {
                const auto c1 = static_cast<unsigned char>(s[i + 1]);
                if ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 >= 0xa0)) len = 0;
            } else if (len == 4) {
                const auto c1 = static_cast<unsigned char>(s[i + 1]);
                if ((c == 0xf0 && c1 < 0x90) || (c == 0xf4 && c1 >= 0x90)) len = 0;
            }
            if (len == 0) {
                out += "\\ufffd";
            } else {
                out.append(s.substr(i, len));
                i += len - 1;
            }
        }
    }
    return out + "\"";
}

}  // namespace

std::string format_row(const screen_row& row, row_format format) {
    switch (format) {
        case row_format::tsv:
            return tsv_field(row.input) + '\t' + tsv_field(row.code) + '\t' + row.kesto + '\t' +
                   row.mirel + '\t' + tsv_field(row.reason) + '\n';
        case row_format::jsonl:
            return "{\"input\":" + json_string(row.input) + ",\"code\":" + json_string(row.code) +
                   ",\"kesto\":" + json_string(row.kesto) + ",\"mirel\":" + json_string(row.mirel) +
                   ",\"reason\":" + json_string(row.reason) + "}\n";
        case row_format::text: {
            std::string out = tsv_field(row.input);
            if (!row.code.empty()) out += " (" + tsv_field(row.code) + ")";
            out += ":";
            if (row.kesto != "-") out += " kesto " + row.kesto;
            if (row.kesto != "-" && row.mirel != "-") out += ",";
            if (row.mirel != "-") out += " mirel " + row.mirel;
            if (!row.reason.empty()) out += ": " + tsv_field(row.reason);
            return out + ".\n";
        }
    }
    return {};
}

void tally::add(const screen_row& row) {
    ++inputs;
    if (row.error()) ++errors;
    if (row.kesto == "PASS") ++kesto[0];
    if (row.kesto == "FAIL") ++kesto[1];
    if (row.kesto == "ERROR") ++kesto[2];
    if (row.mirel == "PASS") ++mirel[0];
    if (row.mirel == "FAIL") ++mirel[1];
    if (row.mirel == "NONE") ++mirel[2];
    if (row.mirel == "ERROR") ++mirel[3];
}

std::string summary(const tally& t, bool kesto, bool mirel, double seconds) {
    char text[256];
    std::snprintf(text, sizeof text, "voral: %zu input%s in %.2f s", t.inputs,
                  t.inputs == 1 ? "" : "s", seconds);
    std::string out = text;
    if (kesto) {
        std::snprintf(text, sizeof text, "; kesto %zu PASS, %zu FAIL, %zu ERROR", t.kesto[0],
                      t.kesto[1], t.kesto[2]);
        out += text;
    }
    if (mirel) {
        std::snprintf(text, sizeof text, "; mirel %zu PASS, %zu FAIL, %zu NONE, %zu ERROR",
                      t.mirel[0], t.mirel[1], t.mirel[2], t.mirel[3]);
        out += text;
    }
    return out + "\n";
}

}  // namespace voral::cli
