// Readers of per-residue summary files of the older layout.

#include "stream_lines.h"
#include "voral/dssp_sum.h"

namespace voral {

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// From the sixth character on, "%c %d %c": the chain identifier is that character itself,
// then the number and the first character that is not white space after it. What a line
// does not hold reads as a blank chain or insertion code and number 0.
brookn summary_number(const std::string& line) {
    brookn b{0, ' ', ' '};
    if (line.size() <= 5) return b;
    b.cid = static_cast<unsigned char>(line[5]);
    std::size_t i = 6;
    while (i < line.size() && is_space(line[i])) ++i;
    int n = 0;
    int used = 0;
    const std::string rest = line.substr(i);
    if (std::sscanf(rest.c_str(), "%d%n", &n, &used) != 1) return b;
    b.n = n;
    i += static_cast<std::size_t>(used);
    while (i < line.size() && is_space(line[i])) ++i;
    if (i < line.size()) b.in = static_cast<unsigned char>(line[i]);
    return b;
}

}  // namespace

// A last line without a newline is read like the others: dropping it would lose a residue.
std::vector<brookn> sum_get_brk(std::FILE* sum) {
    std::rewind(sum);
    std::vector<brookn> numbers;
    std::string line;
    while (detail::next_line(sum, line)) numbers.push_back(summary_number(line));
    std::rewind(sum);
    if (numbers.empty()) std::fputs("error: sum file is empty\n", stdout);
    return numbers;
}

// An empty file has no range of any type: (-1, -1) after the empty-file message.
range sum_get_brange(std::FILE* sum, int type, brookn first, brookn last) {
    const std::vector<brookn> numbers = sum_get_brk(sum);
    const int count = static_cast<int>(numbers.size());
    range r{-1, -1};
    if (numbers.empty()) return r;
    if (type == SEGMENT_ALL) return range{1, count};
    if (type == SEGMENT_CHAIN) {
        for (int i = 0; i < count; ++i) {
            const bool same = numbers[static_cast<std::size_t>(i)].cid == first.cid;
            if (r.s == -1 && same) {
                r.s = i + 1;
            } else if (r.s != -1 && !same) {
                r.e = i;
                break;
            }
        }
        if (r.s != -1 && r.e == -1) r.e = count;
    } else {
        for (int i = 0; i < count && (r.s == -1 || r.e == -1); ++i) {
            if (numbers[static_cast<std::size_t>(i)] == first) r.s = i + 1;
            if (numbers[static_cast<std::size_t>(i)] == last) r.e = i + 1;
        }
    }
    if (r.s == -1 || r.e == -1) {
        std::fputs("error: end of sum file before range found\n", stdout);
        return range{-1, -1};
    }
    return r;
}

}  // namespace voral
