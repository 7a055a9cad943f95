// What a chain's screens and measures take of one structure file, read once: gemmi's
// parse is most of the cost of either.

#include <optional>
#include <string>

#include "structure_text.h"
#include "voral/measures.h"

namespace voral {

structure_parts read_structure_parts(std::string_view text, const std::string& name, char numbering_chain,
                                     std::string_view atoms_chain) {
    structure_parts out;
    std::optional<detail::read_structure> read;
    try {
        read = detail::gemmi_reading(name, [&] { return detail::read_structure_text(text, name); });
    } catch (const read_error& e) {
        out.numbering_error = out.atoms_error = e.what();
        return out;
    }
    // The atoms first: the numbering marks residues out of the polymer as it goes.
    try {
        out.atoms = detail::chain_atoms_of(*read, name, atoms_chain);
    } catch (const read_error& e) {
        out.atoms_error = e.what();
    }
    try {
        out.numbering = detail::numbering_of_structure(*read, name, numbering_chain);
    } catch (const read_error& e) {
        out.numbering_error = e.what();
    }
    return out;
}

}  // namespace voral
