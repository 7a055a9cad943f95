// Reads the residue numbering of a DSSP file and the domains of a domain description
// file through the installed headers and library, and says what it found.
#include <voral/fatal_error.h>
#include <voral/rdssp.h>
#include <voral/vzs_fenro_utils.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: consumer <dssp file> <domain file>\n");
        return 2;
    }
    const std::vector<voral::brookn> numbering = voral::get_bn(argv[1]);
    try {
        const std::vector<voral::domain_loc> domains = voral::vzs_read_fenro(argv[2]);
        std::printf("%zu residues, %zu domains:", numbering.size(), domains.size());
        for (const voral::domain_loc& d : domains) std::printf(" %s", d.id.c_str());
        std::printf("\n");
    } catch (const voral::fatal_error& e) {
        std::printf("%s cannot be loaded: %s\n", argv[2], e.what());
        return 1;
    }
}
