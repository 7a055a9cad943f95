#pragma once
// Per-position data rows of FENRO alignment files: each row, announced by a "#" line
// in the header, carries one number for every block line after the residues.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace voral {

// One data row.
struct align_data {
    char kind = '\0';           // the character after the "#"
    std::string title;          // the rest of the "#" line, line feed included
    std::vector<float> values;  // one per block line (plus one spare); -1 where none
};

// Reads every data row of the file at the start of fp into data (resized to the
// number of rows), counting the rows, the sequences (">" bytes) and the block lines.
// 0 when the block has been read; -1 after "error: premature end of file\n" on
// standard output, with what was read so far kept.
int QAV_getfenrodat(std::vector<align_data>& data, std::FILE* fp, int& nrows, int& nseq,
                    int& nlines);

// One 0/1 flag per block line from the last row of the given kind: set when the value
// is above 0 and at most (kind 'A') or at least (any other kind) the cutoff, then kept
// only inside runs of at least window flagged lines. Nothing, after
// "error: specified FENRO type not found\n" on standard output, when no row has kind.
std::optional<std::vector<int>> QAV_getfenrorel(const std::vector<align_data>& data,
                                                int nlines, char kind, double cutoff,
                                                int window);

}  // namespace voral
