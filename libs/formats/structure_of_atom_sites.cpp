// gemmi's structure of an mmCIF file's atom_site loop, made as its make_structure makes
// it, row by row, from the loop's values where the text holds them.
//
// make_structure looks a residue up among all those of its chain before it adds one,
// which is quadratic in a chain's length (a third of the time of a 1,100-residue
// AlphaFold model), and reads a document of strings. Here the residues of the chain
// being read are found by a hash of what gemmi compares (number, insertion code case
// ignored, name), and each value is handed to gemmi's own readers of values (its
// sequence ids, numbers, elements), so that every atom is gemmi's. The file's other
// layouts of atoms (pairs, loops that mix categories, a loop without one of the tags
// gemmi needs, atoms in a second block) are rare and left to make_structure itself.

#include <cmath>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <gemmi/mmcif.hpp>

#include "voral/detail/mmcif_categories.h"

namespace voral::detail {

namespace {

bool same_tag(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (gemmi::lower(a[i]) != gemmi::lower(b[i])) return false;
    return true;
}

// The column of _atom_site.<tag> in loop, or -1.
int column_of(const atom_site_loop& loop, std::string_view tag) {
    for (std::size_t i = 0; i < loop.tags.size(); ++i) {
        const std::string_view t = loop.tags[i];
        if (t.size() == 11 + tag.size() && same_tag(t.substr(11), tag)) return static_cast<int>(i);
    }
    return -1;
}

bool holds_atom_ids(const atom_site_loop& loop) { return column_of(loop, "id") >= 0; }

// The columns make_structure asks for, in its order; those without '?' it needs.
enum column {
    id,
    group_pdb,
    symbol,
    label_atom_id,
    alt_id,
    label_comp_id,
    label_asym_id,
    label_entity_id,
    label_seq_id,
    ins_code,
    x,
    y,
    z,
    occupancy,
    b_iso,
    charge,
    auth_seq_id,
    auth_comp_id,
    auth_asym_id,
    auth_atom_id,
    model_num,
    calc_flag,
    tls_group_id,
    hd_mixture,
    column_count
};
constexpr const char* column_tags[column_count] = {"id",
                                                   "?group_PDB",
                                                   "type_symbol",
                                                   "?label_atom_id",
                                                   "label_alt_id",
                                                   "?label_comp_id",
                                                   "label_asym_id",
                                                   "?label_entity_id",
                                                   "?label_seq_id",
                                                   "?pdbx_PDB_ins_code",
                                                   "Cartn_x",
                                                   "Cartn_y",
                                                   "Cartn_z",
                                                   "occupancy",
                                                   "B_iso_or_equiv",
                                                   "?pdbx_formal_charge",
                                                   "auth_seq_id",
                                                   "?auth_comp_id",
                                                   "?auth_asym_id",
                                                   "?auth_atom_id",
                                                   "?pdbx_PDB_model_num",
                                                   "?calc_flag",
                                                   "?pdbx_tls_group_id",
                                                   "?ccp4_hd_mixture"};

// One row of the loop, as gemmi's Table::Row gives it: a value is handed to gemmi's
// readers as a string (with the NUL after it that some of them read up to).
class atom_row {
public:
    atom_row(const atom_site_loop& loop, const int (&columns)[column_count]) : loop_(loop), columns_(columns) {}
    void at(std::size_t row) { first_ = row * loop_.tags.size(); }
    bool has(column c) const { return columns_[c] >= 0; }
    bool has2(column c) const {
        if (!has(c)) return false;
        const std::string_view v = raw_text(c);
        return !(v.size() == 1 && (v[0] == '?' || v[0] == '.'));  // gemmi's cif::is_null
    }
    std::string_view raw_text(column c) const { return loop_.value(first_ + static_cast<std::size_t>(columns_[c])); }
    // The value as the file writes it, in the room of one of a few scratch strings.
    const std::string& raw(column c, std::size_t room = 0) {
        scratch_[room].assign(raw_text(c));
        return scratch_[room];
    }
    std::string str(column c) const { return std::string(cif_text(raw_text(c))); }
    double number(column c, double nan = NAN) const { return cif_number(raw_text(c), nan); }

private:
    const atom_site_loop& loop_;
    const int (&columns_)[column_count];
    std::size_t first_ = 0;
    std::string scratch_[2];
};

// What gemmi's ResidueId::matches compares (its segment is never set here).
struct residue_key {
    int num;
    char icode;
    std::string name;
    bool operator==(const residue_key& o) const { return num == o.num && icode == o.icode && name == o.name; }
};
struct residue_key_hash {
    std::size_t operator()(const residue_key& k) const {
        return std::hash<std::string>()(k.name) ^ (std::hash<int>()(k.num) * 31u) ^ static_cast<unsigned char>(k.icode);
    }
};
residue_key key_of(const gemmi::ResidueId& rid) {
    // SeqId's equality ignores the case bit of an insertion code.
    return {rid.seqid.num.value, static_cast<char>(rid.seqid.icode | 0x20), rid.name};
}

// An atom's values but for its residue's: all of them, or (numbering) its name, location,
// charge and element, and the coordinates of N and C, all the numbering reads of an atom
// (the charge read for its errors: gemmi refuses one that is not a whole number).
gemmi::Atom atom_of(atom_row& row, column atom_id, atom_values values) {
    gemmi::Atom atom;
    atom.name = row.str(atom_id);
    atom.altloc = gemmi::cif::as_char(row.raw(alt_id), '\0');
    atom.charge = static_cast<signed char>(row.has2(charge) ? gemmi::cif::as_int(row.raw(charge)) : 0);
    atom.element = gemmi::Element(row.str(symbol));
    if (values == atom_values::numbering) {
        if (atom.name == "N" || atom.name == "C") {
            atom.pos.x = row.number(x);
            atom.pos.y = row.number(y);
            atom.pos.z = row.number(z);
        }
        return atom;
    }
    atom.serial = gemmi::string_to_int(row.raw(id), false);
    if (row.has2(calc_flag)) {
        const std::string& cf = row.raw(calc_flag);
        if (cf[0] == 'c') atom.calc_flag = gemmi::CalcFlag::Calculated;
        if (cf[0] == 'd') atom.calc_flag = cf[1] == 'u' ? gemmi::CalcFlag::Dummy : gemmi::CalcFlag::Determined;
    }
    if (row.has2(tls_group_id)) {
        const char* str = row.raw(tls_group_id).c_str();
        const char* endptr = nullptr;
        const int tls_id = gemmi::no_sign_atoi(str, &endptr);
        if (endptr != str) atom.tls_group_id = static_cast<short>(tls_id);
    }
    atom.pos.x = row.number(x);
    atom.pos.y = row.number(y);
    atom.pos.z = row.number(z);
    atom.occ = static_cast<float>(row.number(occupancy, 1.0));
    atom.b_iso = static_cast<float>(row.number(b_iso, 50.0));
    return atom;
}

// How many rows from row r on write the model, chain and residue as row r does (at least
// 1): the atoms a residue is given there, room for which is made at once rather than by
// the vector's doublings, each a copy of its atoms.
std::size_t rows_alike(const atom_site_loop& loop, std::size_t r, std::size_t rows, const int (&keys)[5]) {
    const std::size_t width = loop.tags.size();
    std::size_t n = 1;
    for (; r + n < rows; ++n)
        for (const int k : keys)
            if (k >= 0 && loop.value((r + n) * width + static_cast<std::size_t>(k)) !=
                              loop.value(r * width + static_cast<std::size_t>(k)))
                return n;
    return n;
}

void add_atoms(gemmi::Structure& st, const atom_site_loop& loop, const int (&columns)[column_count],
               atom_values values) {
    atom_row row(loop, columns);
    const int width = static_cast<int>(loop.tags.size());
    const std::size_t rows = loop.size() / static_cast<std::size_t>(width);
    if (rows == 0) return;
    const column asym_id = columns[auth_asym_id] >= 0 ? auth_asym_id : label_asym_id;
    const column comp_id = columns[auth_comp_id] >= 0 ? auth_comp_id : label_comp_id;
    const column atom_id = columns[auth_atom_id] >= 0 ? auth_atom_id : label_atom_id;
    if (columns[comp_id] < 0) gemmi::fail("Neither _atom_site.label_comp_id nor auth_comp_id found");
    if (columns[atom_id] < 0) gemmi::fail("Neither _atom_site.label_atom_id nor auth_atom_id found");
    row.at(0);
    gemmi::Model* model = &st.find_or_add_model(row.has(model_num) ? row.str(model_num) : std::string("1"));
    gemmi::Chain* chain = nullptr;
    gemmi::Residue* resi = nullptr;
    // The residues of the chain being read; gemmi looks in that chain only, and never
    // comes back to a chain once it has started another.
    std::unordered_map<residue_key, std::size_t, residue_key_hash> residues;
    std::string_view last_asym, last_residue[3];
    const int alike[5] = {columns[model_num], columns[asym_id], columns[comp_id], columns[auth_seq_id],
                          columns[ins_code]};
    for (std::size_t r = 0; r < rows; ++r) {
        row.at(r);
        if (row.has(model_num) && row.raw_text(model_num) != model->name) {
            model = &st.find_or_add_model(row.str(model_num));
            chain = nullptr;
        }
        // A row that writes its chain and residue as the row before it did is in that
        // chain and residue (gemmi's tests of them are functions of those texts).
        const std::string_view asym_text = row.raw_text(asym_id);
        if (!chain || asym_text != last_asym) {
            const std::string asym = row.str(asym_id);
            if (!chain || asym != chain->name) {
                model->chains.emplace_back(asym);
                chain = &model->chains.back();
                resi = nullptr;
                residues.clear();
            }
        }
        last_asym = asym_text;
        const std::string_view residue_text[3] = {row.raw_text(comp_id), row.raw_text(auth_seq_id),
                                                  row.has(ins_code) ? row.raw_text(ins_code) : std::string_view()};
        const bool same_residue = resi && std::equal(residue_text, residue_text + 3, last_residue);
        std::copy(residue_text, residue_text + 3, last_residue);
        if (same_residue) {
            // make_resid would give the residue's own id again.
        } else if (const gemmi::ResidueId rid = gemmi::impl::make_resid(
                       row.str(comp_id), row.str(auth_seq_id), row.has(ins_code) ? &row.raw(ins_code, 1) : nullptr);
                   !resi || !resi->matches(rid)) {
            const auto [found, added] = residues.try_emplace(key_of(rid), chain->residues.size());
            if (added) chain->residues.emplace_back(rid);
            resi = &chain->residues[found->second];
            resi->atoms.reserve(resi->atoms.size() + rows_alike(loop, r, rows, alike));
            if (resi->atoms.empty()) {
                if (row.has2(label_seq_id)) resi->label_seq = gemmi::cif::as_int(row.raw(label_seq_id));
                resi->subchain = row.str(label_asym_id);
                if (row.has2(label_entity_id)) resi->entity_id = row.str(label_entity_id);
                if (row.has2(group_pdb)) {
                    const std::string& group = row.raw(group_pdb);
                    for (std::size_t i = 0; i < 2; ++i) {  // the first character could be a quote
                        const char c = gemmi::alpha_up(group[i]);
                        if (c == 'A' || c == 'H' || c == '\0') resi->het_flag = c;
                    }
                }
            }
        }
        const gemmi::Atom atom = atom_of(row, atom_id, values);
        resi->atoms.emplace_back(atom);
        if (row.has(hd_mixture) && atom.element.elem == gemmi::El::H)
            gemmi::impl::apply_hd_mixture(resi, row.number(hd_mixture));
    }
}

// make_structure's entities from _entity, and their subchains from _struct_asym or else
// from the residues (the document holds no _entity_poly: every polymer type is Unknown).
void add_entities(gemmi::Structure& st, gemmi::cif::Block& block) {
    for (auto row : block.find("_entity.", {"id", "type"})) {
        gemmi::Entity ent(row.str(0));
        ent.entity_type = gemmi::entity_type_from_string(row.str(1));
        ent.polymer_type = gemmi::PolymerType::Unknown;
        st.entities.push_back(ent);
    }
    gemmi::cif::Table s_asym_table = block.find("_struct_asym.", {"id", "entity_id"});
    if (s_asym_table.ok()) {
        for (auto row : s_asym_table)
            if (gemmi::Entity* ent = st.get_entity(row.str(1))) ent->subchains.push_back(row.str(0));
    } else if (!st.models.empty()) {
        for (const gemmi::Chain& chain : st.models[0].chains)
            for (const gemmi::ConstResidueSpan& sub : chain.subchains()) {
                const gemmi::Residue& r = sub.front();
                if (gemmi::Entity* ent = st.get_entity(r.entity_id))
                    if (!gemmi::in_vector(r.subchain, ent->subchains)) ent->subchains.push_back(r.subchain);
            }
    }
}

}  // namespace

gemmi::Structure structure_of_atom_sites(const cif_categories& read, atom_values values) {
    const gemmi::cif::Document& doc = read.doc;
    const atom_site_loop* atoms = nullptr;
    bool later_atoms = false;
    for (const atom_site_loop& loop : read.atom_sites)
        if (holds_atom_ids(loop)) {
            if (loop.block == 0) atoms = &loop;
            later_atoms = later_atoms || loop.block > 0;
        }
    for (std::size_t i = 1; i < doc.blocks.size(); ++i)
        later_atoms = later_atoms || doc.blocks[i].has_tag("_atom_site.id");
    int columns[column_count];
    bool all_needed = atoms != nullptr;
    for (int c = 0; atoms && c < column_count; ++c) {
        const char* tag = column_tags[c];
        const bool optional = tag[0] == '?';
        columns[c] = column_of(*atoms, optional ? tag + 1 : tag);
        all_needed = all_needed && (optional || columns[c] >= 0);
    }
    if (!all_needed || later_atoms || doc.blocks.empty()) return gemmi::make_structure(as_document(read));

    gemmi::cif::Block block = doc.blocks.front();
    gemmi::Structure st;
    st.input_format = gemmi::CoorFormat::Mmcif;
    st.name = block.name;
    add_atoms(st, *atoms, columns, values);
    add_entities(st, block);
    gemmi::impl::fill_residue_entity_type(st);
    st.setup_cell_images();
    return st;
}

}  // namespace voral::detail
