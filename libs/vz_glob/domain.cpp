// Domain compactness, and the usage text of the domain screen that reports it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "voral/fatal_error.h"
#include "voral/qavg_getdomain.h"
#include "voral/globularity.h"
#include "voral/pdb_readers.h"
#include "voral/qav_domain.h"
#include "voral/qav_vector.h"

namespace voral {

namespace {

constexpr int kMaxAtoms = 1000;  // Cα atoms of one domain
constexpr int kPrecision = 1000; // coordinates in thousandths of an ångström

// Reads the Cα atoms of every segment into dom, each segment searched for from the top
// of the file so that the segments' atoms follow one another in segment order.
int read_domain_atoms(domain_loc& dom, std::FILE* out) {
    std::FILE* pdb = std::fopen(dom.filename.c_str(), "r");
    if (!pdb) {
        std::fprintf(out, "error: file %s does not exist\n", dom.filename.c_str());
        return -1;
    }
    dom.ncoords = 0;
    dom.coords.reserve(kMaxAtoms);
    dom.numb.reserve(kMaxAtoms);
    int total = 0;
    for (int j = 0; j < dom.nobj; ++j) {
        const auto k = static_cast<std::size_t>(j);
        int count = 0;
        if (QAV_igetca(pdb, dom.coords, dom.aa, dom.numb, count, dom.start[k], dom.end[k],
                       dom.type[k], kMaxAtoms - total, 0, kPrecision, out) == -1) {
            std::fclose(pdb);
            return -1;
        }
        std::rewind(pdb);
        total += count;
    }
    std::fclose(pdb);
    dom.ncoords = total;
    return 0;
}

// Messages written to memory and passed on to standard output when done (also when the
// reader throws on the way), so that the exception can carry the reason it printed.
class gathered_messages {
public:
    gathered_messages() : f_(open_memstream(&text_, &size_)) {}
    ~gathered_messages() {
        finish();
        std::free(text_);
    }
    gathered_messages(const gathered_messages&) = delete;
    gathered_messages& operator=(const gathered_messages&) = delete;

    // Standard output itself when no memory stream could be had.
    std::FILE* stream() const { return f_ ? f_ : stdout; }

    // Ends the gathering and writes what was gathered to standard output.
    void finish() noexcept {
        if (!f_) return;
        std::fclose(f_);
        f_ = nullptr;
        if (text_) std::fwrite(text_, 1, size_, stdout);
    }

    // What was gathered, once finished.
    std::string text() const { return text_ ? std::string(text_, size_) : std::string(); }

private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* f_;
};

}  // namespace

compactness_measure ca_compactness(std::span<const icoord> ca, std::string_view aa) {
    float mass = 0.0f;
    const icoord centre = QAV_c_of_m_pep(ca, aa, 1, mass);
    const float rg = QAV_r_of_gyration_pep(centre, ca, aa, 1, kPrecision, 2);
    // The constants are single precision; the power, product and difference are taken
    // in double and only G is rounded back.
    const float scale = 2.257f;
    const float exponent = 0.3657f;
    const double expected = static_cast<double>(scale) *
                            std::pow(static_cast<double>(ca.size()), static_cast<double>(exponent));
    return {rg, static_cast<float>(static_cast<double>(rg) - expected)};
}

int measure_globularity(std::string_view description, float& G, std::FILE* out) {
    std::vector<domain_loc> domains(1);
    int count = 1;
    int transformed = 0;
    if (qavg_getdomain(description, domains, count, 1, transformed, out) == -1) return -1;
    // The measure is defined for one domain; a description without one is an error
    // like the others.
    if (count < 1) {
        std::fprintf(out, "error: no domain found in domain description\n");
        return -1;
    }
    domain_loc& dom = domains[0];
    if (read_domain_atoms(dom, out) == -1) return -1;
    G = ca_compactness(dom.coords, dom.aa).G;
    return 0;
}

float vz_globularity(std::string_view description) {
    gathered_messages messages;
    float G = 0.0f;
    if (measure_globularity(description, G, messages.stream()) == 0) return G;
    messages.finish();
    std::string reason = messages.text();
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    throw fatal_error(reason.empty() ? "no domain read from the domain description" : reason, -1);
}

void exit_error() {
    std::printf("format: parvex -f <domain file> -d -p -w -a -c -t -P <parameter file> \n");
    std::printf("          -d  => read DSSP files\n");
    std::printf("          -p  => read PDB files\n");
    std::printf("          -w  => weight according to sequence MW\n");
    std::printf("          -a  => report all (don't filter)\n");
    std::printf("          -c  => include comments\n");
    std::printf("          -t  => use thesis method (default is better)\n");
    throw fatal_error("usage: parvex -f <domain file> -d -p -w -a -c -t -P <parameter file>", -1);
}

}  // namespace voral
