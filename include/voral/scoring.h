#pragma once
// Scoring aligned sequence pairs, reading residue score tables, printing alignments,
// marking conserved columns and comparing predicted with observed state strings.
// Aligned sequences are strings of equal length in which a blank is a gap.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "voral/array.h"

namespace voral {

using int_matrix = std::vector<std::vector<int>>;
using float_matrix = std::vector<std::vector<float>>;

// The common length less the positions before the first and after the last position
// where both sequences hold a residue; the two trims are made independently, so a
// pair that never shares a residue position gets minus its length.
int aligned_length(std::string_view s1, std::string_view s2);

// Percentage of aligned positions holding the same residue in both (case matters).
// -1 after "error: sequences are of different lengths (%d and %d)\n" on out when the
// lengths differ; 0 when the aligned length is not positive.
float QAV_seq_identity(std::string_view s1, std::string_view s2, int& identical, int& aligned,
                       std::FILE* out);

// The sum of mdm[index[c1 - 'A']][index[c2 - 'A']] over residue pairs, less gap for
// every gap position (or, with a non-zero per_run, for every run of gap positions).
// A letter without an entry in index, or whose entry lies outside the matrix, scores 0.
// -1 with the length message of QAV_seq_identity when the lengths differ.
float QAV_dayhoff_score(std::string_view s1, std::string_view s2, int& aligned,
                        const int_matrix& mdm, std::span<const int> index, int gap,
                        int per_run, std::FILE* out);

// Mutation data matrix: a title line, an index line of residue letters, then n x n
// ints. Nothing after "error: premature end of MDM file\n" (a line missing) or
// "error: premature end of matrix file\n" (values missing or not numbers) on
// standard output.
std::optional<int_matrix> readmdm(std::FILE* fp, std::string& title, std::string& index, int& n);
std::optional<int_matrix> QAV_readmdm(std::FILE* fp, std::string& title, std::string& index,
                                      int& n);

// The score of letters a and b (the last position of each in index); 0 when either is
// absent or lies outside the matrix.
int lookmdm(std::string_view index, const int_matrix& mdm, char a, char b);
int QAV_lookmdm(std::string_view index, const int_matrix& mdm, char a, char b);

// Property matrix: a title line, an index line of at most 998 letters, then floats for
// the rows and columns whose letter is not '_' (those are held as 0). A carriage return
// ending either line is not part of it. high and low get the extreme values read; a
// non-zero print writes the matrix to out. Nothing after
// "error: premature end of matrix file\n" on out (a line missing, an index that is
// too long, values missing or not numbers).
std::optional<float_matrix> QAV_readpm(std::FILE* fp, std::string& title, std::string& index,
                                       float& high, float& low, int print, std::FILE* out);

// Solvation matrix: a title line, an index line, a column count m, then n rows of m
// ints. Nothing after "error: premature end of solvation file\n" (a line or m missing,
// or m negative) or "error: premature end of solvation matrix file\n" (values missing
// or not numbers) on standard output.
std::optional<int_matrix> QAV_readsolv(std::FILE* fp, std::string& title, std::string& index,
                                       int& n, int& m);

// Prints the sequences of sets a and b in blocks of w positions under a ruler, up to
// the length of the first sequence of a. Returns 0 (and prints nothing for an empty
// set a or a width below 1, which would give no block or no end).
int QAV_display_align(const std::vector<std::string>& a, const std::vector<std::string>& b,
                      int w, std::FILE* out);

// Prints the characters of seq at positions first .. first + w - 1 that lie below limit
// (and inside seq), then a line feed. Returns 0.
int QAV_dispone(std::string_view seq, int w, int first, int limit, std::FILE* out);

// A residue property class: member[i] is non-zero when the residue letter at position i
// of the letter string belongs to the class.
struct cons_class {
    std::string name;
    std::vector<int> member;
};

// One flag per column of the block (and 100 spare zeros after them): 1 for a column
// with at most max_gaps blanks whose class score (per class, +1 when every sequence
// belongs, +1 when none does) reaches min_count, kept only inside runs of at least
// window such columns. A character that is not a residue of the letter table, or not
// in letters, counts as a blank.
std::vector<int> QAV_cons_test(std::string_view letters, const std::vector<cons_class>& classes,
                               const std::vector<seqdat>& block, int nseq, int min_count,
                               int window, int max_gaps, int& class_sum, int& conserved,
                               int& examined, int& with_residue);

// Agreement of a predicted and an observed state string for one state.
struct comp_counts {
    int both = 0;
    float both_pct = 0;
    int neither = 0;
    float neither_pct = 0;
    int observed_only = 0;
    float observed_only_pct = 0;
    int predicted_only = 0;
    float predicted_only_pct = 0;
    int blanks_predicted = 0;
    int blanks_observed = 0;
    int blanks_either = 0;
};

// Counts over the positions of the predicted string; an observed string shorter than
// it reads as blanks beyond its end (after the length message on standard output).
// Percentages are of the predicted string's non-blank positions (0 when it has none).
comp_counts get_comp(std::string_view predicted, std::string_view observed, char state);

// The sum of both_pct over the state characters.
float Qn(std::string_view predicted, std::string_view observed, std::string_view states);

}  // namespace voral
