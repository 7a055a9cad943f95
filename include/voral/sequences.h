#pragma once
// Sequence files, line lists, and two versions of one sequence related to each other.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "voral/array.h"

namespace voral {

// Reads the next sequence: ">", the identifier up to a blank or line feed, the title
// (the rest of that line, then the whole next line), then the residues up to "*",
// from index 1 of seq (index 0 holds a blank). A non-zero letters_only keeps only the
// letters A-Z and a-z; otherwise every character but the line feed is kept. A file
// that ends before the "*" gives an empty sequence. The lengths are those of the
// strings (slen counts the blank at index 0).
seqdat QAV_readseq(int letters_only, std::FILE* fp);

// The number of ">" characters before the first "*"; the file is rewound.
int numseq(std::FILE* fp);

// Every line of the file that ends with a line feed, without it.
std::vector<std::string> readlist(std::FILE* fp);

// 0 when the two sequences are equal apart from blanks; otherwise -1 after
// "sequences are different:\n" and both blank-free copies on standard output.
int QAV_compseq(std::string_view s1, std::string_view s2);

// Maps the positions of s1 onto those of s2 (map gets one entry per character of s1,
// -1 where unmapped) from the first shared stretch of k residues on, for as long as
// the two agree; count gets the number of mapped positions. -1 with a two-line report
// on out when the sequences share no such stretch.
int QAV_comp_correct_seq(std::string_view s1, std::string_view s2, std::vector<int>& map, int k,
                         int& count, std::FILE* out);

}  // namespace voral
