#pragma once
// Atom positions of one segment of a domain, read from PDB coordinate files (and
// from the Cα columns of DSSP files), and residue sizes in atoms.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "voral/qav_domain.h"  // icoord, vec3, SEG_ALL / SEG_CHAIN / SEG_RANGE
#include "voral/rdssp.h"

namespace voral {

// The segment readers. `in` is read from its current position. The segment is the
// whole file (type SEG_ALL), the chain of `first` (SEG_CHAIN) or the residues from
// `first` to `last` (SEG_RANGE); blank chains and insertion codes are blanks in
// `first` and `last`. Each atom read appends its coordinates (ångström times
// `precision`, truncated), its one-letter code and its residue number (blanks
// stored as '_') to coords, aa and numb, and `count` receives the number appended.
// At most `limit` atoms are taken; a non-zero `reverse` reverses the appended
// atoms. Returns 0, or -1 with a message on `out`: the segment's first residue was
// not found, the limit was passed, or a line to be taken could not be read (its
// number or coordinates unreadable, or too large for an int once scaled; the line
// is quoted). After -1 the three containers are as they were before the call and
// `count` is 0. When a reader stops, `in` stands just after the last line it used,
// also on a stream that cannot seek (a pipe), which is then read line by line. Of a
// PDB file of several models (an NMR ensemble) only the first is read: its ENDMDL
// record, or a second MODEL record, ends the reading.
int QAV_igetca(std::FILE* in, std::vector<icoord>& coords, std::string& aa,
               std::vector<brookn>& numb, int& count, brookn first, brookn last, int type,
               int limit, int reverse, int precision, std::FILE* out);
// The same for the Cβ atoms, with one built from the backbone of each glycine.
int QAV_igetcb(std::FILE* in, std::vector<icoord>& coords, std::string& aa,
               std::vector<brookn>& numb, int& count, brookn first, brookn last, int type,
               int limit, int reverse, int precision, std::FILE* out);
// The same from the Cα columns of a DSSP file; chain-break lines, and lines without a
// residue number, yield nothing.
int QAV_igetcadssp(std::FILE* in, std::vector<icoord>& coords, std::string& aa,
                   std::vector<brookn>& numb, int& count, brookn first, brookn last, int type,
                   int limit, int reverse, int precision, std::FILE* out);

// A virtual Cβ from the N, Cα and C positions: `distance` from the Cα, inclined by
// `angle` (radians) from the N-Cα-C plane, away from N and C.
vec3 QAV_build_cb(const vec3& n, const vec3& ca, const vec3& c, double angle, double distance);

// The older readers: one atom per residue of the selection, from the PDB file at
// `path`. `chain` is the chain to read ('*' is changed to a blank here). `first` and
// `last` are residue ids such as "100" or "100A"; `first` "ALL" selects every
// residue. coords receives one row per atom (row i of the selection is coords[i-1])
// unless `no_coords` is non-zero, seq one one-letter code per atom and count their
// number. The classes: 1 Cα, 2 backbone (N, Cα, C, O), 3 every atom, 4 Cα or Cβ.
// Returns 1, or 0 when the file cannot be opened (count is then left alone). Both
// report what they read on standard output. They read the first model only, as the
// segment readers do.
int getallpts(const std::string& path, char& chain, std::string_view first,
              std::string_view last, std::vector<vec3>& coords, int& count, std::string& seq,
              int no_coords, int atom_class);
int getpts(const std::string& path, char& chain, std::string_view first, std::string_view last,
           std::vector<vec3>& coords, int& count, std::string& seq, int no_coords);

// Atoms in a residue, from the first three characters of its name, plus one; 50
// for a name outside the table.
int numberofats(std::string_view name);
int QAV_numberofats(std::string_view name);

}  // namespace voral
