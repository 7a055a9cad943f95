// Readers of per-residue summary files of the older layout, and what the readers of both
// layouts share: reading the lines, scanning numbers and finding a segment's range.

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "voral/detail/text_input.h"
#include "voral/dssp_sum.h"

namespace voral {

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::size_t skip_space(std::string_view text, std::size_t i) {
    while (i < text.size() && is_space(text[i])) ++i;
    return i;
}

// From the sixth character on, "%c %d %c": the chain identifier is that character itself,
// then the number and the first character that is not white space after it. What a line
// does not hold reads as a blank chain or insertion code and number 0.
brookn summary_number(const std::string& line, bool& read) {
    brookn b{0, ' ', ' '};
    read = false;
    if (line.size() <= 5) return b;
    b.cid = static_cast<unsigned char>(line[5]);
    std::size_t i = 6;
    if (!detail::scan_int(line, i, b.n)) return b;
    read = true;
    detail::scan_char(line, i, b.in);
    return b;
}

}  // namespace

namespace detail {

bool scan_int(std::string_view text, std::size_t& pos, int& value) {
    std::size_t i = skip_space(text, pos);
    std::string digits;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) digits.push_back(text[i++]);
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') digits.push_back(text[i++]);
    if (i == start) return false;
    // A number too large for an int is no number of a residue: it is not read.
    errno = 0;
    const long v = std::strtol(digits.c_str(), nullptr, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    pos = i;
    return true;
}

bool scan_char(std::string_view text, std::size_t& pos, unsigned char& c) {
    pos = skip_space(text, pos);
    if (pos == text.size()) return false;
    c = static_cast<unsigned char>(text[pos++]);
    return true;
}

std::vector<std::string> read_summary_lines(std::FILE* sum) {
    std::vector<std::string> lines;
    if (sum == nullptr) {
        std::fputs("error: sum file is not open\n", stderr);
        return lines;
    }
    std::rewind(sum);
    std::string line;
    while (next_line(sum, line)) lines.push_back(line);
    std::rewind(sum);
    if (lines.empty()) std::fputs("error: sum file is empty\n", stdout);
    return lines;
}

// One message for a whole file, however many of its lines are bad.
void unreadable_lines::report(const char* what) const {
    if (count > 0) std::fprintf(stderr, "warning: sum file lines %s: %zu, the first line %zu\n", what, count, first);
}

// An empty file has no range of any type, not even the whole file: (-1, -1), after the
// empty-file message its reader wrote, and for a chain or a range the not-found message
// as for any range that is not there. A chain that runs to the end of the file ends at
// the last record's value: for an index that is the last index, which is not the number
// of records when the indexes have gaps or do not start at 1.
range find_summary_range(const std::vector<summary_key>& keys, int type, brookn first, brookn last) {
    range r{-1, -1};
    if (type == SEGMENT_ALL)
        return keys.empty() ? r : range{keys.front().value, keys.back().value};
    if (type == SEGMENT_CHAIN) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const bool same = keys[i].residue.cid == first.cid;
            if (r.s == -1 && same) {
                r.s = keys[i].value;
            } else if (r.s != -1 && !same) {
                r.e = keys[i - 1].value;
                break;
            }
        }
        if (r.s != -1 && r.e == -1) r.e = keys.back().value;
    } else {
        for (std::size_t i = 0; i < keys.size() && (r.s == -1 || r.e == -1); ++i) {
            if (keys[i].residue == first) r.s = keys[i].value;
            if (keys[i].residue == last) r.e = keys[i].value;
        }
    }
    if (r.s == -1 || r.e == -1) {
        std::fputs("error: end of sum file before range found\n", stdout);
        return range{-1, -1};
    }
    return r;
}

}  // namespace detail

// A last line without a newline is read like the others: dropping it would lose a residue.
std::vector<brookn> sum_get_brk(std::FILE* sum) {
    const std::vector<std::string> lines = detail::read_summary_lines(sum);
    std::vector<brookn> numbers;
    numbers.reserve(lines.size());
    detail::unreadable_lines unread;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool read = false;
        numbers.push_back(summary_number(lines[i], read));
        if (!read) unread.add(i + 1);
    }
    unread.report("that hold no residue number");
    return numbers;
}

range sum_get_brange(std::FILE* sum, int type, brookn first, brookn last) {
    const std::vector<brookn> numbers = sum_get_brk(sum);
    std::vector<detail::summary_key> keys;
    keys.reserve(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) keys.push_back({numbers[i], static_cast<int>(i) + 1});
    return detail::find_summary_range(keys, type, first, last);
}

}  // namespace voral
