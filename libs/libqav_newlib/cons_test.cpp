// Conserved columns of a block alignment, by residue property classes.
#include <array>
#include <string_view>

#include "run_filter.h"
#include "voral/scoring.h"

namespace voral {

namespace {

// Character codes 32 (blank) to 99 ('c'); '_' marks a code that is not a residue.
constexpr std::string_view kTable =
    " ________________________________ABCDEFGHI_KLMN_PQRST_VWXYZ________c";

// The position in the letter string of every residue code of the table; -1 elsewhere.
std::array<int, 256> letter_positions(std::string_view letters) {
    std::array<int, 256> pos;
    pos.fill(-1);
    for (std::size_t slot = 0; slot < kTable.size(); ++slot) {
        if (kTable[slot] == '_') continue;
        const auto at = letters.find(kTable[slot]);
        if (at != std::string_view::npos) pos[slot + 32] = static_cast<int>(at);
    }
    return pos;
}

char at(const seqdat& s, std::size_t p) { return p + 1 < s.seq.size() ? s.seq[p + 1] : ' '; }

}  // namespace

std::vector<int> QAV_cons_test(std::string_view letters, const std::vector<cons_class>& classes,
                               const std::vector<seqdat>& block, int nseq, int min_count,
                               int window, int max_gaps, int& class_sum, int& conserved,
                               int& examined, int& with_residue) {
    class_sum = conserved = examined = with_residue = 0;
    const std::size_t n = std::min<std::size_t>(nseq > 0 ? static_cast<std::size_t>(nseq) : 0,
                                                block.empty() ? 0 : block.size() - 1);
    const std::size_t length = n && !block[1].seq.empty() ? block[1].seq.size() - 1 : 0;
    std::vector<int> flags(length + 100, 0);
    const auto pos = letter_positions(letters);

    // A character the tables do not know is taken as a blank: in the gap count and
    // in the class test (where the blank's own entry decides, if letters holds one).
    const int blank = pos[' '];
    auto position_of = [&](char c) {
        const int p = pos[static_cast<unsigned char>(c)];
        return p >= 0 ? p : blank;
    };
    auto belongs = [&](const cons_class& cl, int p) {
        return p >= 0 && static_cast<std::size_t>(p) < cl.member.size() && cl.member[static_cast<std::size_t>(p)] != 0;
    };

    std::vector<int> column(n);
    for (std::size_t p = 0; p < length; ++p) {
        int blanks = 0;
        for (std::size_t k = 1; k <= n; ++k) {
            column[k - 1] = position_of(at(block[k], p));
            if (column[k - 1] == blank) ++blanks;
        }
        if (static_cast<std::size_t>(blanks) < n) ++with_residue;
        if (blanks > max_gaps) continue;
        ++examined;
        int score = 0;
        for (const auto& cl : classes) {
            std::size_t in = 0;
            for (int c : column) in += belongs(cl, c);
            if (in == n) ++score;
            if (in == 0) ++score;
        }
        if (score >= min_count) {
            flags[p] = 1;
            ++conserved;
        }
        class_sum += score;
    }
    detail::keep_runs(flags.data(), length, window);
    return flags;
}

}  // namespace voral
