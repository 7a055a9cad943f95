// Scores of aligned pairs: percentage identity and the mutation-data score with gap
// penalties.
#include <algorithm>

#include "voral/scoring.h"

namespace voral {

namespace {

// Both strings must be longer than p; a blank stands for a gap.
bool both_residues(std::string_view s1, std::string_view s2, std::size_t p) {
    return s1[p] != ' ' && s2[p] != ' ';
}

bool lengths_differ(std::string_view s1, std::string_view s2, std::FILE* out) {
    if (s1.size() == s2.size()) return false;
    std::fprintf(out, "error: sequences are of different lengths (%d and %d)\n",
                 static_cast<int>(s1.size()), static_cast<int>(s2.size()));
    return true;
}

// The matrix row of a letter, or -1 when the letter has none inside the matrix.
int row_of(char c, const int_matrix& mdm, std::span<const int> index) {
    // Letters index from 'A', so 'C' gives slot 2, and a character before 'A' goes negative and
    // has no row.
    const int slot = c - 'A';
    if (slot < 0 || static_cast<std::size_t>(slot) >= index.size()) return -1;
    const int row = index[static_cast<std::size_t>(slot)];
    return row >= 0 && static_cast<std::size_t>(row) < mdm.size() ? row : -1;
}

}  // namespace

// Strips the ends where either sequence is blank but counts gaps inside: "  ACD" against "GGA D"
// loses two leading positions and gives 3. When no position holds two residues, lead and trail
// both reach the full length and the result is zero or negative.
int aligned_length(std::string_view s1, std::string_view s2) {
    const std::size_t length = std::min(s1.size(), s2.size());
    std::size_t lead = 0;
    while (lead < length && !both_residues(s1, s2, lead)) ++lead;
    std::size_t trail = 0;
    while (trail < length && !both_residues(s1, s2, length - 1 - trail)) ++trail;
    return static_cast<int>(length) - static_cast<int>(lead) - static_cast<int>(trail);
}

float QAV_seq_identity(std::string_view s1, std::string_view s2, int& identical, int& aligned,
                       std::FILE* out) {
    // On this return identical and aligned keep the caller's values.
    if (lengths_differ(s1, s2, out)) return -1.0f;
    identical = 0;
    for (std::size_t p = 0; p < s1.size(); ++p)
        if (both_residues(s1, s2, p) && s1[p] == s2[p]) ++identical;
    aligned = aligned_length(s1, s2);
    // Guards the division, since sequences without a common position give no positive length.
    if (aligned <= 0) return 0.0f;
    return 100.0f * static_cast<float>(identical) / static_cast<float>(aligned);
}

float QAV_dayhoff_score(std::string_view s1, std::string_view s2, int& aligned,
                        const int_matrix& mdm, std::span<const int> index, int gap,
                        int per_run, std::FILE* out) {
    if (lengths_differ(s1, s2, out)) return -1.0f;
    float score = 0;
    bool in_gap = false;
    for (std::size_t p = 0; p < s1.size(); ++p) {
        if (!both_residues(s1, s2, p)) {
            // With per_run set a run of gaps costs gap once, otherwise each position costs it:
            // three blanks at gap 10 take off 10 or 30. Gaps at the ends are charged as well.
            if (!in_gap || !per_run) score -= static_cast<float>(gap);
            in_gap = true;
            continue;
        }
        const int r = row_of(s1[p], mdm, index);
        const int c = row_of(s2[p], mdm, index);
        // A pair without a matrix entry adds nothing, yet still ends the gap run.
        if (r >= 0 && c >= 0 && static_cast<std::size_t>(c) < mdm[static_cast<std::size_t>(r)].size())
            score += static_cast<float>(mdm[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        in_gap = false;
    }
    aligned = aligned_length(s1, s2);
    return score;
}

}  // namespace voral
