#pragma once
// Secondary-structure strings, one state character per residue: reduction to three
// states (H helix, B strand or bridge, c coil), removal of short elements, widening of
// isolated bridges, elements of a domain with their mass and centre, strings built from
// helix and sheet records, and residue ranges looked up in a DSSP file.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "voral/qav_domain.h"
#include "voral/rdssp.h"

namespace voral {

// One secondary-structure element (or one segment) of a domain.
struct sec_element {
    std::string aa;             // one-letter code per residue
    std::vector<brookn> numb;   // residue number per residue
    char type = ' ';            // H or B; in segment mode the state at the segment's middle
    int len = 0;                // residues
    int next_gap = 0;           // residues up to the next element; 0 for the last one
    std::vector<icoord> coords; // copies of the domain's coordinate triples
    int mass = 0;               // sum of QAV_AA_MASS over the residues
    icoord cofm{};              // mass-weighted centre, in the coordinates' units
};

// Maps every character of sec in place: one of coil becomes c, then one of helix
// becomes H, then one of strand becomes B; others stay. Returns 0.
int QAV_threestate(std::string& sec, std::string_view helix, std::string_view strand,
                   std::string_view coil);

// Turns runs of H shorter than minhelix and runs of B shorter than minstrand into c.
// Returns 0, or -1 (with a message on standard output) at the first character that is
// not H, B or c.
int QAV_smoothsec(std::string& sec, int minhelix, int minstrand);

// Widens every run of state by up to max positions on each side over characters in
// overwritable; position 0 is never changed. Returns 0.
int QAV_extend_bridge(std::string& sec, char state, int max, std::string_view overwritable);

// The domain's elements: mode 0 one per run of H or B in domain.sec, otherwise one per
// segment (domain.length). Each element is reported on out. The vector's size is the
// number of elements.
std::vector<sec_element> QAV_secdef(const domain_loc& domain, int mode, std::FILE* out);

// Reads HELIX and SHEET records and returns the state string they give (H, E, and - in
// the gaps), residue r at index r - 1; counts the helices and strands read.
std::string getrksum(std::FILE* in, int& nhelix, int& nstrand);

// The 1-based DSSP positions of the residues first and last of chain cid ("ALL" as first
// gives the whole chain). An end that the file does not hold is -1.
range getse(const std::string& dsspfile, char cid, std::string first, std::string last);

// Splits a residue text such as 123 or 123A into number and insertion code, cutting a
// trailing insertion code off text. The chain identifier is left blank.
brookn chse(std::string& text);

}  // namespace voral
