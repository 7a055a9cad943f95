// The stretch readers: positions first to last (1-based, both included) of a full reader.

#include <cstdio>

#include "voral/rdssp.h"

namespace voral {

namespace {

// Cuts a stretch out of a table that the full reader has already built, so a short stretch costs
// as much reading as the whole file. A refused range gives an empty table, just as a valid empty
// stretch does; only the message on stderr tells them apart.
template <class Table>
Table stretch(Table full, const std::string& path, int first, int last) {
    const int n = static_cast<int>(full.size());
    // An empty stretch is allowed when first is last + 1: of 10 residues, 11 to 10 passes and 12
    // to 10 is refused. An empty table accepts only 1 to 0. Testing last against n first keeps a
    // huge last from overflowing in last + 1.
    if (first < 1 || last > n || first > last + 1) {
        std::fprintf(stderr, "ERROR: residue positions %d to %d lie outside the %d residue lines of %s\n", first,
                     last, n, path.c_str());
        return Table();
    }
    // The end iterator is exclusive, so only first is shifted: 3 to 5 copies from begin() + 2 up
    // to begin() + 5, three entries.
    return Table(full.begin() + (first - 1), full.begin() + last);
}

}  // namespace

std::string nget_aa(const std::string& path, int first, int last) {
    return stretch(get_aa(path), path, first, last);
}
std::string nget_ss(const std::string& path, int first, int last) {
    return stretch(get_ss(path), path, first, last);
}
std::string nget_sheet(const std::string& path, int first, int last) {
    return stretch(get_sheet(path), path, first, last);
}
std::vector<int> nget_n(const std::string& path, int first, int last) {
    return stretch(get_n(path), path, first, last);
}
std::vector<brookn> nget_bn(const std::string& path, int first, int last) {
    return stretch(get_bn(path), path, first, last);
}
std::vector<int> nget_acc(const std::string& path, int first, int last) {
    return stretch(get_acc(path), path, first, last);
}
std::vector<br> nget_bridge(const std::string& path, int first, int last) {
    return stretch(get_bridge(path), path, first, last);
}
// The positions count entries of the table get_hb returns for this type.
std::vector<hbond> nget_hb(const std::string& path, std::string_view type, int first, int last) {
    return stretch(get_hb(path, type), path, first, last);
}
std::vector<float> nget_tco(const std::string& path, int first, int last) {
    return stretch(get_tco(path), path, first, last);
}
std::vector<float> nget_kappa(const std::string& path, int first, int last) {
    return stretch(get_kappa(path), path, first, last);
}
std::vector<float> nget_alpha(const std::string& path, int first, int last) {
    return stretch(get_alpha(path), path, first, last);
}
std::vector<ps> nget_phipsi(const std::string& path, int first, int last) {
    return stretch(get_phipsi(path), path, first, last);
}
std::vector<threed> nget_ca(const std::string& path, int first, int last) {
    return stretch(get_ca(path), path, first, last);
}

}  // namespace voral
