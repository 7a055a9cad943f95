#include <string>

#include "dssp_lines.h"
#include "voral/fatal_error.h"

namespace voral {

std::vector<hbond> get_hb(const std::string& path, std::string_view type) {
    // Offset and energy entries of the i_fields table, by type name.
    static constexpr std::string_view names[4] = {"NHO1", "ONH1", "NHO2", "ONH2"};
    int which = -1;
    for (int i = 0; i < 4; ++i)
        if (type == names[i]) which = i;
    return dssp::read_table<std::vector<hbond>>(path, [&](std::string_view l) {
        // An unknown name is fatal only once there is a residue line to read.
        if (which < 0) {
            std::fprintf(stderr, "ERROR: Unrecognised hbond type: %.*s\n", static_cast<int>(type.size()),
                         type.data());
            throw fatal_error("Unrecognised hbond type: " + std::string(type), 1);
        }
        const std::array<range, 16>& f = i_fields(l);
        hbond h;
        dssp::scan_int(dssp::field(l, f[static_cast<std::size_t>(2 * which)]), h.pos);
        h.energy = dssp::float_at(l, f[static_cast<std::size_t>(2 * which + 1)]);
        return h;
    });
}

}  // namespace voral
