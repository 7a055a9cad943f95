// Bytes as a structure whose chain is measured: the first byte picks the chain (or, as '*',
// the file's only chain), the next two the segment's ends, the rest is read as mmCIF or
// PDB. Every failure is a read_error naming the input; a domain's residues never exceed
// the chain's, and a measure that is present is a finite number. read_structure_parts
// gives the atoms and the numbering the two readers give apart, or their errors.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "voral/measures.h"
#include "voral/numbering.h"

namespace {

void check_finite(const std::optional<double>& v) {
    if (v && !std::isfinite(*v)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const std::string chain = data[0] == '*' ? std::string() : std::string(1, static_cast<char>(data[0]));
    voral::domain_loc d;
    d.nobj = 1;
    d.type = {voral::SEG_RANGE};
    d.start = {voral::brookn{static_cast<int8_t>(data[1]), ' ', ' '}};
    d.end = {voral::brookn{static_cast<int8_t>(data[2]), ' ', ' '}};
    d.reverse = {0};
    d.length = {0};
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
    try {
        const voral::chain_atoms c = voral::read_chain_atoms(text, "in", chain);
        const voral::domain_measures m = voral::measure_domain(c, d);
        if (m.residues < 0 || static_cast<std::size_t>(m.residues) > c.residues.size()) __builtin_trap();
        check_finite(m.packing_density);
        check_finite(m.normed_radius_gyration);
        check_finite(m.avg_plddt);
    } catch (const voral::read_error& e) {
        if (std::string_view(e.what()).rfind("in", 0) != 0) __builtin_trap();
    }
    // One reading for the numbering and the atoms gives what the two readers give apart.
    const voral::structure_parts parts = voral::read_structure_parts(text, "in", voral::all_chains, chain);
    try {
        const voral::chain_atoms c = voral::read_chain_atoms(text, "in", chain);
        if (!parts.atoms || parts.atoms->atoms.size() != c.atoms.size() ||
            parts.atoms->residues.size() != c.residues.size())
            __builtin_trap();
    } catch (const voral::read_error& e) {
        if (parts.atoms || parts.atoms_error != e.what()) __builtin_trap();
    }
    try {
        if (voral::structure_numbering(text, "in") != parts.numbering || !parts.numbering_error.empty())
            __builtin_trap();
    } catch (const voral::read_error& e) {
        if (parts.numbering_error != e.what()) __builtin_trap();
    }
    return 0;
}
