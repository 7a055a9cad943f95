// The atoms of one chain of a PDB or mmCIF structure, read with gemmi, as the per-domain
// measures take them.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include <gemmi/resinfo.hpp>

#include "structure_text.h"
#include "voral/detail/file_text.h"
#include "voral/input.h"
#include "voral/measures.h"
#include "voral/numbering.h"

namespace voral {

namespace {

// gemmi holds a B-factor as a float: its shortest decimal is the text the file wrote
// (at most six digits), read back as the double a reader of that text gets.
double written_value(float v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    double out = v;
    if (ec == std::errc()) std::from_chars(buf, end, out);
    return out;
}

// Making that text is most of an atom's cost to the reader, and pLDDTs (two decimals from
// 0 to 100) recur from file to file: each thread keeps the values it made, by the float's
// bits, in a table of its own.
double remembered_written_value(float v) {
    struct entry {
        std::uint32_t bits = 0;
        bool made = false;
        double value = 0;
    };
    constexpr unsigned table_bits = 12;
    thread_local std::array<entry, std::size_t{1} << table_bits> made{};
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    entry& e = made[(bits * 2654435761U) >> (32 - table_bits)];
    if (!e.made || e.bits != bits) e = {bits, true, written_value(v)};
    return e.value;
}

// The atoms of a residue share its B-factor in a model (its pLDDT): the last value made is
// kept for the next atom.
struct written_values {
    float last = std::numeric_limits<float>::quiet_NaN();
    double value = 0;
    double of(float v) {
        if (!(v == last)) {
            last = v;
            value = remembered_written_value(v);
        }
        return value;
    }
};

char one_letter_code(const std::string& residue) {
    const gemmi::ResidueInfo info = gemmi::find_tabulated_residue(residue);
    if (!info.found() || !info.is_amino_acid() || !info.is_standard()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(info.one_letter_code)));
}

// PDB's names have at most four characters; an mmCIF name that a record cannot hold, or
// that holds a NUL, is no atom any measure knows, and is refused rather than cut.
short_name<8> atom_name(const std::string& name, const std::string& file, const gemmi::Residue& r) {
    if (name.size() <= short_name<8>::capacity && std::find(name.begin(), name.end(), '\0') == name.end())
        return short_name<8>(name);
    throw read_error(file + ": an atom of residue " + r.seqid.str() + " has a name of more than " +
                     std::to_string(short_name<8>::capacity) + " characters or a NUL byte");
}

// gemmi's symbols are of one or two letters, upper case as a record holds them.
constexpr std::size_t element_kinds = static_cast<std::size_t>(gemmi::El::END) + 1;

short_name<2> element_symbol(gemmi::Element e) {
    static const std::array<short_name<2>, element_kinds> symbols = [] {
        std::array<short_name<2>, element_kinds> out{};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = short_name<2>(gemmi::element_uppercase_name(static_cast<gemmi::El>(i)));
        return out;
    }();
    const auto at = static_cast<std::size_t>(e.elem);
    return at < element_kinds ? symbols[at] : short_name<2>(e.uname());
}

void add_residue(chain_atoms& out, const gemmi::Residue& r, unsigned char chain_letter, std::vector<float>& occupancies,
                 written_values& b_factors) {
    atom_residue res;
    res.id = {r.seqid.num.has_value() ? r.seqid.num.value : 0, chain_letter,
              static_cast<unsigned char>(r.seqid.icode == '\0' ? ' ' : r.seqid.icode)};
    res.name = r.name;
    res.code = one_letter_code(r.name);
    res.hetatm = r.het_flag == 'H';
    res.first_atom = out.atoms.size();
    for (const gemmi::Atom& a : r.atoms) {
        // PDB's columns hold at most 8 characters; no structure reaches a million Å, and
        // beyond that squares of coordinates would lose every digit of a radius.
        constexpr double max_coordinate = 1e6;
        if (!(std::fabs(a.pos.x) < max_coordinate && std::fabs(a.pos.y) < max_coordinate &&
              std::fabs(a.pos.z) < max_coordinate))
            throw read_error(out.file + ": an atom of residue " + r.seqid.str() +
                             " has a coordinate that is not a number below a million");
        if (!std::isfinite(a.b_iso))
            throw read_error(out.file + ": an atom of residue " + r.seqid.str() +
                             " has a B-factor that is not a number");
        atom_record& atom = out.atoms.emplace_back();
        atom.x = a.pos.x;
        atom.y = a.pos.y;
        atom.z = a.pos.z;
        atom.b_factor = b_factors.of(a.b_iso);
        atom.name = atom_name(a.name, out.file, r);
        atom.element = element_symbol(a.element);
        atom.altloc = a.altloc == '\0' ? ' ' : a.altloc;
        atom.hetatm = res.hetatm;
        res.has_altloc = res.has_altloc || atom.altloc != ' ';
        occupancies.push_back(a.occ);
    }
    res.atom_count = out.atoms.size() - res.first_atom;
    out.residues.push_back(std::move(res));
}

// Of the locations of one atom, the one kept: highest occupancy, the first on a tie.
void keep_one_location(chain_atoms& chain, const std::vector<float>& occupancies) {
    for (const atom_residue& r : chain.residues) {
        if (!r.has_altloc) continue;
        const std::size_t end = r.first_atom + r.atom_count;
        for (std::size_t i = r.first_atom; i < end; ++i) {
            atom_record& a = chain.atoms[i];
            if (a.altloc == ' ') continue;
            for (std::size_t j = r.first_atom; j < end; ++j) {
                const atom_record& b = chain.atoms[j];
                if (j == i || b.altloc == ' ' || b.name != a.name) continue;
                if (occupancies[j] > occupancies[i] || (occupancies[j] == occupancies[i] && j < i)) {
                    a.kept = false;
                    break;
                }
            }
        }
    }
}

}  // namespace

