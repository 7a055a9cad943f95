// The DSSP numbering of a structure and of mkdssp's mmCIF output, read with gemmi (through
// gemmi_text.h, whose guards every structure reader shares).

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include <gemmi/polyheur.hpp>

#include "structure_text.h"
#include "voral/dssp_text.h"
#include "voral/numbering.h"

namespace voral {

namespace {

using detail::ascii_copy;
using detail::ascii_stand_in;
using detail::check_stand_in;
using detail::gemmi_reading;
using detail::int_value;
using detail::is_null_value;

// mkdssp's bound on a peptide bond: a longer C-N distance is a break.
constexpr double max_peptide_bond = 2.5;

// A residue's backbone atoms, each the first atom of its name: the first alternate
// location in file order, as mkdssp takes it. One walk over the atoms finds all four.
struct backbone_atoms {
    const gemmi::Atom* n = nullptr;
    const gemmi::Atom* ca = nullptr;
    const gemmi::Atom* c = nullptr;
    const gemmi::Atom* o = nullptr;
    bool complete() const { return n && ca && c && o; }
};

backbone_atoms backbone_of(const gemmi::Residue& r) {
    backbone_atoms out;
    const auto take = [](const gemmi::Atom*& slot, const gemmi::Atom& a) {
        if (!slot) slot = &a;
    };
    for (const gemmi::Atom& a : r.atoms) {
        const std::string& name = a.name;
        if (name.size() == 1) {
            if (name[0] == 'N') take(out.n, a);
            if (name[0] == 'C') take(out.c, a);
            if (name[0] == 'O') take(out.o, a);
        } else if (name.size() == 2 && name[0] == 'C' && name[1] == 'A') {
            take(out.ca, a);
        }
    }
    return out;
}

// The one character a DSSP numbering names a chain by; a blank chain is ' '.
unsigned char chain_letter(const std::string& chain, const std::string& name) {
    if (chain.size() > 1)
        throw read_error(name + ": chain '" + chain +
                         "' has a name of more than one character, which a DSSP numbering cannot hold");
    if (chain == "!") throw read_error(name + ": chain '!' cannot be told from a break in a DSSP numbering");
    return chain.empty() ? ' ' : static_cast<unsigned char>(chain[0]);
}

bool chain_wanted(const std::string& chain, char wanted) {
    return wanted == all_chains || (chain.size() == 1 && chain[0] == wanted);
}

// mkdssp's PDB reader takes a position whose alternate locations hold residues of two
// names (microheterogeneity) out of the polymer: the residues on either side of it are
// then apart, and a break stands between them. gemmi reads such a position as two
// residues with one number; both are made non-polymer here. (Near the start of a chain
// the same reader may instead keep the first residue of the position, as its alignment
// of the residues against SEQRES comes out; that is not followed here.)
bool has_altloc(const gemmi::Residue& r) {
    return std::any_of(r.atoms.begin(), r.atoms.end(), [](const gemmi::Atom& a) { return a.altloc != '\0'; });
}

// The residues of one position, rs[i, j), hold two names and alternate locations. Most
// positions hold one residue: their atoms need no look.
bool is_microheterogeneous(const std::vector<gemmi::Residue>& rs, std::size_t i, std::size_t j) {
    bool names = false;
    for (std::size_t k = i + 1; k < j; ++k) names = names || rs[k].name != rs[i].name;
    if (!names) return false;
    for (std::size_t k = i; k < j; ++k)
        if (has_altloc(rs[k])) return true;
    return false;
}

void drop_microheterogeneity(gemmi::Structure& st) {
    for (gemmi::Model& m : st.models)
        for (gemmi::Chain& ch : m.chains) {
            std::vector<gemmi::Residue>& rs = ch.residues;
            for (std::size_t i = 0; i < rs.size();) {
                std::size_t j = i + 1;
                while (j < rs.size() && rs[j].seqid == rs[i].seqid) ++j;
                if (is_microheterogeneous(rs, i, j))
                    for (std::size_t k = i; k < j; ++k) rs[k].entity_type = gemmi::EntityType::NonPolymer;
                i = j;
            }
        }
}

// Numbering, a break before every residue that does not continue the one before it.
class numbering_builder {
public:
    // Whether a break went in before the residue.
    bool add(const brookn& residue, bool continues) {
        const bool broken = !out_.empty() && !continues;
        if (broken) out_.push_back(break_entry);
        out_.push_back(residue);
        return broken;
    }
    std::vector<brookn> take() { return std::move(out_); }

private:
    std::vector<brookn> out_;
};

std::vector<brookn> numbering_of(const gemmi::Structure& st, const std::string& name, char chain, char stand_in) {
    numbering_builder out;
    if (st.models.empty()) return out.take();
    const gemmi::Chain* last_chain = nullptr;
    const gemmi::Atom* last_c = nullptr;
    for (const gemmi::Chain& ch : st.models.front().chains) {
        if (!chain_wanted(ch.name, chain)) continue;
        for (const gemmi::Residue& r : ch.residues) {
            if (r.entity_type != gemmi::EntityType::Polymer) continue;
            const backbone_atoms backbone = backbone_of(r);
            if (!backbone.complete()) continue;
            const gemmi::Atom* n = backbone.n;
            const gemmi::Atom* c = backbone.c;
            check_stand_in(ch.name, stand_in, name, "chain name");
            check_stand_in(std::string_view(&r.seqid.icode, 1), stand_in, name, "insertion code");
            const unsigned char letter = chain_letter(ch.name, name);
            // gemmi reads a coordinate that is not a number (a stray byte in it) as NaN,
            // which would make a break no peptide bond made.
            if (!std::isfinite(n->pos.x + n->pos.y + n->pos.z + c->pos.x + c->pos.y + c->pos.z))
                throw read_error(name + ": residue " + std::to_string(r.seqid.num.has_value() ? r.seqid.num.value : 0) +
                                 " of chain " + ch.name + " has an N or C coordinate that is not a number");
            const bool continues =
                last_chain && last_chain->name == ch.name && last_c->pos.dist(n->pos) <= max_peptide_bond;
            out.add(
                {r.seqid.num.has_value() ? r.seqid.num.value : 0, letter, static_cast<unsigned char>(r.seqid.icode)},
                continues);
            last_chain = &ch;
            last_c = c;
        }
    }
    return out.take();
}

bool has_atoms(const gemmi::Structure& st) {
    for (const gemmi::Model& m : st.models)
        for (const gemmi::Chain& ch : m.chains)
            for (const gemmi::Residue& r : ch.residues)
                if (!r.atoms.empty()) return true;
    return false;
}

bool has_seqres(const gemmi::Structure& st) {
    for (const gemmi::Entity& e : st.entities)
        if (!e.full_sequence.empty()) return true;
    return false;
}

// The summary's secondary_structure value as one code: '.' (none), '?' and anything that is
// not one character are ' '.
char summary_code(const std::string& value) {
    return value.size() == 1 && value[0] != '.' && value[0] != '?' ? value[0] : ' ';
}

// Where a residue of the summary, by label_asym_id and label_seq_id, stands in the
// author's numbering.
struct author_residue {
    std::string chain;
    int number;
    char icode;
};

std::map<std::pair<std::string, std::string>, author_residue> author_numbers(gemmi::cif::Block& block,
                                                                             const std::string& name) {
    std::map<std::pair<std::string, std::string>, author_residue> map;
    gemmi::cif::Table t =
        block.find("_pdbx_poly_seq_scheme.", {"asym_id", "seq_id", "pdb_seq_num", "pdb_strand_id", "?pdb_ins_code"});
    if (!t.ok()) throw read_error(name + ": _dssp_struct_summary without _pdbx_poly_seq_scheme to number its residues");
    for (auto row : t) {
        // A residue the model lacks may have no number; the summary never names it.
        if (is_null_value(row[2])) continue;
        const std::string ins = row.has(4) ? gemmi::cif::as_string(row[4]) : "";
        if (ins.size() > 1) throw read_error(name + ": insertion code '" + ins + "' is longer than one character");
        map[{gemmi::cif::as_string(row[0]), gemmi::cif::as_string(row[1])}] =
            author_residue{gemmi::cif::as_string(row[3]),
                           int_value(gemmi::cif::as_string(row[2]), name, "_pdbx_poly_seq_scheme.pdb_seq_num"),
                           ins.empty() || is_null_value(row[4]) ? ' ' : ins[0]};
    }
    return map;
}

// codes, where given, gets each entry's secondary-structure code (row[3]; ' ' for none
// and at breaks), as a classic DSSP file's column 17 holds it.
std::vector<brookn> summary_numbering(gemmi::cif::Block& block, gemmi::cif::Table& summary, const std::string& name,
                                      char chain, char stand_in, std::string* codes = nullptr) {
    const auto authors = author_numbers(block, name);
    numbering_builder out;
    std::string last_asym;
    bool any = false;
    for (auto row : summary) {
        const std::string asym = gemmi::cif::as_string(row[0]);
        const std::string seq = gemmi::cif::as_string(row[1]);
        const auto found = authors.find({asym, seq});
        if (found == authors.end())
            throw read_error(name + ": residue " + asym + " " + seq +
                             " of _dssp_struct_summary is not in _pdbx_poly_seq_scheme");
        const author_residue& a = found->second;
        check_stand_in(a.chain, stand_in, name, "chain name");
        check_stand_in(std::string_view(&a.icode, 1), stand_in, name, "insertion code");
        if (!chain_wanted(a.chain, chain)) continue;
        // mkdssp leaves phi at 360 exactly where a residue has no peptide bond to the one
        // before it, the first of a chain included.
        const std::string& phi = row[2];
        double angle = 0;
        std::from_chars(phi.data(), phi.data() + phi.size(), angle);
        const bool continues = any && asym == last_asym && angle != 360.0;
        const bool broken =
            out.add({a.number, chain_letter(a.chain, name), static_cast<unsigned char>(a.icode)}, continues);
        if (codes) {
            if (broken) codes->push_back(' ');
            codes->push_back(summary_code(row[3]));
        }
        last_asym = asym;
        any = true;
    }
    return out.take();
}

// Whose mmCIF a text is: a structure's, numbered from its atoms; or mkdssp's, numbered
// from its DSSP summary where it has one.
enum class mmcif_writer { structure, dssp };

// What mkdssp's mmCIF is read for: the structure, and the summary with the table that
// numbers its residues.
const std::vector<std::string_view>& dssp_categories() {
    static const std::vector<std::string_view> categories = [] {
        std::vector<std::string_view> c = detail::structure_categories;
        c.insert(c.end(), {"_dssp_struct_summary.", "_pdbx_poly_seq_scheme."});
        return c;
    }();
    return categories;
}

std::vector<brookn> mmcif_numbering(std::string_view original, const std::string& name, char chain,
                                    mmcif_writer writer) {
    const ascii_copy copy = ascii_stand_in(original, name);
    const std::string_view text = copy.text.empty() ? original : std::string_view(copy.text);
    return gemmi_reading(name, [&] {
        detail::cif_categories read = detail::read_cif_categories(
            text, name, writer == mmcif_writer::dssp ? dssp_categories() : detail::structure_categories);
        gemmi::cif::Document& doc = read.doc;
        if (writer == mmcif_writer::dssp && !doc.blocks.empty()) {
            gemmi::cif::Table summary =
                doc.blocks.front().find("_dssp_struct_summary.", {"label_asym_id", "label_seq_id", "phi"});
            if (summary.ok()) return summary_numbering(doc.blocks.front(), summary, name, chain, copy.stand_in);
        }
        const gemmi::Structure st = detail::structure_of_categories(read, name, detail::atom_values::numbering);
        return numbering_of(st, name, chain, copy.stand_in);
    });
}

// The summary's residues with their codes, as a DSSP table holds them.
dssp_table summary_table(std::string_view original, const std::string& name) {
    const ascii_copy copy = ascii_stand_in(original, name);
    const std::string_view text = copy.text.empty() ? original : std::string_view(copy.text);
    return gemmi_reading(name, [&] {
        detail::cif_categories read = detail::read_cif_categories(text, name, dssp_categories());
        gemmi::cif::Document& doc = read.doc;
        const auto no_summary = [&name] {
            return read_error(name +
                              ": mkdssp's mmCIF without _dssp_struct_summary, whose elements are not DSSP's; write it "
                              "with `mkdssp --output-format mmcif --write-experimental` or `--output-format dssp`");
        };
        if (doc.blocks.empty()) throw no_summary();
        gemmi::cif::Table summary = doc.blocks.front().find(
            "_dssp_struct_summary.", {"label_asym_id", "label_seq_id", "phi", "secondary_structure"});
        if (!summary.ok()) throw no_summary();
        dssp_table out;
        out.numbering = summary_numbering(doc.blocks.front(), summary, name, all_chains, copy.stand_in, &out.ss);
        out.is_break.reserve(out.numbering.size());
        for (const brookn& r : out.numbering) out.is_break.push_back(r == break_entry);
        return out;
    });
}

// The numbering of a structure read from PDB text.
std::vector<brookn> pdb_numbering(gemmi::Structure& st, const std::string& name, char chain, char stand_in) {
    return gemmi_reading(name, [&] {
        // A PDB file says which residues are polymer through its SEQRES and TER records;
        // what gemmi cannot tell from them it tells from the residues' names. Without
        // SEQRES, mkdssp takes no HETATM residue into the polymer (a selenomethionine
        // of such a file is a gap with breaks around it), and neither do we.
        if (!has_seqres(st))
            for (gemmi::Model& m : st.models)
                for (gemmi::Chain& ch : m.chains)
                    for (gemmi::Residue& r : ch.residues)
                        if (r.het_flag == 'H')
                            r.entity_type = r.is_water() ? gemmi::EntityType::Water : gemmi::EntityType::NonPolymer;
        gemmi::add_entity_types(st, false);
        drop_microheterogeneity(st);
        if (!has_atoms(st))
            throw read_error(name +
                             ": not a DSSP, mmCIF or PDB file (no DSSP residue table, data block or ATOM record)");
        return numbering_of(st, name, chain, stand_in);
    });
}

}  // namespace

std::vector<brookn> structure_numbering(std::string_view original, const std::string& name, char chain) {
    if (classify_numbering(original) == numbering_form::mmcif)
        return mmcif_numbering(original, name, chain, mmcif_writer::structure);
    char stand_in = 0;
    gemmi::Structure st = detail::read_pdb_safely(original, name, stand_in);
    return pdb_numbering(st, name, chain, stand_in);
}

std::vector<brookn> detail::numbering_of_structure(read_structure& read, const std::string& name, char chain) {
    if (!read.mmcif) return pdb_numbering(read.st, name, chain, read.stand_in);
    return gemmi_reading(name, [&] { return numbering_of(read.st, name, chain, read.stand_in); });
}

std::vector<brookn> mmcif_dssp_numbering(std::string_view text, const std::string& name, char chain) {
    return mmcif_numbering(text, name, chain, mmcif_writer::dssp);
}

dssp_table read_dssp_secondary(std::string_view text, const std::string& name) {
    if (classify_dssp(text) == dssp_form::mmcif) return summary_table(text, name);
    return read_dssp_table(text, name);
}

}  // namespace voral
