// Bytes as the structure `voral measure` reads for a chain: one reading gives the
// numbering the screens place domains on and the atoms measured (read_structure_parts).
// The first byte picks the chain (or, as '*', the file's only chain), the next two a
// segment's ends; the rest is read as mmCIF or PDB. Every failure is a message naming the
// input; a domain holds no more residues than its chain, and a measure that is present is
// a finite number.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "voral/measures.h"
#include "voral/numbering.h"  // all_chains

namespace {

void check_finite(const std::optional<double>& v) {
    if (v && !std::isfinite(*v)) __builtin_trap();
}

void check_named(const std::string& error) {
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
    try {
        const voral::structure_parts parts = voral::read_structure_parts(text, "in", voral::all_chains, chain);
        check_named(parts.numbering_error);
        check_named(parts.atoms_error);
        if (!parts.atoms) return 0;
        const voral::domain_measures m = voral::measure_domain(*parts.atoms, d);
        if (m.residues < 0 || static_cast<std::size_t>(m.residues) > parts.atoms->residues.size()) __builtin_trap();
        check_finite(m.packing_density);
        check_finite(m.normed_radius_gyration);
        check_finite(m.avg_plddt);
    } catch (const voral::read_error& e) {
        if (std::string_view(e.what()).rfind("in", 0) != 0) __builtin_trap();
    }
    return 0;
}
