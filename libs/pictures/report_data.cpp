#include "report_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace voral::pictures {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], 0 when there is none.
std::size_t utf8_length(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    std::size_t len = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    if (len == 3 && ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 >= 0xa0))) return 0;
    if (len == 4 && ((c == 0xf0 && c1 < 0x90) || (c == 0xf4 && c1 >= 0x90))) return 0;
    return len;
}

bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = utf8_length(s, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

void append_escape(std::string& out, unsigned code) {
    char esc[8];
    std::snprintf(esc, sizeof esc, "\\u%04x", code);
    out += esc;
}

// One character of a JSON string; '<' and '&' escaped so that no "</script>" or
// character reference can appear in the page's data.
void append_json_char(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '<':
        case '&':
        case '>': append_escape(out, c); break;
        default:
            if (c < 0x20 || c == 0x7f) append_escape(out, c);
            else out += static_cast<char>(c);
    }
}

void append_number(std::string& out, long long n) {
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, n).ptr);
}

template <class T>
void append_optional(std::string& out, const std::optional<T>& n) {
    if (n) append_number(out, *n);
    else out += "null";
}

// The ratio as `voral screen` prints it (row_format.cpp): nine significant digits.
std::string ratio_text(float r) {
    char text[32];  // what "%.9g" writes, without printf's cost on every row
    const auto end = std::to_chars(text, text + sizeof text, r, std::chars_format::general, 9).ptr;
    return std::string(text, end);
}

int verdict_index(const std::string& v) {
    if (v == "PASS") return 1;
    if (v == "FAIL") return 2;
    if (v == "ERROR") return 3;
    if (v == "NONE") return 4;
    return 0;
}

bool same_label(const brookn& written, const std::vector<brookn>& numbering, int position) {
    return position >= 0 && static_cast<std::size_t>(position) < numbering.size() &&
           numbering[static_cast<std::size_t>(position)] == written;
}

// A text as a JSON string written inside another JSON string (the map): its quotes and
// escapes escaped once more.
void append_nested_text(std::string& out, std::string_view text);

// The map as a JSON string of its JSON, written at once: only the texts in it (domain
// ids, labels) can hold a byte to escape.
void append_map(std::string& out, const domain_map& map, int numbering) {
    out += "\"[";
    append_number(out, numbering);
    out += ",[";
    for (std::size_t d = 0; d < map.domains.size(); ++d) {
        if (d) out += ',';
        append_nested_text(out, map.domains[d]);
    }
    out += "],[";
    for (std::size_t k = 0; k < map.segments.size(); ++k) {
        const map_segment& s = map.segments[k];
        // The three numbers in one append: maps hold most of a report's numbers.
        char text[3 * 12 + 4];
        char* at = text;
        if (k) *at++ = ',';
        *at++ = '[';
        at = std::to_chars(at, text + sizeof text, s.domain).ptr;
        *at++ = ',';
        at = std::to_chars(at, text + sizeof text, s.matched ? s.start : -1).ptr;
        *at++ = ',';
        at = std::to_chars(at, text + sizeof text, s.matched ? s.end : -1).ptr;
        out.append(text, at);
        if (!s.matched || !same_label(s.first, numbering_of(map), s.start) || !same_label(s.last, numbering_of(map), s.end)) {
            out += ',';
            append_nested_text(out, label_text(s.first));
            out += ',';
            append_nested_text(out, label_text(s.last));
        }
        out += ']';
    }
    out += "]]\"";
}

}  // namespace

namespace {

// The bytes that go into a JSON string of the page as they are, looked up: the scan of
// every text written is the report's most frequent step.
constexpr std::array<bool, 256> plain_json_bytes = [] {
    std::array<bool, 256> plain{};
    for (unsigned c = 0x20; c < 0x7f; ++c) plain[c] = c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
    return plain;
}();

bool plain_json_byte(unsigned char c) { return plain_json_bytes[c]; }

}  // namespace

