// Readers of the variable-width columns after the hydrogen bonds: every line is cut by
// its own layout (i_fields).

#include "dssp_lines.h"

namespace voral {

namespace {

std::vector<float> floats_at(const std::string& path, std::size_t entry) {
    return dssp::read_table<std::vector<float>>(
        path, [entry](std::string_view l) { return dssp::float_at(l, i_fields(l)[entry]); });
}

}  // namespace

std::vector<float> get_tco(const std::string& path) { return floats_at(path, dssp::TCO); }
std::vector<float> get_kappa(const std::string& path) { return floats_at(path, dssp::KAPPA); }
std::vector<float> get_alpha(const std::string& path) { return floats_at(path, dssp::ALPHA); }

std::vector<ps> get_phipsi(const std::string& path) {
    return dssp::read_table<std::vector<ps>>(path, [](std::string_view l) { return dssp::torsions(l, i_fields(l)); });
}

std::vector<threed> get_ca(const std::string& path) {
    return dssp::read_table<std::vector<threed>>(path,
                                                 [](std::string_view l) { return dssp::ca_position(l, i_fields(l)); });
}

}  // namespace voral
