// Times reading the residue numbering of a protein from each form of file that gives it:
// classic DSSP (the screens' reader, and read_numbering_file telling the form first),
// PDB and mmCIF structures and mkdssp's mmCIF, read with gemmi, plain and gzip.
//
//   bench_numbering_readers [rounds]
//
// The models are tests/data's 1r19 (4 chains, 1176 residues, 1199 positions: the PDB file,
// the classic DSSP mkdssp wrote from it, mkdssp's mmCIF of the structure and its own
// mmCIF output) and AlphaFold's AF-P00520 (its mmCIF, its PDB form written by gemmi and
// mkdssp's classic DSSP). Each is read plain and gzip: what tests/data holds in only one
// of the forms is written to the other in a scratch folder. Each reader must give the
// model's classic DSSP numbering or the program fails. Every round reads each file once
// in turn, as a worker reads files of several forms; the first round only warms the page
// cache, and the figure is the median over the rounds. Every row but the first reads
// through read_numbering_file, which tells the form. "x PDB" is the row's time over
// that of the model's PDB file in the same form (plain or gzip).

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "voral/dssp_text.h"
#include "voral/input.h"
#include "voral/numbering.h"

namespace {

const std::string data = VORAL_DATA;

[[noreturn]] void give_up(const std::string& path) {
    std::perror(path.c_str());
    std::exit(1);
}

// A copy of from's content in the scratch folder, inflated or gzip.
std::string scratch_copy(const std::string& from, const std::string& name, bool gzip) {
    const std::string path = "/tmp/voral_bench_numbering_" + std::to_string(getpid()) + "_" + name;
    const std::string text = voral::read_input(from);
    if (gzip) {
        gzFile f = gzopen(path.c_str(), "wb6");
        if (!f || gzwrite(f, text.data(), static_cast<unsigned>(text.size())) != static_cast<int>(text.size()) ||
            gzclose(f) != Z_OK)
            give_up(path);
        return path;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) give_up(path);
    return path;
}

struct reader {
    std::string name;
    std::size_t model;
    std::string path;
    bool classic = false;  // through the screens' reader of classic DSSP
    int pdb_form = -1;     // the row of the model's PDB file in the same form, or -1
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string n = data + "/numbering/";
    const std::vector<std::string> models = {"1r19", "AF-P00520"};
    const std::vector<std::vector<voral::brookn>> want = {
        voral::read_dssp_numbering_file(data + "/1r19.dssp"),
        voral::read_dssp_numbering_file(n + "AF-P00520-F1-model_v3.dssp.gz")};
    std::vector<std::string> scratch = {
        scratch_copy(data + "/1r19.pdb", "1r19.pdb.gz", true),
        scratch_copy(n + "1r19.cif.gz", "1r19.cif", false),
        scratch_copy(n + "1r19.dssp.cif.gz", "1r19.dssp.cif", false),
        scratch_copy(n + "AF-P00520-F1-model_v3.pdb.gz", "AF-P00520.pdb", false),
        scratch_copy(n + "AF-P00520-F1-model_v3.cif.gz", "AF-P00520.cif", false),
    };
    std::vector<reader> readers = {
        {"classic DSSP, read_dssp_numbering_file", 0, data + "/1r19.dssp", true},
        {"classic DSSP", 0, data + "/1r19.dssp"},
        {"PDB", 0, data + "/1r19.pdb", false, 2},
        {"PDB gz", 0, scratch[0], false, 3},
        {"mmCIF structure", 0, scratch[1], false, 2},
        {"mmCIF structure gz", 0, n + "1r19.cif.gz", false, 3},
        {"mkdssp mmCIF", 0, scratch[2], false, 2},
        {"mkdssp mmCIF gz", 0, n + "1r19.dssp.cif.gz", false, 3},
        {"PDB", 1, scratch[3], false, 8},
        {"PDB gz", 1, n + "AF-P00520-F1-model_v3.pdb.gz", false, 9},
        {"mmCIF", 1, scratch[4], false, 8},
        {"mmCIF gz", 1, n + "AF-P00520-F1-model_v3.cif.gz", false, 9},
    };
    std::vector<std::vector<double>> ms(readers.size());
    for (int r = 0; r <= rounds; ++r) {
        for (std::size_t k = 0; k < readers.size(); ++k) {
            const reader& d = readers[k];
            const auto t0 = std::chrono::steady_clock::now();
            const std::vector<voral::brookn> got =
                d.classic ? voral::read_dssp_numbering_file(d.path) : voral::read_numbering_file(d.path);
            const auto t1 = std::chrono::steady_clock::now();
            if (got != want[d.model]) {
                std::fprintf(stderr, "%s %s: not the classic file's numbering\n", models[d.model].c_str(),
                             d.name.c_str());
                return 1;
            }
            if (r > 0) ms[k].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    }
    for (const std::string& path : scratch) std::remove(path.c_str());
    std::printf("median of %d rounds\n\n| model | file | ms | x PDB |\n|---|---|---:|---:|\n", rounds);
    for (std::size_t k = 0; k < readers.size(); ++k) {
        const reader& d = readers[k];
        const double t = median(ms[k]);
        std::printf("| %s | %s | %.3f |", models[d.model].c_str(), d.name.c_str(), t);
        if (d.pdb_form >= 0)
            std::printf(" %.2f |\n", t / median(ms[static_cast<std::size_t>(d.pdb_form)]));
        else
            std::printf(" |\n");
    }
    return 0;
}