namespace detail {

read_structure read_structure_text(std::string_view original, const std::string& name) {
    read_structure out;
    if (classify_numbering(original) != numbering_form::mmcif) {
        out.st = read_pdb_safely(original, name, out.stand_in);
        return out;
    }
    out.mmcif = true;
    const ascii_copy copy = ascii_stand_in(original, name);
    out.stand_in = copy.stand_in;
    const std::string_view text = copy.text.empty() ? original : std::string_view(copy.text);
    cif_categories read = read_cif_categories(text, name, structure_categories);
    out.st = structure_of_categories(read, name);
    return out;
}

chain_atoms chain_atoms_of(const read_structure& read, const std::string& name, std::string_view chain) {
    const gemmi::Structure& st = read.st;
    if (st.models.empty()) throw read_error(name + ": no model");
    const gemmi::Model& model = st.models.front();
    std::set<std::string> names;
    for (const gemmi::Chain& ch : model.chains) names.insert(ch.name);
    chain_atoms out;
    out.file = name;
    if (chain.empty()) {
        if (names.size() != 1) throw read_error(name + ": " + std::to_string(names.size()) + " chains, and none named");
        out.name = *names.begin();
    } else {
        if (names.count(std::string(chain)) == 0) throw read_error(name + ": no chain " + std::string(chain));
        out.name = chain;
    }
    detail::check_stand_in(out.name, read.stand_in, name, "chain name");
    const unsigned char letter = out.name.size() == 1 ? static_cast<unsigned char>(out.name[0]) : ' ';
    std::size_t atoms = 0, residues = 0;
    for (const gemmi::Chain& ch : model.chains)
        if (ch.name == out.name) {
            residues += ch.residues.size();
            for (const gemmi::Residue& r : ch.residues) atoms += r.atoms.size();
        }
    out.residues.reserve(residues);
    out.atoms.reserve(atoms);
    std::vector<float> occupancies;
    occupancies.reserve(atoms);
    written_values b_factors;
    for (const gemmi::Chain& ch : model.chains)
        if (ch.name == out.name)
            for (const gemmi::Residue& r : ch.residues) add_residue(out, r, letter, occupancies, b_factors);
    keep_one_location(out, occupancies);
    return out;
}

}  // namespace detail

chain_atoms read_chain_atoms(std::string_view text, const std::string& name, std::string_view chain) {
    return detail::chain_atoms_of(detail::read_structure_text(text, name), name, chain);
}

chain_atoms read_chain_atoms_file(const std::string& path, std::string_view chain) {
    // Read into this thread's kept buffer, as the other readers of structure files read.
    input_stream in(path);
    detail::file_text text(in);
    return read_chain_atoms(text.read_all(), path, chain);
}

}  // namespace voral
