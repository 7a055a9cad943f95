// Times the per-domain measures of a TED table over its models, each model read and
// measured as one chain, against the same rows computed by bench/measures_numpy.py
// (bench/measures.sh runs both). Prints the median time a domain, the model's reading
// included, as that script does, and the mean times of the reading and of the measures
// alone (the model read once before), each domain repeated, then the measures of every
// domain in turn, as a run over many files meets them (a branch predictor trained on
// one domain's repeats flatters code that branches on coordinates).
//
//   bench_measure_domains TABLE MODELS_DIR [ROUNDS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "voral/chopping.h"
#include "voral/measures.h"

namespace {

struct row {
    std::string id;
    std::string chopping;
};

std::vector<row> read_rows(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header: uniprot_id, md5_domain, consensus_level, chopping, ...
    std::vector<row> rows;
    while (std::getline(in, line)) {
        std::stringstream s(line);
        row r;
        std::string skip;
        std::getline(s, r.id, '\t');
        std::getline(s, skip, '\t');
        std::getline(s, skip, '\t');
        std::getline(s, r.chopping, '\t');
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_measure_domains TABLE MODELS_DIR [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 50;
    std::vector<double> per_domain;
    std::vector<double> reading;
    std::vector<double> measuring;  // the measures alone, of a chain read before
    double sink = 0;
    for (const row& r : read_rows(argv[1])) {
        const std::string model = r.id.substr(0, r.id.rfind('_'));
        const auto domains = voral::parse_chopping(r.chopping, model).domains;
        std::vector<double> ms;
        for (int k = 0; k < rounds; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto chain = voral::read_chain_atoms_file(std::string(argv[2]) + "/" + model + ".pdb");
            for (const auto& m : voral::measure_domains(chain, domains)) sink += m.packing_density.value_or(0);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        per_domain.push_back(ms[ms.size() / 2]);
        ms.clear();
        for (int k = 0; k < rounds; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            sink += static_cast<double>(
                voral::read_chain_atoms_file(std::string(argv[2]) + "/" + model + ".pdb").atoms.size());
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        reading.push_back(ms[ms.size() / 2]);
        ms.clear();
        const auto chain = voral::read_chain_atoms_file(std::string(argv[2]) + "/" + model + ".pdb");
        for (int k = 0; k < rounds; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            for (const auto& m : voral::measure_domains(chain, domains)) sink += m.packing_density.value_or(0);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        measuring.push_back(ms[ms.size() / 2]);
    }
    std::vector<voral::chain_atoms> chains;
    std::vector<std::vector<voral::domain_loc>> domains;
    for (const row& r : read_rows(argv[1])) {
        const std::string model = r.id.substr(0, r.id.rfind('_'));
        domains.push_back(voral::parse_chopping(r.chopping, model).domains);
        chains.push_back(voral::read_chain_atoms_file(std::string(argv[2]) + "/" + model + ".pdb"));
    }
    std::vector<double> in_turn;
    for (int k = 0; k < rounds; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        std::size_t count = 0;
        for (std::size_t i = 0; i < chains.size(); ++i)
            for (const auto& m : voral::measure_domains(chains[i], domains[i])) {
                sink += m.packing_density.value_or(0);
                ++count;
            }
        in_turn.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                          static_cast<double>(count));
    }
    std::sort(in_turn.begin(), in_turn.end());
    std::sort(per_domain.begin(), per_domain.end());
    double mean = 0;
    for (const double v : per_domain) mean += v;
    mean /= static_cast<double>(per_domain.size());
    double read_mean = 0;
    for (const double v : reading) read_mean += v;
    read_mean /= static_cast<double>(reading.size());
    double measure_mean = 0;
    for (const double v : measuring) measure_mean += v;
    measure_mean /= static_cast<double>(measuring.size());
    std::fprintf(stderr,
                 "voral: %zu domains, median %.3f ms a domain (model read included), mean %.3f ms, of which reading "
                 "the model %.3f ms and the measures %.3f ms; the measures of each domain in turn %.4f ms (median) "
                 "(%g)\n",
                 per_domain.size(), per_domain[per_domain.size() / 2], mean, read_mean, measure_mean,
                 in_turn[in_turn.size() / 2], sink > 0 ? 1.0 : 0.0);
    return 0;
}
