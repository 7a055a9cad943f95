#pragma once
// The residue numbering the screens place domain boundaries on: one entry per position
// of a DSSP file, break lines included (a break is break_entry), read from any
// of the files that give it: a classic DSSP file, mkdssp's mmCIF output, or the mmCIF or
// PDB structure file that mkdssp would be run on.
//
// A numbering made from a structure is the one mkdssp writes for it: the first model's
// polymer residues that have N, CA, C and O (the first alternate location of each), in
// file order, with a break between two chains and wherever the C of one residue is more
// than 2.5 Å from the N of the next. In a PDB file, a position whose alternate locations
// hold residues of two names (microheterogeneity) is left out, as mkdssp's PDB reader
// leaves it out of the chain; in an mmCIF file both residues are taken, as mkdssp takes
// them from _pdbx_poly_seq_scheme. A residue is named by its author number, insertion
// code and author chain. A chain whose name has more than one character cannot be named
// in a DSSP numbering (brookn holds one character), so a residue taken from such a chain
// is an error that names the chain, not a silently cut name; so is chain '!', the mark
// of a break.

#include <string>
#include <string_view>
#include <vector>

#include "voral/dssp_text.h"
#include "voral/input.h"
#include "voral/rdssp.h"

namespace voral {

// The files a numbering comes from, told apart by content, whatever the file's name.
enum class numbering_form {
    classic_dssp,  // "==== Secondary Structure ..." or a "  #  RESIDUE" header line
    mmcif,         // an mmCIF data block: a structure, or mkdssp's mmCIF output
    pdb,           // anything else is read as PDB
};

// The form of a file's first bytes (the head of the file is enough: a classic DSSP file
// has its header line within its first kilobytes).
numbering_form classify_numbering(std::string_view head);

// Only the residues of one author chain, or of all chains (all_chains).
inline constexpr char all_chains = '\0';

// The numbering of a structure in mmCIF or PDB text (plain, not gzip); name is what
// messages call it. Empty when the structure has no residue DSSP takes. Throws
// read_error "<name>: <why>" for text that the mmCIF or PDB reader refuses, for a
// taken residue of a chain with a longer name, for a NUL byte in a PDB file or a
// residue number there with a letter in it (mkdssp reads no hybrid-36 number), and
// "<name>: residue number out of range: <tag> '<value>'" for an mmCIF residue number
// beyond an int.
std::vector<brookn> structure_numbering(std::string_view text, const std::string& name, char chain = all_chains);

// The numbering of mkdssp's mmCIF output: the residues of _dssp_struct_summary when it
// is there (label_seq_id mapped to author numbers and insertion codes through
// _pdbx_poly_seq_scheme; a break between chains and before a residue whose phi mkdssp
// left at 360, as it does after every break), else those of the structure as above.
// Errors as structure_numbering's, and "<name>: residue <asym> <seq> of
// _dssp_struct_summary is not in _pdbx_poly_seq_scheme".
std::vector<brookn> mmcif_dssp_numbering(std::string_view text, const std::string& name, char chain = all_chains);

// A DSSP file's residues and their secondary-structure codes, in either form mkdssp writes:
// a classic file read as read_dssp_table reads it, or mkdssp's mmCIF with
// _dssp_struct_summary, whose table has mmcif_dssp_numbering's entries (all chains), the
// summary's secondary_structure codes in ss (' ' for '.' and at breaks) and is_break;
// its aa, acc, phipsi and ca are left empty. Throws read_dssp_table's errors, and for
// mmCIF without the summary (mkdssp's default, whose _struct_conf counts an isolated
// bridge as a strand) "<name>: mkdssp's mmCIF without _dssp_struct_summary, ...".
dssp_table read_dssp_secondary(std::string_view text, const std::string& name);

// Entries from the first to the last residue of chain in a numbering, the breaks
// between them included: what mkdssp writes for that chain alone (anything else between
// two of its residues, another chain's residues, becomes one break). Empty when the
// chain has no residue.
std::vector<brookn> chain_numbering(const std::vector<brookn>& numbering, char chain);

// The numbering in the file at path, gzip or plain, of any of the forms, by content;
// only chain's residues unless all_chains. Empty when the file holds no residue (for a
// chain: none of that chain). Throws read_error "<path>: <why>" when the file cannot be
// read (read_input's errors, those of limits), is not one of the forms, or its reader
// refuses it. A structure file is taken whole: a file longer than the 64 KiB head that
// tells the forms apart, with no PDB record in that head, is refused on it.
std::vector<brookn> numbering_in_file(const std::string& path, const read_limits& limits = {}, char chain = all_chains);

// The same for a structure file (mmCIF or PDB) / for mkdssp's mmCIF output, and for any
// of the forms. These also throw read_error "<path>: no residue ..." for a file that
// holds none: a numbering without positions can place no boundary.
std::vector<brookn> read_structure_numbering_file(const std::string& path, const read_limits& limits = {});
std::vector<brookn> read_mmcif_dssp_numbering_file(const std::string& path, const read_limits& limits = {});
std::vector<brookn> read_numbering_file(const std::string& path, const read_limits& limits = {});

}  // namespace voral