void append_json_text(std::string& out, std::string_view text) {
    // Most texts (identifiers, verdicts, reasons) need no escape at all: one append.
    std::size_t i = 0;
    while (i < text.size() && plain_json_byte(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    const bool raw = !valid_utf8(text);
    out += raw ? "[\"" : "\"";
    out.append(text.substr(0, i));
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (plain_json_byte(c)) {  // a run of them in one append
            const std::size_t run = i;
            while (i < text.size() && plain_json_byte(static_cast<unsigned char>(text[i]))) ++i;
            out.append(text.substr(run, i - run));
            continue;
        }
        if (raw) {
            if (c >= 0x80) append_escape(out, c);
            else append_json_char(out, c);
            ++i;
            continue;
        }
        const std::size_t len = utf8_length(text, i);
        if (len == 1) {
            append_json_char(out, c);
        } else if (len == 3 && c == 0xe2 && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xa8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xa9)) {
            // U+2028 and U+2029 end a line in older script parsers.
            append_escape(out, static_cast<unsigned char>(text[i + 2]) == 0xa8 ? 0x2028 : 0x2029);
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    out += raw ? "\"]" : "\"";
}

namespace {

void append_nested_text(std::string& out, std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return plain_json_byte(static_cast<unsigned char>(c)); })) {
        out += "\\\"";
        out += text;
        out += "\\\"";
        return;
    }
    std::string inner;
    append_json_text(inner, text);
    std::string escaped;
    append_json_text(escaped, inner);  // valid UTF-8 now: a plain JSON string
    out.append(escaped, 1, escaped.size() - 2);
}

}  // namespace

std::string label_text(const brookn& b) {
    std::string out(1, static_cast<char>(b.cid));
    out += ' ';
    out += std::to_string(b.n);
    if (b.in != ' ') out += static_cast<char>(b.in);
    return out;
}

void append_row_json(std::string& out, const screen_row& row, int numbering) {
    out += '[';
    append_json_text(out, row.input);
    out += ',';
    append_json_text(out, row.code);
    out += ',';
    out += static_cast<char>('0' + verdict_index(row.kesto));
    out += ',';
    out += static_cast<char>('0' + verdict_index(row.mirel));
    out += ',';
    append_json_text(out, row.reason);
    out += ',';
    if (row.map) {
        append_map(out, *row.map, numbering);
    } else {
        out += '0';
    }
    out += ',';
    if (row.candidate_ratio) out += ratio_text(*row.candidate_ratio);
    else out += '0';
    out += ',';
    append_number(out, row.map ? static_cast<long long>(row.map->domains.size()) : 0);
    out += ',';
    append_number(out, row.map ? static_cast<long long>(row.map->segments.size()) : 0);
    if (!row.insertion.empty() || row.insertion_size || !row.host.empty() || row.host_size || row.ratio ||
        row.segments) {
        out += ",[";
        append_json_text(out, row.insertion);
        out += ',';
        append_optional(out, row.insertion_size);
        out += ',';
        append_json_text(out, row.host);
        out += ',';
        append_optional(out, row.host_size);
        out += ',';
        append_json_text(out, row.ratio ? ratio_text(*row.ratio) : std::string());
        out += ',';
        append_optional(out, row.segments);
        out += ']';
    }
    out += ']';
}

void append_numbering_json(std::string& out, const std::vector<brookn>& numbering) {
    out += '[';
    bool first_run = true;
    for (std::size_t p = 0; p < numbering.size();) {
        if (!first_run) out += ',';
        first_run = false;
        const brookn& b = numbering[p];
        if (is_break(b)) {
            out += '0';
            ++p;
            continue;
        }
        std::size_t count = 1;
        if (b.in == ' ')
            while (p + count < numbering.size() && numbering[p + count].cid == b.cid &&
                   numbering[p + count].in == ' ' &&
                   static_cast<long long>(numbering[p + count].n) == static_cast<long long>(b.n) + static_cast<long long>(count))
                ++count;
        out += '[';
        append_json_text(out, std::string(1, static_cast<char>(b.cid)));
        out += ',';
        append_number(out, b.n);
        out += ',';
        append_number(out, static_cast<long long>(count));
        if (b.in != ' ') {
            out += ',';
            append_json_text(out, std::string(1, static_cast<char>(b.in)));
        }
        out += ']';
        p += count;
    }
    out += ']';
}

}  // namespace voral::pictures
