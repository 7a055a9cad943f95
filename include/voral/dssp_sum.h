#pragma once
// Secondary-structure summaries of domain segments read from DSSP files, and readers of
// per-residue summary files.

#include <cstdio>
#include <string>
#include <string_view>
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
// A null stream (a file that could not be opened) gives "error: DSSP file is not open\n"
// on standard error, an empty sum and -1.
int get_dssp_sum(std::FILE* dssp, brookn first, brookn last, int type, std::string& sum, int capacity,
                 std::FILE* out);

// As get_dssp_sum, with three differences: size counts the terminator of the C buffer it
// stood for, so at most size - 1 letters fit; no '_' reading; and a non-zero reverse
// flag reverses the string.
int QAV_get_dssp_sum(std::FILE* dssp, brookn first, brookn last, int type, std::string& sum, int reverse,
                     int size, std::FILE* out);

// ---- Summary files --------------------------------------------------------------
// A summary file holds one line per residue. Its readers take a stream the caller opened
// and closes; they rewind it before reading and again afterwards. Lines of any length are
// read whole, a last line without a newline included. A null stream (a file that could
// not be opened) gives "error: sum file is not open\n" on standard error and an empty
// result. An empty file gives "error: sum file is empty\n" on standard output.

// The residue numbers of a summary file of the older layout, one per line: from the
// sixth character on, chain identifier, residue number and insertion code read as
// "%c %d %c". A line without a number gives {0, chain, ' '} and a warning on standard
// error.
std::vector<brookn> sum_get_brk(std::FILE* sum);

// The 1-based line positions of a segment in a summary file of the older layout;
// (-1, -1) with "error: end of sum file before range found\n" on standard output when
// it is not there. An empty file gives (-1, -1) after the empty-file message, followed
// by the not-found message for every type but 1.
range sum_get_brange(std::FILE* sum, int type, brookn first, brookn last);

// One line of a summary file of the newer layout: "%d %c %d %c" from the start of the
// line gives seqno, cid, n and in (a blank written '_', kept as written); columns 15-17
// the residue name, turned into aa by QAV_a3to1; from column 51 acc ("%d"); column 55
// colmark, as it stands. Fields a line does not hold read as blanks (so aa 'X' and a
// blank colmark), numbers that cannot be read as 0.
struct sum_info {
    unsigned char cid = ' ';
    int n = 0;
    unsigned char in = ' ';
    int seqno = 0;
    int acc = 0;
    char aa = 'X';
    char colmark = ' ';
};

// One record per line. A line whose leading four fields cannot all be read keeps the
// defaults of the fields it lacks (a blank cid or in matches no residue); one warning on
// standard error says how many such lines there are and where the first is.
std::vector<sum_info> QAV_sum_get_info(std::FILE* sum);

// The seqno range of a segment in a summary file of the newer layout. A blank chain or
// insertion code of first or last is written '_' before the comparisons. Type 1 gives
// the first and last records' seqno; type 2 the seqno of the chain's first record and
// of the record before the next chain (or of the last record); type 3 (and any other)
// the seqno of the records equal to first and last. Not found: (-1, -1) with
// "error: end of sum file before range found\n" on standard output; an empty file as
// for sum_get_brange.
range QAV_sum_get_brange(std::FILE* sum, int type, brookn first, brookn last);

// last - first + 1 entries, all -1; the k-th record (from 0, in file order) whose seqno
// lies in [first, last] sets entry seqno - first to k. count receives the number of such
// records. Indexes written more than once give one warning on standard error, and the
// last k of each stays. first > last gives an empty result and count 0; a stretch of more than INT_MAX
// indexes a message on standard error and an empty result.
std::vector<int> QAV_sum_get_index(std::FILE* sum, int first, int last, int& count);

// last - first + 1 entries, all 0; the acc of each record whose seqno lies in
// [first, last] goes to the next free entry, in file order (so entry k pairs with the
// k of QAV_sum_get_index). Records beyond the last entry (indexes written twice) are
// not stored, and a message on standard error says how many. first > last gives an
// empty result; a stretch of more than INT_MAX indexes a message and an empty result.
std::vector<int> QAV_sum_get_acc(std::FILE* sum, int first, int last);

namespace detail {
struct dssp_sum_rules {
    int max_letters;
    bool underscore_is_blank;
    bool reverse;
};
int read_dssp_sum(std::FILE* dssp, brookn first, brookn last, int type, std::string& sum,
                  const dssp_sum_rules& rules, std::FILE* out);

// "%d" at pos: white space skipped, an optional sign, digits. On success pos moves past
// the number; false (pos unchanged) when no number is there or it does not fit an int.
bool scan_int(std::string_view text, std::size_t& pos, int& value);

// " %c" at pos: the first character after white space; false at the text's end.
bool scan_char(std::string_view text, std::size_t& pos, unsigned char& c);

// The lines of a summary file, whole and without their newlines, with the rewinds and
// messages every summary-file reader shares.
std::vector<std::string> read_summary_lines(std::FILE* sum);

// A record of a summary file as a range search sees it: its residue and what the range
// reports for it (a line position or an index).
struct summary_key {
    brookn residue;
    int value;
};
// Counts the lines of a summary file whose residue cannot be read, for one warning on
// standard error that names how many and the first of them.
struct unreadable_lines {
    std::size_t count = 0;
    std::size_t first = 0;
    void add(std::size_t line) {
        if (count++ == 0) first = line;
    }
    void report(const char* what) const;
};

// The range search shared by both layouts, over the records in file order.
range find_summary_range(const std::vector<summary_key>& keys, int type, brookn first, brookn last);
}  // namespace detail

}  // namespace voral
