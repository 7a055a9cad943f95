// The reader of annealing schedule files.

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include "voral/qav_random.h"

namespace voral {

namespace {

// The schedule text and a place in it, with the number of the line that place is on.
struct cursor {
    std::string_view text;
    std::size_t pos = 0;
    int line = 1;

    bool at_end() const { return pos == text.size(); }
    char peek(std::size_t ahead = 0) const {
        return pos + ahead < text.size() ? text[pos + ahead] : '\0';
    }
    // White space as the conversions skip it, line ends counted.
    void skip_space() {
        for (; !at_end() && std::isspace(static_cast<unsigned char>(text[pos])); ++pos)
            if (text[pos] == '\n') ++line;
    }
    // Takes as many characters from the start of `word` as follow here, ignoring case;
    // returns how many.
    std::size_t take_word(std::string_view word) {
        std::size_t n = 0;
        while (n < word.size() && std::tolower(static_cast<unsigned char>(peek(n))) == word[n]) ++n;
        pos += n;
        return n;
    }
    std::size_t take_digits(bool hex) {
        std::size_t n = 0;
        while (hex ? std::isxdigit(static_cast<unsigned char>(peek(n)))
                   : std::isdigit(static_cast<unsigned char>(peek(n))))
            ++n;
        pos += n;
        return n;
    }
    bool take(char c) {
        if (peek() != c && peek() != std::toupper(static_cast<unsigned char>(c))) return false;
        ++pos;
        return true;
    }
};

// "%f": the longest text here that is a float or the beginning of one (decimal or
// hexadecimal, infinity, NaN); the conversion fails when that text is not a whole
// float ("1e", "0x", "infin"). A value beyond the float range reads as infinity, as
// the conversion gives it.
bool scan_f(cursor& c, float& value) {
    c.skip_space();
    const std::size_t start = c.pos;
    if (c.peek() == '+' || c.peek() == '-') ++c.pos;
    bool whole;
    if (c.take('i')) {
        const std::size_t n = 1 + c.take_word("nfinity");
        whole = n == 3 || n == 8;
    } else if (c.take('n')) {
        whole = c.take_word("an") == 2;
        if (whole && c.peek() == '(') {
            ++c.pos;
            while (std::isalnum(static_cast<unsigned char>(c.peek())) || c.peek() == '_') ++c.pos;
            whole = c.take(')');
        }
    } else {
        const bool hex = c.peek() == '0' && (c.peek(1) == 'x' || c.peek(1) == 'X');
        if (hex) c.pos += 2;
        std::size_t digits = c.take_digits(hex);
        if (c.take('.')) digits += c.take_digits(hex);
        whole = digits > 0;
        if (whole && c.take(hex ? 'p' : 'e')) {
            if (c.peek() == '+' || c.peek() == '-') ++c.pos;
            whole = c.take_digits(false) > 0;
        }
    }
    if (!whole) return false;
    value = std::strtof(std::string(c.text.substr(start, c.pos - start)).c_str(), nullptr);
    return true;
}

// "%d": an optional sign and decimal digits. A count beyond the int range is held at
// its nearer end, as the integer conversion saturates.
bool scan_d(cursor& c, int& value) {
    c.skip_space();
    const bool negative = c.peek() == '-';
    if (c.peek() == '+' || c.peek() == '-') ++c.pos;
    if (!std::isdigit(static_cast<unsigned char>(c.peek()))) return false;
    long long v = 0;
    for (; std::isdigit(static_cast<unsigned char>(c.peek())); ++c.pos)
        if (v <= INT_MAX) v = v * 10 + (c.peek() - '0');
    if (negative) v = -v;
    value = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    return true;
}

std::string read_all(std::FILE* fp) {
    std::string text;
    char buf[1 << 14];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, fp)) > 0;) text.append(buf, n);
    return text;
}

}  // namespace

// Pairs are read as "%f %d" reads them, so a value and its count may stand on different
// lines and one number may end where the next begins ("100.5" gives the count 100, and
// ".5" begins the next entry). Reading stops at the first entry that does not convert
// (or a value left without a count at the end), naming the line where that entry begins.
std::vector<sched_entry> read_sa_sched(std::FILE* fp, std::string_view name) {
    const std::string text = read_all(fp);
    std::vector<sched_entry> entries;
    cursor c{text};
    for (c.skip_space(); !c.at_end(); c.skip_space()) {
        const int line = c.line;
        sched_entry e;
        if (!scan_f(c, e.value) || !scan_d(c, e.count)) {
            std::printf("error: bad schedule entry in %.*s at line %d\n", static_cast<int>(name.size()),
                        name.data(), line);
            break;
        }
        entries.push_back(e);
    }
    return entries;
}

std::optional<std::vector<sched_entry>> read_sa_sched(std::string_view fname) {
    std::string path(fname);
    auto unable = [&] {
        std::printf("error: unable to open %s\n", path.c_str());
        return std::nullopt;
    };
    std::FILE* fp = std::fopen(path.c_str(), "r");
    if (fp == nullptr) return unable();
    std::vector<sched_entry> entries = read_sa_sched(fp, fname);
    // A name that opens but cannot be read (a directory, say) is no schedule: an empty
    // one in its place would go unnoticed.
    bool failed = std::ferror(fp) != 0;
    std::fclose(fp);
    if (failed) return unable();
    return entries;
}

}  // namespace voral
