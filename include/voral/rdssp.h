#pragma once
// Records shared by the structure-file readers: residue numbers (voral/brookn.h),
// ranges, hydrogen bonds, torsion angles and points; and the readers of DSSP files.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "voral/brookn.h"

namespace voral {

// A range of positions or columns, first and last both included.
struct range {
    int s = 0;
    int e = 0;
};

struct brange {
    brookn s;
    brookn e;
};

// One hydrogen bond of a DSSP line: the partner's offset and the energy in kcal/mol.
struct hbond {
    int pos = 0;
    float energy = 0.0f;
};

struct ps {
    float phi = 0.0f;
    float psi = 0.0f;
};

struct threed {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The two bridge partners of a residue (DSSP sequential numbers, 0 for none).
struct br {
    int one = 0;
    int two = 0;
};

// ---- DSSP files -----------------------------------------------------------------
// The residue table of a DSSP file is every line after its header line, the first line
// whose third character is '#'; chain-break lines ('!' in column 14, blank residue
// number) are residue lines too. Every reader below returns one entry per residue line,
// in file order; the size of the result is the number of residue lines. A file that
// cannot be opened gives a message on standard error naming it and an empty result; one
// that opens but cannot be read (a directory) is named likewise, with what was read.
// Lines of any length are read whole; fields beyond the end of a short line read as
// blanks, and a numeric field holding no number reads as 0.

// 1 when the file can be opened and holds a header line, else 0 (no message).
int check_dssp(const std::string& path);

// The residue numbers: columns 6-10 (number), 11 (insertion code), 12 (chain). A line
// whose number field holds no number (a break line) gives break_entry.
std::vector<brookn> get_bn(const std::string& path);

// The bytes of line from 0-based index first to last, both included; indexes outside
// the line read as blanks, and last < first gives the empty string.
std::string strbit(int first, int last, std::string_view line);

// The sixteen variable-width fields from column 39 on (four hydrogen bonds as offset and
// energy, TCO, KAPPA, ALPHA, PHI, PSI, X-CA, Y-CA, Z-CA) as 0-based column ranges, for
// one residue line as read, newline included. A 129-character line (the classic
// 128-column layout) gives rcol; any other line is scanned for its commas and dots and
// gives a table good until the next call.
const std::array<range, 16>& i_fields(std::string_view line);
extern const std::array<range, 16> rcol;

// The 1-based positions of the first and last residue line of chain cid (break lines
// inside the chain, or after it and before the next chain, included); count receives the
// number of residue lines.
range chain_range(const std::string& path, int& count, char cid);

// The chain identifiers in order of appearance, one per run; count receives the number
// of residue lines.
std::string chain_list(const std::string& path, int& count);

// Per-residue properties; character results hold one character per residue line.
std::string get_aa(const std::string& path);     // column 14
std::string get_ss(const std::string& path);     // column 17
std::string get_sheet(const std::string& path);  // column 34
std::vector<int> get_n(const std::string& path);    // columns 1-5
std::vector<int> get_acc(const std::string& path);  // columns 35-38
std::vector<br> get_bridge(const std::string& path);  // columns 26-29 and 30-33
// type is "NHO1", "ONH1", "NHO2" or "ONH2" (exact case); any other name is reported on
// standard error ("ERROR: Unrecognised hbond type: <type>") at the first residue line
// and thrown as fatal_error with status 1 (nget_hb likewise).
std::vector<hbond> get_hb(const std::string& path, std::string_view type);
std::vector<float> get_tco(const std::string& path);
std::vector<float> get_kappa(const std::string& path);
std::vector<float> get_alpha(const std::string& path);
std::vector<ps> get_phipsi(const std::string& path);
std::vector<threed> get_ca(const std::string& path);

// The entries at 1-based positions first to last (both included) of the full readers.
// first = last + 1 gives an empty result; positions outside the residue table give a
// message on standard error and an empty result.
std::string nget_aa(const std::string& path, int first, int last);
std::string nget_ss(const std::string& path, int first, int last);
std::string nget_sheet(const std::string& path, int first, int last);
std::vector<int> nget_n(const std::string& path, int first, int last);
std::vector<brookn> nget_bn(const std::string& path, int first, int last);
std::vector<int> nget_acc(const std::string& path, int first, int last);
std::vector<br> nget_bridge(const std::string& path, int first, int last);
std::vector<hbond> nget_hb(const std::string& path, std::string_view type, int first, int last);
std::vector<float> nget_tco(const std::string& path, int first, int last);
std::vector<float> nget_kappa(const std::string& path, int first, int last);
std::vector<float> nget_alpha(const std::string& path, int first, int last);
std::vector<ps> nget_phipsi(const std::string& path, int first, int last);
std::vector<threed> nget_ca(const std::string& path, int first, int last);

// In place: every lower-case letter (a bridged cysteine) becomes 'C'.
std::string& disul_s(std::string& aa);
// In place: every blank becomes '-'.
std::string& dblank_ss(std::string& ss);

}  // namespace voral
