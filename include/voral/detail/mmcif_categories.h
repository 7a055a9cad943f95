#pragma once
// The mmCIF reader of the structure readers (libs/formats/structure_cif.cpp and
// structure_of_atom_sites.cpp): the few categories a structure is made of, read into
// gemmi's records. Callers include gemmi's headers themselves; the fuzz target that
// compares this reader with gemmi's own is one of them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gemmi/cifdoc.hpp>

#include "voral/detail/file_text.h"

namespace gemmi {
struct Structure;
}  // namespace gemmi

namespace voral::detail {

// The categories a structure is made of: its atoms, its entities and which chains are
// which entity.
extern const std::vector<std::string_view> structure_categories;

// A loop of _atom_site tags alone, as the text writes its tags and values (quotes kept):
// the atoms of a structure, thousands of rows that are read once and need no copy.
struct atom_site_loop {
    std::size_t block = 0;  // the data block it is in
    std::size_t item = 0;   // it stands before that block's item of this index
    int line = 0;           // of its loop_
    std::string_view text;  // what its values are cut from
    std::vector<std::string_view> tags;
    // Each value as where it starts in text and its length: half the room of a view,
    // for the hundreds of thousands of values of a large structure, in storage the
    // thread keeps for the next file's.
    struct cut {
        std::uint32_t at, size;
    };
    kept_vector<cut> cuts;

    std::size_t size() const { return cuts->size(); }
    std::string_view value(std::size_t i) const { return text.substr((*cuts)[i].at, (*cuts)[i].size); }
};

// What read_cif_categories keeps of a text, which must outlive it.
struct cif_categories {
    gemmi::cif::Document doc;                // every kept item but the loops below
    std::vector<atom_site_loop> atom_sites;  // in file order
};

// An mmCIF text read by the grammar gemmi's CIF parser reads (quotes, text fields, save
// frames, comments, stop_, case-insensitive keywords and tags), with its checks (values
// per loop, a tag without value, a block, frame or tag named twice), keeping of every
// data block only its pairs whose tag is in one of categories ("_atom_site." and the
// like, lower case) and its loops of which any tag is. With as_document, that is what
// gemmi's cif::read_memory gives with every other item erased. Throws read_error
// "<name>:<line>:<column>: <why>" (or "<name>:<line> in data_<block>: <why>") for text
// that gemmi's parser refuses, with gemmi's words.
cif_categories read_cif_categories(std::string_view text, const std::string& name,
                                   const std::vector<std::string_view>& categories);

// A value's text as gemmi's cif::as_string gives it: without its quotes or the
// semicolons of a text field, empty for '?' and '.'.
std::string_view cif_text(std::string_view raw);

// A number as gemmi's cif::as_number reads one (an uncertainty in parentheses allowed
// after it), or nan.
double cif_number(std::string_view raw, double nan);

// The document of those items, the atom_site loops put back in their places.
gemmi::cif::Document as_document(const cif_categories& read);

// Whether a tag is of one of categories ("_atom_site." and the like, lower case), case
// ignored.
bool in_categories(std::string_view tag, const std::vector<std::string_view>& categories);

// What read_cif_categories keeps, as a document of gemmi's holds it: every item of
// doc's blocks that it would not keep is erased (as gemmi erases, in place).
void erase_other_categories(gemmi::cif::Document& doc, const std::vector<std::string_view>& categories);

// What of each atom's values is read: all of them, or those a DSSP numbering reads (the
// name, alternate location, charge and element of every atom, the coordinates of N and C
// only; every other number is left as a new gemmi::Atom has it). Both refuse alike.
enum class atom_values { all, numbering };

// The structure gemmi's make_structure makes of the document of read, which holds only
// the structure categories: its models, chains, residues and atoms, its entities and the
// residues' entity types (what the structure readers take of it), with the values of
// its atoms that values names. Throws what gemmi throws.
gemmi::Structure structure_of_atom_sites(const cif_categories& read, atom_values values = atom_values::all);

}  // namespace voral::detail
