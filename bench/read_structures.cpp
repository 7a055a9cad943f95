// The floor of `voral measure` over many structure files: gemmi alone reading each file,
// called as the measures' reader calls it (the file read whole, then gemmi's PDB reader
// from memory with lines cut at 78 columns, or its CIF parser and make_structure), with
// none of the reader's guards and no measure. Files are shared among the threads as the
// command's workers share chains. Prints the wall time, the files and atoms read.
//
//   bench_read_structures LIST [JOBS] [ROUNDS]
//
// LIST holds one path a line (PDB or mmCIF, told by the name's .cif). A first round warms
// the page cache, then ROUNDS rounds (default 3) are timed and the median printed; with
// ROUNDS 0, one round is timed without warming.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gemmi/cif.hpp>
#include <gemmi/mmcif.hpp>
#include <gemmi/pdb.hpp>

namespace {

std::string file_text(const std::string& path) {
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    char block[1 << 16];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) out.append(block, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

bool is_cif(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".cif") == 0; }

std::size_t atoms_of(const gemmi::Structure& st) {
    std::size_t n = 0;
    if (!st.models.empty())
        for (const gemmi::Chain& ch : st.models.front().chains)
            for (const gemmi::Residue& r : ch.residues) n += r.atoms.size();
    return n;
}

std::size_t read_one(const std::string& path) {
    const std::string text = file_text(path);
    if (is_cif(path)) {
        gemmi::cif::Document doc = gemmi::cif::read_memory(text.data(), text.size(), path.c_str());
        return atoms_of(gemmi::make_structure(doc));
    }
    gemmi::PdbReadOptions options;
    options.max_line_length = 78;
    return atoms_of(gemmi::read_pdb_from_memory(text.data(), text.size(), path, options));
}

// Reads every file once over jobs threads; returns the atoms read.
std::size_t read_all(const std::vector<std::string>& paths, unsigned jobs) {
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> atoms{0};
    const auto work = [&] {
        std::size_t mine = 0;
        for (std::size_t i; (i = next.fetch_add(1)) < paths.size();) mine += read_one(paths[i]);
        atoms += mine;
    };
    std::vector<std::thread> threads;
    for (unsigned k = 1; k < jobs; ++k) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    return atoms;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_read_structures LIST [JOBS] [ROUNDS]\n");
        return 2;
    }
    const unsigned jobs = argc > 2 ? static_cast<unsigned>(std::max(1, std::atoi(argv[2]))) : 1;
    const int asked = argc > 3 ? std::atoi(argv[3]) : 3;
    const int warm = asked > 0 ? 1 : 0;
    const int rounds = std::max(1, asked);
    std::vector<std::string> paths;
    std::ifstream list(argv[1]);
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) paths.push_back(line);
    std::vector<double> seconds;
    std::size_t atoms = 0;
    for (int k = 0; k < warm + rounds; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        atoms = read_all(paths, jobs);
        if (k >= warm) seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%.4f\t%zu files\t%zu atoms\t-j%u\tmedian of %d\n", seconds[seconds.size() / 2], paths.size(), atoms,
                jobs, rounds);
    return 0;
}
