// Readers of the variable-width columns after the hydrogen bonds: every line is cut by
// its own layout (i_fields).

#include "dssp_lines.h"

namespace voral {

namespace {

enum : std::size_t { TCO = 8, KAPPA = 9, ALPHA = 10, PHI = 11, PSI = 12, XCA = 13, YCA = 14, ZCA = 15 };

std::vector<float> floats_at(const std::string& path, std::size_t entry) {
    return dssp::read_table<std::vector<float>>(
        path, [entry](std::string_view l) { return dssp::float_at(l, i_fields(l)[entry]); });
}

}  // namespace

std::vector<float> get_tco(const std::string& path) { return floats_at(path, TCO); }
std::vector<float> get_kappa(const std::string& path) { return floats_at(path, KAPPA); }
std::vector<float> get_alpha(const std::string& path) { return floats_at(path, ALPHA); }

std::vector<ps> get_phipsi(const std::string& path) {
    return dssp::read_table<std::vector<ps>>(path, [](std::string_view l) {
        const std::array<range, 16>& f = i_fields(l);
        return ps{dssp::float_at(l, f[PHI]), dssp::float_at(l, f[PSI])};
    });
}

std::vector<threed> get_ca(const std::string& path) {
    return dssp::read_table<std::vector<threed>>(path, [](std::string_view l) {
        const std::array<range, 16>& f = i_fields(l);
        return threed{dssp::float_at(l, f[XCA]), dssp::float_at(l, f[YCA]), dssp::float_at(l, f[ZCA])};
    });
}

}  // namespace voral
