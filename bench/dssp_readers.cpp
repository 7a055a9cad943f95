// Times the DSSP readers on a file of about 100,000 residue lines against a plain fgets
// read of the same file, in one run. The file is built from a real DSSP file by repeating
// its residue table with renumbered lines (DSSP number and residue number).
//
//   bench_dssp_readers [source.dssp] [repeats] [keep.dssp]
//
// With a third argument the built file is copied there and kept, for timing other readers
// on the same bytes.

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
#include "voral/rdssp.h"

namespace {

std::vector<std::string> read_lines(const char* path) {
    std::vector<std::string> lines;
    std::FILE* f = std::fopen(path, "r");
    if (!f) {
        std::perror(path);
        std::exit(1);
    }
    char buf[1024];
    while (std::fgets(buf, sizeof buf, f)) lines.emplace_back(buf);
    std::fclose(f);
    return lines;
}

// The source's header, then its residue lines again and again until about 100,000 lines,
// the DSSP number counting on and each copy's residue numbers moved up by 1000.
std::string build_file(const char* source, int& residue_lines) {
    std::vector<std::string> lines = read_lines(source);
    std::size_t h = 0;
    while (h < lines.size() && !(lines[h].size() > 2 && lines[h][2] == '#')) ++h;
    if (h == lines.size()) {
        std::fprintf(stderr, "%s: no header line\n", source);
        std::exit(1);
    }
    const std::vector<std::string> table(lines.begin() + static_cast<long>(h) + 1, lines.end());
    char tmpl[] = "/tmp/voral_bench_XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0 || table.empty()) std::exit(1);
    std::FILE* out = fdopen(fd, "w");
    for (std::size_t i = 0; i <= h; ++i) std::fputs(lines[i].c_str(), out);
    int k = 0;
    for (int copy = 0; k + static_cast<int>(table.size()) <= 100000; ++copy) {
        for (const std::string& l : table) {
            std::string line = l;
            char num[16];
            std::snprintf(num, sizeof num, "%5d", ++k);
            line.replace(0, 5, num);
            int n = 0;
            if (std::sscanf(line.substr(5, 5).c_str(), "%d", &n) == 1) {
                std::snprintf(num, sizeof num, "%5d", n + 1000 * copy);
                line.replace(5, 5, num);
            }
            std::fputs(line.c_str(), out);
        }
    }
    std::fclose(out);
    residue_lines = k;
    return tmpl;
}

double seconds(const std::function<std::size_t()>& fn, std::size_t& result) {
    auto t0 = std::chrono::steady_clock::now();
    result = fn();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string source = argc > 1 ? argv[1] : VORAL_DATA "/1r19.dssp";
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 15;
    int residue_lines = 0;
    const std::string path = build_file(source.c_str(), residue_lines);

    using namespace voral;
    const std::string text = read_input(path);  // for the reader of text in memory
    // The same file gzipped (level 6, gzip's default), for the reader of gzip files.
    const std::string gz_path = path + ".gz";
    if (gzFile gz = gzopen(gz_path.c_str(), "wb6")) {
        gzwrite(gz, text.data(), static_cast<unsigned>(text.size()));
        gzclose(gz);
    }
    struct Reader {
        const char* name;
        std::function<std::size_t()> run;
    };
    const std::vector<Reader> readers = {
        {"fgets",
         [&] {
             std::FILE* f = std::fopen(path.c_str(), "r");
             char buf[256];
             std::size_t n = 0;
             while (std::fgets(buf, sizeof buf, f)) ++n;
             std::fclose(f);
             return n;
         }},
        {"get_bn", [&] { return get_bn(path).size(); }},
        {"get_aa", [&] { return get_aa(path).size(); }},
        {"get_ss", [&] { return get_ss(path).size(); }},
        {"get_sheet", [&] { return get_sheet(path).size(); }},
        {"get_n", [&] { return get_n(path).size(); }},
        {"get_acc", [&] { return get_acc(path).size(); }},
        {"get_bridge", [&] { return get_bridge(path).size(); }},
        {"get_hb", [&] { return get_hb(path, "NHO1").size(); }},
        {"get_tco", [&] { return get_tco(path).size(); }},
        {"get_kappa", [&] { return get_kappa(path).size(); }},
        {"get_alpha", [&] { return get_alpha(path).size(); }},
        {"get_phipsi", [&] { return get_phipsi(path).size(); }},
        {"get_ca", [&] { return get_ca(path).size(); }},
        // Every column above that the table holds, in one pass: text in memory, and the
        // file read and parsed.
        {"read_dssp_table", [&] { return read_dssp_table(text, path).numbering.size(); }},
        {"read_dssp_file", [&] { return read_dssp_file(path).numbering.size(); }},
        {"read_dssp_file gz", [&] { return read_dssp_file(gz_path).numbering.size(); }},
    };

    // Rounds run every reader once in turn, so that drift of the machine touches all alike.
    std::vector<std::vector<double>> times(readers.size());
    std::vector<std::size_t> results(readers.size());
    for (int r = 0; r < repeats + 1; ++r) {
        for (std::size_t i = 0; i < readers.size(); ++i) {
            double t = seconds(readers[i].run, results[i]);
            if (r > 0) times[i].push_back(t);  // the first round warms the page cache
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double floor = median(times[0]);
    std::printf("file: %d residue lines (%zu lines in all) built from %s; median of %d rounds\n", residue_lines,
                results[0], source.c_str(), repeats);
    std::printf("%-18s %10s %8s %8s\n", "reader", "ms", "x fgets", "entries");
    for (std::size_t i = 0; i < readers.size(); ++i) {
        const double m = median(times[i]);
        std::printf("%-18s %10.2f %8.2f %8zu\n", readers[i].name, m * 1e3, m / floor, results[i]);
        if (i > 0 && results[i] != static_cast<std::size_t>(residue_lines)) {
            std::fprintf(stderr, "%s read %zu entries, not %d\n", readers[i].name, results[i], residue_lines);
            std::remove(path.c_str());
            std::remove(gz_path.c_str());
            return 1;
        }
    }
    if (argc > 3 && std::rename(path.c_str(), argv[3]) != 0) {
        std::perror(argv[3]);
        return 1;
    }
    std::remove(path.c_str());
    std::remove(gz_path.c_str());
    return 0;
}
