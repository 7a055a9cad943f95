// Secondary-structure summary of a domain segment from a DSSP stream. The newer twin,
// QAV_get_dssp_sum, is a wrapper over the same reading with its own rules.

#include <algorithm>
#include <cstdlib>

#include "voral/detail/text_input.h"
#include "voral/dssp_sum.h"

namespace voral {

namespace {

// Reads a short line as if it were padded with blanks, so a truncated record yields blank fields.
char at(const std::string& line, std::size_t i) { return i < line.size() ? line[i] : ' '; }

// In the DSSP layout the residue number fills indexes 5 to 9, the insertion code is at index 10
// and the chain at index 11.
brookn number_of(const std::string& line) {
    brookn b{0, static_cast<unsigned char>(at(line, 11)), static_cast<unsigned char>(at(line, 10))};
    // A residue line whose number field holds no number keeps n = 0.
    const std::string field = line.size() > 5 ? line.substr(5, 5) : std::string();
    int n = 0;
    if (std::sscanf(field.c_str(), "%d", &n) == 1) b.n = n;
    return b;
}

brookn blank_for_underscore(brookn b) {
    if (b.cid == '_') b.cid = ' ';
    if (b.in == '_') b.in = ' ';
    return b;
}

}  // namespace

namespace detail {

// Returns 0 even when the first residue is never met, leaving sum empty; a last residue that is
// never met lets a range run to the end of the stream.
int read_dssp_sum(std::FILE* dssp, brookn first, brookn last, int type, std::string& sum,
                  const dssp_sum_rules& rules, std::FILE* out) {
    sum.clear();
    if (dssp == nullptr) {
        std::fputs("error: DSSP file is not open\n", stderr);
        return -1;
    }
    if (rules.underscore_is_blank && type == SEGMENT_RANGE) {
        first = blank_for_underscore(first);
        last = blank_for_underscore(last);
    }
    std::string line;
    bool table = false;
    bool begun = false;
    while (next_line(dssp, line)) {
        if (!table) {
            // The line with # in its third column heads the residue table; it is consumed here, so
            // residues start on the next line.
            table = line.size() > 2 && line[2] == '#';
            continue;
        }
        if (at(line, 13) == '!') continue;  // a chain break
        const brookn here = number_of(line);
        if (!begun) {
            begun = type == SEGMENT_ALL || (type == SEGMENT_CHAIN && here.cid == first.cid) ||
                    (type == SEGMENT_RANGE && here == first);
            if (!begun) continue;
        } else if (type == SEGMENT_CHAIN && here.cid != first.cid) {
            // The first residue of another chain ends the reading, so a later stretch of the same
            // chain is not added.
            break;
        }
        // Tested before the append, so sum never exceeds max_letters; on this failure it keeps the
        // letters gathered so far.
        if (static_cast<long>(sum.size()) >= rules.max_letters) {
            std::fputs("error: maximum sequence length surpassed when attempting to get DSSP summary\n", out);
            return -1;
        }
        const char ss = at(line, 16);
        sum.push_back(ss == ' ' ? '-' : ss);
        // Tested after the append, so the last residue is included and a range with equal ends
        // gives one letter.
        if (type == SEGMENT_RANGE && here == last) break;
    }
    if (rules.reverse) std::reverse(sum.begin(), sum.end());
    return 0;
}

}  // namespace detail

int get_dssp_sum(std::FILE* dssp, brookn first, brookn last, int type, std::string& sum, int capacity,
                 std::FILE* out) {
    return detail::read_dssp_sum(dssp, first, last, type, sum, {capacity, true, false}, out);
}

}  // namespace voral
