#pragma once
// Per-domain quality measures of a chopping over one structure chain: its size, the md5 of
// its sequence, packing density, normalised radius of gyration and mean pLDDT as TED
// publishes them, and the library's own compactness. The chain is read once; every
// domain of it is measured from that one reading.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "voral/dssp_text.h"
#include "voral/qav_domain.h"
#include "voral/rdssp.h"

namespace voral {

// A name of at most N characters held in the record itself, NUL-padded: an atom's name or
// an element's symbol. Millions of atoms are read a run, and such a name compares as one
// word where a std::string compares as a call.
template <std::size_t N>
class short_name {
public:
    static constexpr std::size_t capacity = N;
    constexpr short_name() = default;
    // A longer text does not fit: the reader refuses it first.
    constexpr explicit short_name(std::string_view s) {
        if (s.size() > N) throw std::length_error("a name of more than " + std::to_string(N) + " characters");
        // Made in a register, which the compiler stores whole: bytes copied one by one and
        // then read as a word stall the read.
        const std::uint64_t w = word_of(s);
        for (std::size_t i = 0; i < N; ++i) chars_[i] = static_cast<char>(w >> (8 * i));
    }
    constexpr short_name& operator=(std::string_view s) { return *this = short_name(s); }

    constexpr std::string_view view() const {
        std::size_t n = 0;
        while (n < N && chars_[n] != '\0') ++n;
        return {chars_.data(), n};
    }
    operator std::string() const { return std::string(view()); }
    constexpr bool empty() const { return chars_[0] == '\0'; }

    // Compared as one word each: the compiler loads a name's bytes as a word and folds a
    // literal's into a constant (a word made through memory instead stalls the load).
    friend constexpr bool operator==(const short_name& a, const short_name& b) { return a.word() == b.word(); }
    constexpr bool operator==(std::string_view s) const { return s.size() <= N && word() == word_of(s); }
    // Spelled out for the files that include gemmi, C++17 under clang.
    friend constexpr bool operator!=(const short_name& a, const short_name& b) { return !(a == b); }
    constexpr bool operator!=(std::string_view s) const { return !(*this == s); }

private:
    static_assert(N <= 8, "a short name is compared as one 64-bit word");
    static constexpr std::uint64_t word_of(std::string_view s) {
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < s.size() && i < N; ++i)
            w |= std::uint64_t{static_cast<unsigned char>(s[i])} << (8 * i);
        return w;
    }
    constexpr std::uint64_t word() const { return word_of(std::string_view(chars_.data(), N)); }

    std::array<char, N> chars_{};
};

// One atom record of the first model, in file order.
struct atom_record {
    double x = 0, y = 0, z = 0;
    double b_factor = 0;    // as written: the residue's pLDDT in an AlphaFold model
    short_name<8> name;     // as gemmi trims it ("CA")
    short_name<2> element;  // upper case ("C", "SE", "H")
    char altloc = ' ';      // ' ' where the record has none
    // The one location of its atom that a reader keeping one location per atom keeps:
    // the highest occupancy, the first written on a tie. Every atom without altloc is.
    bool kept = true;
    bool hetatm = false;
};

// A residue of the chain, in chain order, and its atoms: atoms[first_atom, first_atom + atom_count).
struct atom_residue {
    brookn id;         // number, chain letter (' ' for a name of several characters), insertion code
    std::string name;  // residue name ("ALA", "HOH")
    char code = 0;     // one-letter code of an amino acid, 0 for any other residue
    bool hetatm = false;
    bool has_altloc = false;
    std::size_t first_atom = 0;
    std::size_t atom_count = 0;
};

struct chain_atoms {
    std::string file;  // the name given to the reader, for messages
    std::string name;  // the chain's name
    std::vector<atom_residue> residues;
    std::vector<atom_record> atoms;
};

// Reads the chain of a PDB or mmCIF file (by content; gzip or not) that is named chain, or
// the file's only chain when chain is empty. Throws read_error naming the file when it
// cannot be read, holds no such chain, or holds several and none is named.
chain_atoms read_chain_atoms(std::string_view text, const std::string& name, std::string_view chain = {});
chain_atoms read_chain_atoms_file(const std::string& path, std::string_view chain = {});

// From one reading of a structure's text, its DSSP numbering (as structure_numbering gives
// it, of numbering_chain or of every chain for '\0') and the atoms of atoms_chain (as
// read_chain_atoms gives them): what a chain's screens and its measures take of one file,
// for gemmi's parse once. A part that cannot be had is empty with the error its reader
// would throw; text that cannot be read gives both that error.
struct structure_parts {
    std::vector<brookn> numbering;
    std::string numbering_error;
    std::optional<chain_atoms> atoms;
    std::string atoms_error;
};
structure_parts read_structure_parts(std::string_view text, const std::string& name, char numbering_chain,
                                     std::string_view atoms_chain);

// The measures of one domain. A value the domain cannot have is empty, and remark says why.
struct domain_measures {
    int nres_domain = 0;  // Σ (end − start + 1) over its segments, as the chopping writes them
    int num_segments = 0;
    int residues = 0;  // of its residues, those the structure holds with a CA atom
    std::string md5_domain;
    std::optional<double> packing_density;
    std::optional<double> normed_radius_gyration;
    std::optional<double> avg_plddt;
    std::optional<double> radius_gyration;  // mass-weighted, of its Cα atoms (Å)
    std::optional<double> compactness;      // radius_gyration − 2.257·N^0.3657 (Å)
    std::optional<int> dssp_helices;        // with a DSSP table: maximal runs of one of H, G, I
    std::optional<int> dssp_strands;        // maximal runs of E
    std::string remark;
};

// TED's packing-density and normalised-Rg thresholds of a globular domain.
constexpr double ted_min_packing_density = 10.333;
constexpr double ted_max_normed_radius_gyration = 0.356;
// TED's confidence bar: a domain of avg_plddt below it is of low confidence.
constexpr double ted_min_plddt = 70;

// TED's flag: packing_density >= 10.333 and normed_radius_gyration < 0.356; empty where
// either is.
std::optional<bool> ted_globular(const domain_measures& m);

// Measures each domain over chain, and counts its DSSP elements where dssp is given (the
// chain's DSSP table). A domain's residues run from its segment's start residue to its end
// residue in chain order; a segment whose end residue the chain lacks is taken by number,
// with a remark, as is a domain of which some residues have no CA atom in the chain.
domain_measures measure_domain(const chain_atoms& chain, const domain_loc& domain, const dssp_table* dssp = nullptr);
std::vector<domain_measures> measure_domains(const chain_atoms& chain, const std::vector<domain_loc>& domains,
                                             const dssp_table* dssp = nullptr);

// The helices and strands of a domain in a DSSP table, each segment from its start residue
// to its end residue in the table's order, a run ended by a break or the segment's end.
// Empty where the table lacks a segment's start or end residue.
struct dssp_elements {
    int helices = 0;
    int strands = 0;
};
std::optional<dssp_elements> count_dssp_elements(const dssp_table& dssp, const domain_loc& domain);

// The text TED's tables write: round3 values and the shortest decimal that reads back
// ("9.5", "12.0", "11.796"); avg_plddt as "%.4f" and then that shortest form ("96.88").
std::string measure_text(double value);
std::string plddt_text(double value);

// The lowercase hex MD5 of data.
std::string md5_hex(std::string_view data);

}  // namespace voral
