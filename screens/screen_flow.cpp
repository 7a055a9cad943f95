#include "screen_flow.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "voral/boundary_map.h"
#include "voral/getfile.h"
#include "voral/kxutil.h"
#include "voral/rdssp.h"
#include "voral/vzm_mop.h"
#include "voral/vzs_fenro_utils.h"
#include "voral/vzstr_util.h"

namespace voral {

std::vector<domain_loc> screen_flow(int argc, char** argv) {
    vzm_install_new_handler();
    if (argc != 2) {
        std::fputs("usage : tarvik <fenro_file>\n", stdout);
        std::exit(-1);
    }
    const char* env = std::getenv("VORALDIR");
    if (env == nullptr) {
        std::fputs("Error must set enviroment variable VORALDIR\n", stdout);
        std::exit(-1);
    }
    KXinitfile();

    std::vector<domain_loc> domain = vzs_read_fenro(argv[1]);
    if (domain.empty()) return domain;

    const std::string code_t = pdb_code(domain[0].id);
    const std::string directories = vzstr_cat_safe(vzstr_save(env), "/dssp_files");
    const std::string dssp_file_name = QAV_getfile(code_t, directories, 4, stdout);
    // Without a DSSP file there is no numbering to map onto, and a verdict over
    // unmapped residue numbers would mean nothing: stop here instead.
    if (dssp_file_name.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "error: no DSSP file for %s found through %s\n", code_t.c_str(),
                     directories.c_str());
        std::exit(1);
    }
    const std::vector<brookn> dssp_bn = get_bn(dssp_file_name);
    map_boundaries(domain, dssp_bn, stdout);
    return domain;
}

}  // namespace voral
