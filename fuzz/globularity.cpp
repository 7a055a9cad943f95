// Feeds bytes to the compactness measure as its domain description, over a tiny PDB
// file in the scratch folder (an input names the folder with '@').
#include <string>

#include "fuzz_scratch.h"
#include "voral/getdomain.h"
#include "voral/globularity.h"

namespace {

// Two chains, an insertion code, alternate positions, a hetero group and a residue the
// Cα reader skips.
constexpr const char* kTinyPdb =
    "HEADER    TINY\n"
    "ATOM      1  CA  ACE A   0      11.000  10.000  10.000  1.00  0.00           C\n"
    "ATOM      2  CA  MET A   1      10.000  10.000  10.000  1.00  0.00           C\n"
    "ATOM      3  CA AGLY A   2      13.800  10.000  10.000  0.50  0.00           C\n"
    "ATOM      4  CA BGLY A   2      13.900  10.100  10.000  0.50  0.00           C\n"
    "ATOM      5  CA  TRP A   2A     15.000  13.500  10.000  1.00  0.00           C\n"
    "ATOM      6  N   LYS A   3      17.000  14.000  10.500  1.00  0.00           N\n"
    "ATOM      7  CA  LYS A   3      18.000  15.000  11.000  1.00  0.00           C\n"
    "HETATM    8  CA  CA  A 101      20.000  20.000  20.000  1.00  0.00          CA\n"
    "TER\n"
    "ATOM      9  CA  ALA B   1     -10.000 -10.000  -9.000  1.00  0.00           C\n"
    "ATOM     10  CA  UNK B   2     -13.800 -10.000  -9.000  1.00  0.00           C\n"
    "END\n";

// The reader ends the process on purpose at a domain line that opens its segment list
// but never closes it; such inputs are left out. The line is found by the reader's own
// line step, so comments, blank lines and the end mark are judged as it judges them.
bool ends_the_process(const std::string& text, std::FILE* sink) {
    if (text.empty()) return false;
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!in) return true;
    std::string line;
    int line_no = 0;
    const int r = voral::domain_steps::read_domain_line(in, line, line_no, sink);
    std::fclose(in);
    return r == 0 && line.find('{') != std::string::npos && line.find('}') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzScratch scratch;
    static const bool written = static_cast<bool>(std::ofstream(scratch.base + "/tiny.pdb") << kTinyPdb);
    (void)written;
    std::string text = scratch.expand(data, size);
    text = text.substr(0, text.find('\0'));  // the description is a C string
    if (ends_the_process(text, scratch.sink)) return 0;
    float G = 0.0f;
    voral::measure_globularity(text, G, scratch.sink);
    return 0;
}
