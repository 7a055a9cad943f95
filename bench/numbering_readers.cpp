// Times reading the residue numbering of one protein from each form that gives it:
// classic DSSP (the screens' reader, and read_numbering_file telling the form first),
// PDB and mmCIF structures and mkdssp's mmCIF, read with gemmi, plain and gzip.
//
//   bench_numbering_readers [rounds]
//
// The files are tests/data's 1r19 (4 chains, 1176 residues, 1199 positions): the PDB
// file and the classic DSSP mkdssp wrote from it, and mkdssp's mmCIF of it, inflated
// into a scratch folder for the plain rows. Each reader must give the classic file's
// numbering or the program fails. The figure is the median over the rounds; the first
// round only warms the page cache.

#include <unistd.h>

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

std::string scratch_copy(const std::string& from, const std::string& name) {
    const std::string path = "/tmp/voral_bench_numbering_" + std::to_string(getpid()) + "_" + name;
    const std::string text = voral::read_input(from);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string cif = scratch_copy(data + "/numbering/1r19.cif.gz", "1r19.cif");
    const std::string dssp_cif = scratch_copy(data + "/numbering/1r19.dssp.cif.gz", "1r19.dssp.cif");
    const std::vector<voral::brookn> want = voral::read_dssp_numbering_file(data + "/1r19.dssp");
    struct reader {
        const char* name;
        std::function<std::vector<voral::brookn>()> read;
    };
    const std::vector<reader> readers = {
        {"classic DSSP, read_dssp_numbering_file", [] { return voral::read_dssp_numbering_file(data + "/1r19.dssp"); }},
        {"classic DSSP, read_numbering_file", [] { return voral::read_numbering_file(data + "/1r19.dssp"); }},
        {"PDB, read_numbering_file", [] { return voral::read_numbering_file(data + "/1r19.pdb"); }},
        {"mmCIF structure, read_numbering_file", [&] { return voral::read_numbering_file(cif); }},
        {"mmCIF structure gz, read_numbering_file",
         [] { return voral::read_numbering_file(data + "/numbering/1r19.cif.gz"); }},
        {"mkdssp mmCIF, read_numbering_file", [&] { return voral::read_numbering_file(dssp_cif); }},
        {"mkdssp mmCIF gz, read_numbering_file",
         [] { return voral::read_numbering_file(data + "/numbering/1r19.dssp.cif.gz"); }},
    };
    std::vector<std::vector<double>> ms(readers.size());
    for (int r = 0; r <= rounds; ++r) {
        for (std::size_t k = 0; k < readers.size(); ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            const std::vector<voral::brookn> got = readers[k].read();
            const auto t1 = std::chrono::steady_clock::now();
            if (got != want) {
                std::fprintf(stderr, "%s: not the classic file's numbering\n", readers[k].name);
                return 1;
            }
            if (r > 0) ms[k].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    }
    std::remove(cif.c_str());
    std::remove(dssp_cif.c_str());
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double base = median(ms[0]);
    std::printf("| reader | ms | x classic |\n|---|---:|---:|\n");
    for (std::size_t k = 0; k < readers.size(); ++k)
        std::printf("| %s | %.3f | %.1f |\n", readers[k].name, median(ms[k]), median(ms[k]) / base);
    return 0;
}
