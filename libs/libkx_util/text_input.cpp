// Whole-line reads and number scanning shared by every reader of outside text.
#include "voral/detail/text_input.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace voral::detail {

namespace {

// The character returned has already been taken from the stream, so the caller must use it or put
// it back.
int skip_space(std::FILE* f) {
    int c;
    do c = std::getc(f);
    while (c != EOF && std::isspace(c));
    return c;
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// The line feed is kept, so a blank line comes back as "\n" and nullopt means the end of the
// input. A last line without a line feed is returned as it is.
std::optional<std::string> read_line(std::FILE* f) {
    std::string line;
    int c;
    while ((c = std::getc(f)) != EOF) {
        line.push_back(static_cast<char>(c));
        if (c == '\n') return line;
    }
    if (line.empty()) return std::nullopt;
    return line;
}

// Drops the line feed, so true with an empty line means a blank line; false means that the input
// ended with nothing left to read.
bool next_line(std::FILE* f, std::string& line) {
    line.clear();
    int c;
    while ((c = std::getc(f)) != EOF) {
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
    }
    return !line.empty();
}

bool scan_int(std::FILE* f, int& value) {
    int c = skip_space(f);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::getc(f);
    }
    // On failure value is untouched and only the character that did not fit goes back; a sign
    // before it stays consumed, so "-x" leaves "x".
    if (!is_digit(c)) {
        if (c != EOF) std::ungetc(c, f);
        return false;
    }
    long long v = 0;
    // Digits past the int range are still consumed but no longer added, which keeps v far from
    // overflowing. For 3000000000, v passes INT_MAX on the last digit and the clamp below gives
    // 2147483647.
    for (; is_digit(c); c = std::getc(f))
        if (v <= INT_MAX) v = v * 10 + (c - '0');
    if (c != EOF) std::ungetc(c, f);
    if (negative) v = -v;
    value = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    return true;
}

bool scan_float(std::FILE* f, float& value) {
    std::string text;
    int c = skip_space(f);
    if (c == '+' || c == '-') {
        text.push_back(static_cast<char>(c));
        c = std::getc(f);
    }
    bool digits = false;
    for (; is_digit(c); c = std::getc(f)) text.push_back(static_cast<char>(c)), digits = true;
    if (c == '.') {
        text.push_back('.');
        for (c = std::getc(f); is_digit(c); c = std::getc(f))
            text.push_back(static_cast<char>(c)), digits = true;
    }
    // An exponent counts only after a digit, so ".e5" fails. From "1e+" the value is 1, and the
    // "e+" stays consumed.
    if (digits && (c == 'e' || c == 'E')) {
        text.push_back(static_cast<char>(c));
        c = std::getc(f);
        if (c == '+' || c == '-') text.push_back(static_cast<char>(c)), c = std::getc(f);
        for (; is_digit(c); c = std::getc(f)) text.push_back(static_cast<char>(c));
    }
    if (c != EOF) std::ungetc(c, f);
    if (!digits) return false;
    value = std::strtof(text.c_str(), nullptr);  // an incomplete exponent is ignored
    return true;
}

}  // namespace voral::detail
