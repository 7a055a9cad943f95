#pragma once
// Secondary-structure summaries of domain segments read from DSSP files, and readers of
// per-residue summary files.

#include <cstdio>
#include <string>
#include <vector>

#include "voral/rdssp.h"

namespace voral {

// Segment types of a domain description: the whole file, one chain (that of the first
// residue), or the residues from first to last.
enum : int { SEGMENT_ALL = 1, SEGMENT_CHAIN = 2, SEGMENT_RANGE = 3 };

// The secondary-structure letters of one segment, read from an open DSSP stream from its
// current position: one character per residue line of the segment (break lines give
// none), a blank written '-'. Up to capacity letters; one more gives "error: maximum
// sequence length surpassed when attempting to get DSSP summary\n" on out and -1, sum
// then holding the letters stored so far. For type 3 a '_' chain or insertion code of
// first or last stands for a blank. 0 on success, also when the segment never begins.
int get_dssp_sum(std::FILE* dssp, brookn first, brookn last, int type, std::string& sum, int capacity,
                 std::FILE* out);

// As get_dssp_sum, with three differences: size counts the terminator of the C buffer it
// stood for, so at most size - 1 letters fit; no '_' reading; and a non-zero reverse
// flag reverses the string.
int QAV_get_dssp_sum(std::FILE* dssp, brookn first, brookn last, int type, std::string& sum, int reverse,
                     int size, std::FILE* out);

// The residue numbers of a summary file of the older layout, one per line: from the
// sixth character on, chain identifier, residue number and insertion code read as
// "%c %d %c". An empty file gives "error: sum file is empty\n" on standard output and
// an empty result. The stream is rewound before and after.
std::vector<brookn> sum_get_brk(std::FILE* sum);

// The 1-based line positions of a segment in a summary file of the older layout;
// (-1, -1) with "error: end of sum file before range found\n" on standard output when
// it is not there.
range sum_get_brange(std::FILE* sum, int type, brookn first, brookn last);

namespace detail {
struct dssp_sum_rules {
    int max_letters;
    bool underscore_is_blank;
    bool reverse;
};
int read_dssp_sum(std::FILE* dssp, brookn first, brookn last, int type, std::string& sum,
                  const dssp_sum_rules& rules, std::FILE* out);
}  // namespace detail

}  // namespace voral
