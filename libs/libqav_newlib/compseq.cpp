// Relating two versions of one sequence that may carry blanks and differ at their ends.
#include <string_view>

#include "voral/sequences.h"
#include "voral/text_util.h"

namespace voral {

namespace {

std::string without_blanks(std::string_view s) {
    std::string copy(s);
    QAV_rmsp(copy);
    return copy;
}

// The position in s of its non-blank character number `nth` (from 0), or s.size().
std::size_t nth_residue(std::string_view s, std::size_t nth) {
    for (std::size_t p = 0; p < s.size(); ++p)
        if (s[p] != ' ' && nth-- == 0) return p;
    return s.size();
}

std::size_t next_residue(std::string_view s, std::size_t p) {
    do ++p;
    while (p < s.size() && s[p] == ' ');
    return p;
}

}  // namespace

int QAV_compseq(std::string_view s1, std::string_view s2) {
    const std::string c1 = without_blanks(s1);
    const std::string c2 = without_blanks(s2);
    if (c1 == c2) return 0;
    std::printf("sequences are different:\n");
    std::printf("1:%s\n2:%s\n", c1.c_str(), c2.c_str());
    return -1;
}

int QAV_comp_correct_seq(std::string_view s1, std::string_view s2, std::vector<int>& map, int k,
                         int& count, std::FILE* out) {
    const std::string c1 = without_blanks(s1);
    const std::string c2 = without_blanks(s2);
    const std::size_t len = k > 0 ? static_cast<std::size_t>(k) : 0;

    // The anchor with the smallest i, and for it the smallest j. As the search has
    // always run, a stretch that would end exactly at the end of either copy is not
    // tried.
    bool found = c1 == c2;
    std::size_t ai = 0, aj = 0;
    for (std::size_t i = 0; !found && i + len < c1.size(); ++i)
        for (std::size_t j = 0; !found && j + len < c2.size(); ++j)
            if (c1.compare(i, len, c2, j, len) == 0) found = true, ai = i, aj = j;
    if (!found) {
        std::fprintf(out, "error: no matches found between the two sequences\n");
        std::fprintf(out, "   may not be the same protein\n");
        return -1;
    }

    map.assign(s1.size(), -1);
    count = 0;
    std::size_t p1 = nth_residue(s1, ai);
    std::size_t p2 = nth_residue(s2, aj);
    while (p1 < s1.size() && p2 < s2.size()) {
        map[p1] = static_cast<int>(p2);
        ++count;
        p1 = next_residue(s1, p1);
        p2 = next_residue(s2, p2);
        if (p1 < s1.size() && p2 < s2.size() && s1[p1] != s2[p2]) break;
    }
    return 0;
}

}  // namespace voral
