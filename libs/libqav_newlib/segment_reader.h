#pragma once
// What the segment readers of PDB and DSSP files share: whole-line reading,
// fixed-column fields, and the collector that begins and ends a segment and
// appends its atoms.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "voral/qav_domain.h"
#include "voral/rdssp.h"

namespace voral::detail {

// Lines of a stream, whatever their length, without their newline. When the source
// is done, the stream stands just after the last line handed out, so a caller can go
// on reading from there: a stream that can seek is read in large blocks and put back,
// one that cannot (a pipe, a terminal) is read line by line. A line stays valid until
// the next call.
class line_source {
public:
    explicit line_source(std::FILE* f);
    ~line_source();
    line_source(const line_source&) = delete;
    line_source& operator=(const line_source&) = delete;
    bool next(std::string_view& line);
    // Whether the line last handed out ended with a newline (the last line of a
    // file may not).
    bool had_newline() const { return newline_; }

private:
    bool next_unbuffered(std::string_view& line);

    std::FILE* f_;
    bool seekable_;
    std::vector<char> buf_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::string carry_;  // a line that spans blocks
    bool newline_ = false;
};

// Columns numbered from 1, both ends included; what lies beyond a short line's end
// is blank.
inline char column(std::string_view line, std::size_t col) {
    return col - 1 < line.size() ? line[col - 1] : ' ';
}
inline std::string_view columns(std::string_view line, std::size_t from, std::size_t to) {
    if (from - 1 >= line.size()) return {};
    return line.substr(from - 1, to - from + 1);
}

// A number filling a field, blanks around it allowed; false for a blank field or
// anything else.
bool parse_int(std::string_view field, int& value);
bool parse_float(std::string_view field, float& value);

// Alternate locations the readers take: none, the first (A) or the first model (1).
inline bool first_location(char mark) { return mark == ' ' || mark == 'A' || mark == '1'; }

// PDB coordinate lines: the residue of columns 22-27, the position of columns
// 31-54, and the caps that are not residues of a chain.
bool pdb_residue(std::string_view line, brookn& res);
bool pdb_position(std::string_view line, float& x, float& y, float& z);
bool pdb_cap(std::string_view name);

class segment_collector {
public:
    segment_collector(std::vector<icoord>& coords, std::string& aa, std::vector<brookn>& numb,
                      brookn first, brookn last, int type, int limit, int precision,
                      std::FILE* out);

    enum class step { skip, inside, stop };
    // Whether a line of residue `res` (blanks as blanks) lies before the segment,
    // inside it, or past the end of the chain of a chain segment.
    step enter(const brookn& res);
    // Whether a position (ångström) scaled by the precision fits an int: a finite
    // value of less than 2^31 in magnitude.
    bool fits(float x, float y, float z) const;
    // Appends an atom (ångström) that fits; false, with the limit message, when full.
    bool add(float x, float y, float z, char letter, brookn res);
    // Whether `res` is the last residue of a residue-range segment.
    bool at_end(const brookn& res) const;
    // Ends the reading: the not-begun message and -1, or the reversal and 0.
    int finish(int reverse, int& count);
    // Reports an unreadable line and gives up.
    int bad_line(const char* what, std::string_view line, int& count);
    int give_up(int& count);

private:
    std::vector<icoord>& coords_;
    std::string& aa_;
    std::vector<brookn>& numb_;
    std::size_t base_;
    brookn first_, last_;
    int type_, limit_;
    float precision_;
    std::FILE* out_;
    bool begun_ = false;
};

}  // namespace voral::detail
