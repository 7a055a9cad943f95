/*
 * Cuts a line of a text table into fields, reads whole numbers from them, and builds ids and error
 * messages. The split functions copy no text: their fields are views into the caller's line, whose
 * storage must outlive them. Where a function comes in two forms, the returning one calls the one
 * that fills the caller's object, so both give the same result. No state is kept between calls.
 */
#include "field_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace voral::formats {

std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Reached only when a 41st byte exists, so a string of exactly 40 bytes is shown whole,
        // without the dots.
        if (i == 40) {
            out += "...";
            break;
        }
        // Where char is signed, a byte such as 0xE9 would be negative and print as ffffffe9;
        // unsigned, it gives \xe9.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out + "\"";
}

std::string shown_id(std::string_view id) {
    std::string out;
    set_shown_id(out, id);
    return out;
}

void set_shown_id(std::string& out, std::string_view id) {
    if (id.size() <= max_id_bytes) {
        out.assign(id);
        return;
    }
    const std::string q = quoted(id);  // "...": its first bytes, safe
    // Drops the quotes that quoted() put at both ends.
    out.assign(q, 1, q.size() - 2);
}

std::string long_id_error(std::string_view id, const char* what) {
    if (id.size() <= max_id_bytes) return "";
    return std::string("the ") + what + " of " + std::to_string(id.size()) + " bytes is longer than the " +
           std::to_string(max_id_bytes) + " an id may have";
}

void check_id(std::string_view id, const char* what) {
    if (std::string why = long_id_error(id, what); !why.empty()) throw bad_line{std::move(why)};
}

std::string line_error(int number_of_line, std::string_view what) {
    std::string out = "line " + std::to_string(number_of_line) + ": ";
    out += what;
    return out;
}

bool to_int(std::string_view s, int& value) {
    const char* end = s.data() + s.size();
    // from_chars takes no leading blank or plus sign. On "12x" it stores 12 and stops at the x, so
    // value may have changed even though the result is false.
    auto [stop, ec] = std::from_chars(s.data(), end, value);
    return ec == std::errc() && stop == end;
}

// The digit test keeps out "-0", which to_int alone would accept as 0.
bool to_count(std::string_view s, int& value) { return !s.empty() && is_digit(s[0]) && to_int(s, value); }

bool skipped(std::string_view line, std::string_view blanks) {
    const std::size_t first = line.find_first_not_of(blanks);
    return first == std::string_view::npos || line[first] == '#';
}

void split_runs(std::string_view line, std::string_view blanks, std::vector<std::string_view>& out) {
    std::size_t i = 0;
    while (i < line.size()) {
        // min turns npos into the line's end; after trailing blanks start equals i and nothing is
        // pushed.
        i = std::min(line.find_first_not_of(blanks, i), line.size());
        const std::size_t start = i;
        i = std::min(line.find_first_of(blanks, i), line.size());
        if (i > start) out.push_back(line.substr(start, i - start));
    }
}

void split_csv(std::string_view line, std::vector<std::string_view>& out) {
    std::size_t i = 0;
    for (;;) {
        if (i < line.size() && line[i] == '"') {
            std::size_t j = i + 1;
            // Stops at a quote not followed by another; a doubled one is stepped over as a pair.
            // Without a closing quote j reaches the line's end and the field is all that remains.
            while (j < line.size() && !(line[j] == '"' && (j + 1 == line.size() || line[j + 1] != '"')))
                j += line[j] == '"' ? std::size_t{2} : std::size_t{1};
            out.push_back(line.substr(i + 1, std::min(j, line.size()) - i - 1));
            i = std::min(j + 1, line.size());
            // What follows a closing quote up to the comma belongs to no field.
            i = std::min(line.find(',', i), line.size());
        } else {
            const std::size_t comma = std::min(line.find(',', i), line.size());
            out.push_back(line.substr(i, comma - i));
            i = comma;
        }
        if (i >= line.size()) break;
        ++i;  // past the comma: a line that ends in one has an empty last field
    }
}

void split_fields(std::string_view line, char sep, std::vector<std::string_view>& out) {
    // split_csv and split_runs only append, so a reused vector must be emptied here.
    out.clear();
    if (sep == ',') {
        split_csv(line, out);
    } else if (sep == ' ') {
        split_runs(line, " \t", out);
    } else if (const std::size_t first_tab = line.find('\t'); sep == '\t' || first_tab != std::string_view::npos) {
        std::size_t start = 0;
        for (std::size_t tab = first_tab;; tab = line.find('\t', start)) {
            out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
    } else {
        split_runs(line, " ", out);
    }
}

std::vector<std::string_view> split_fields(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    out.reserve(sep == ',' ? std::size_t{20}
                           : std::size_t{12});  // every known layout in one allocation: a table has millions of lines
    split_fields(line, sep, out);
    return out;
}

namespace {

void append_two_digits(std::string& out, int k) {
    // Room for any 32-bit int, so to_chars cannot run out of space.
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, k).ptr;
    if (k < 10) out += '0';
    out.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

std::string two_digits(int k) {
    std::string out;
    append_two_digits(out, k);
    return out;
}

std::string numbered_id(std::string_view chain_id, int k) {
    std::string id;
    // 12 is the underscore plus the 11 characters of the longest 32-bit int.
    id.reserve(chain_id.size() + 12);  // one allocation, not three: a table has millions of domains
    set_numbered_id(id, chain_id, k);
    return id;
}

void set_numbered_id(std::string& id, std::string_view chain_id, int k) {
    // assign discards the old id but can reuse its storage: "1abcA" and 3 give "1abcA_03".
    id.assign(chain_id).append("_");
    append_two_digits(id, k);
}

}  // namespace voral::formats
