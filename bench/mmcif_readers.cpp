// Times reading the same model from its mmCIF and its PDB form, in one run: the residue
// numbering (structure_numbering), the atoms of a chain (read_chain_atoms) and, for
// comparison, gemmi's read_structure building its whole model and gemmi's CIF parser
// alone (cif::read_memory).
//
//   bench_mmcif_readers [rounds]
//
// The pairs are tests/data's: an AlphaFold model as AlphaFold wrote it in mmCIF (its PDB
// form written by gemmi), an AlphaFold model as AlphaFold wrote it in PDB (its mmCIF form
// written by gemmi), and a PDB entry (its mmCIF form written by mkdssp). Each text is read
// into memory (and inflated) first, so that only the reading of the structure is timed.
// Both forms must give the same numbering and the same atoms, or the program fails. Each
// round runs every reader once in turn; the first round only warms the caches; the
// figure is the median over the rounds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gemmi/cif.hpp>
#include <gemmi/mmread.hpp>

#include "voral/input.h"
#include "voral/measures.h"
#include "voral/numbering.h"

namespace {

const std::string data = VORAL_DATA;

struct model_pair {
    const char* what;
    std::string cif_path, pdb_path;
    std::string chain;
    std::string cif, pdb;
};

struct reader {
    std::string name;
    std::function<std::size_t(const model_pair&, bool cif)> read;  // a size both forms must share
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::size_t atom_count(const voral::chain_atoms& c) { return c.atoms.size(); }

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::vector<model_pair> pairs = {
        {"AlphaFold model AF-P00520 (AlphaFold's mmCIF)",
         data + "/numbering/AF-P00520-F1-model_v3.cif.gz",
         data + "/numbering/AF-P00520-F1-model_v3.pdb.gz",
         "A",
         {},
         {}},
        {"AlphaFold model A0A004 (AlphaFold's PDB)",
         data + "/measures/models/A0A004.cif",
         data + "/measures/models/A0A004.pdb",
         "",
         {},
         {}},
        {"PDB entry 1r19 (mkdssp's mmCIF)", data + "/numbering/1r19.cif.gz", data + "/1r19.pdb", "A", {}, {}},
    };
    for (model_pair& p : pairs) {
        p.cif = voral::read_input(p.cif_path);
        p.pdb = voral::read_input(p.pdb_path);
    }
    const auto text = [](const model_pair& p, bool cif) -> const std::string& { return cif ? p.cif : p.pdb; };
    const auto path = [](const model_pair& p, bool cif) -> const std::string& { return cif ? p.cif_path : p.pdb_path; };
    const std::vector<reader> readers = {
        {"structure_numbering",
         [&](const model_pair& p, bool cif) { return voral::structure_numbering(text(p, cif), path(p, cif)).size(); }},
        {"read_chain_atoms",
         [&](const model_pair& p, bool cif) {
             return atom_count(voral::read_chain_atoms(text(p, cif), path(p, cif), p.chain));
         }},
        {"gemmi read_structure",
         [&](const model_pair& p, bool cif) {
             std::string copy = text(p, cif);
             const gemmi::Structure st = gemmi::read_structure_from_char_array(copy.data(), copy.size(), path(p, cif));
             std::size_t n = 0;
             for (const gemmi::Chain& c : st.models.at(0).chains) n += c.residues.size();
             return n;
         }},
    };
    // Per pair and reader: times of the mmCIF form, of the PDB form; and of cif::read_memory.
    std::vector<std::vector<std::vector<double>>> cif_ms(pairs.size(),
                                                         std::vector<std::vector<double>>(readers.size()));
    auto pdb_ms = cif_ms;
    std::vector<std::vector<double>> parse_ms(pairs.size());
    const auto timed = [](const std::function<std::size_t()>& run, std::size_t& result) {
        const auto t0 = std::chrono::steady_clock::now();
        result = run();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    for (int r = 0; r <= rounds; ++r) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const model_pair& p = pairs[i];
            for (std::size_t k = 0; k < readers.size(); ++k) {
                std::size_t from_cif = 0, from_pdb = 0;
                const double c = timed([&] { return readers[k].read(p, true); }, from_cif);
                const double d = timed([&] { return readers[k].read(p, false); }, from_pdb);
                if (from_cif != from_pdb || from_cif == 0) {
                    std::fprintf(stderr, "%s, %s: %zu from mmCIF, %zu from PDB\n", p.what, readers[k].name.c_str(),
                                 from_cif, from_pdb);
                    return 1;
                }
                if (r == 0) continue;
                cif_ms[i][k].push_back(c);
                pdb_ms[i][k].push_back(d);
            }
            std::size_t blocks = 0;
            const double c = timed(
                [&] { return gemmi::cif::read_memory(p.cif.data(), p.cif.size(), p.cif_path.c_str()).blocks.size(); },
                blocks);
            if (r > 0) parse_ms[i].push_back(c);
        }
    }
    std::printf("median of %d rounds\n\n| model | reader | mmCIF ms | PDB ms | mmCIF/PDB |\n|---|---|---:|---:|---:|\n",
                rounds);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        for (std::size_t k = 0; k < readers.size(); ++k) {
            const double c = median(cif_ms[i][k]), d = median(pdb_ms[i][k]);
            std::printf("| %s | %s | %.2f | %.2f | %.2f |\n", pairs[i].what, readers[k].name.c_str(), c, d, c / d);
        }
        std::printf("| %s | gemmi cif::read_memory | %.2f | | |\n", pairs[i].what, median(parse_ms[i]));
    }
    return 0;
}
