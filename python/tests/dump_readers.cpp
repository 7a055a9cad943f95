// What the C++ readers give for a file, one line per entry, for the Python tests to
// compare the module's results with:
//
//   voral_dump_readers ca PATH [CHAIN]   QAV_igetca: n chain ins aa x y z (integers)
//   voral_dump_readers dssp PATH         read_dssp_file: n chain ins aa ss acc phi psi x y z break
//   voral_dump_readers domains PATH      parse_domain_text: id file, then one line per segment
//
// Characters are printed as their codes so that blanks survive splitting. Exits 1 with
// the reader's message when it fails.

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "voral/dssp_text.h"
#include "voral/input.h"
#include "voral/pdb_readers.h"
#include "voral/vzs_fenro_utils.h"

namespace {

using namespace voral;

void print(const brookn& b) { std::printf("%d %d %d", b.n, b.cid, b.in); }

int dump_ca(const char* path, const char* chain) {
    std::FILE* in = std::fopen(path, "r");
    if (!in) return 1;
    std::vector<icoord> coords;
    std::string aa;
    std::vector<brookn> numb;
    int count = 0;
    brookn first;
    if (chain) first.cid = static_cast<unsigned char>(chain[0]);
    if (QAV_igetca(in, coords, aa, numb, count, first, first, chain ? SEG_CHAIN : SEG_ALL,
                   INT_MAX, 0, 1000, stderr) != 0)
        return 1;
    for (int i = 0; i < count; ++i) {
        print(numb[i]);
        std::printf(" %d %d %d %d\n", aa[i], coords[i][0], coords[i][1], coords[i][2]);
    }
    return 0;
}

int dump_dssp(const char* path) {
    const dssp_table t = read_dssp_file(path);
    for (std::size_t i = 0; i < t.numbering.size(); ++i) {
        print(t.numbering[i]);
        std::printf(" %d %d %d %.9g %.9g %.9g %.9g %.9g %d\n", t.aa[i], t.ss[i], t.acc[i],
                    t.phipsi[i].phi, t.phipsi[i].psi, t.ca[i].x, t.ca[i].y, t.ca[i].z,
                    static_cast<int>(t.is_break[i]));
    }
    return 0;
}

int dump_domains(const char* path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const fenro_load loaded = parse_domain_text(read_input(path), folder, stderr);
    if (!loaded.ok) return 1;
    for (const domain_loc& d : loaded.domains) {
        std::printf("%s %s", d.id.c_str(), d.filename.c_str());
        for (const auto& row : d.R) std::printf(" %.9g %.9g %.9g", row[0], row[1], row[2]);
        std::printf(" %.9g %.9g %.9g\n", d.V[0], d.V[1], d.V[2]);
        for (int k = 0; k < d.nobj; ++k) {
            std::printf("  %d ", d.type[k]);
            print(d.start[k]);
            std::printf(" ");
            print(d.end[k]);
            std::printf(" %d\n", d.reverse[k]);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 2 ? argv[1] : "";
    try {
        if (what == "ca") return dump_ca(argv[2], argc > 3 ? argv[3] : nullptr);
        if (what == "dssp") return dump_dssp(argv[2]);
        if (what == "domains") return dump_domains(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: voral_dump_readers ca|dssp|domains PATH [CHAIN]\n");
    return 2;
}
