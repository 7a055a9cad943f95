// Bytes as a structure whose chain is measured: the first byte picks the chain (or, as '*',
// the file's only chain), the next two the segment's ends, the rest is read as mmCIF or
// PDB, by the chain's reader and by the one reading `voral measure` makes of a structure
// (its numbering and the chain's atoms). Every failure is a message naming the input; the
// one reading gives the chain's reader's atoms; a domain's residues never exceed the
// chain's, and a measure that is present is a finite number.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "voral/measures.h"
#include "voral/numbering.h"  // all_chains

namespace {

void check_finite(const std::optional<double>& v) {
    if (v && !std::isfinite(*v)) __builtin_trap();
}

void check_named(std::string_view error) {
    if (!error.empty() && error.rfind("in", 0) != 0) __builtin_trap();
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
    std::optional<voral::chain_atoms> alone;
    try {
        alone = voral::read_chain_atoms(text, "in", chain);
        const voral::domain_measures m = voral::measure_domain(*alone, d);
        if (m.residues < 0 || static_cast<std::size_t>(m.residues) > alone->residues.size()) __builtin_trap();
        check_finite(m.packing_density);
        check_finite(m.normed_radius_gyration);
        check_finite(m.avg_plddt);
    } catch (const voral::read_error& e) {
        check_named(e.what());
    }
    try {
        const voral::structure_parts parts = voral::read_structure_parts(text, "in", voral::all_chains, chain);
        check_named(parts.numbering_error);
        check_named(parts.atoms_error);
        if (parts.atoms.has_value() != alone.has_value()) __builtin_trap();
        if (alone && (alone->residues.size() != parts.atoms->residues.size() ||
                      alone->atoms.size() != parts.atoms->atoms.size()))
            __builtin_trap();
    } catch (const voral::read_error& e) {
        check_named(e.what());
        if (alone) __builtin_trap();  // the chain's reader read what the one reading refused whole
    }
    return 0;
}
