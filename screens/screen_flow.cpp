#include "screen_flow.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "voral/boundary_map.h"
#include "voral/fatal_error.h"
#include "voral/getfile.h"
#include "voral/kxutil.h"
#include "voral/rdssp.h"
#include "voral/vzm_mop.h"
#include "voral/vzs_fenro_utils.h"
#include "voral/vzstr_util.h"

namespace voral {

namespace {

// Ends a run that cannot reach a verdict, after what it has written on standard output
// so that the two streams keep the order of the flow when they share a file.
[[noreturn]] void stop(const std::string& message) {
    std::fflush(stdout);
    std::fputs(message.c_str(), stderr);
    std::exit(1);
}

}  // namespace

screen_domains screen_flow(int argc, char** argv) {
    install_out_of_memory_handler();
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

    screen_domains s{vzs_read_fenro(argv[1])};
    if (s.domain.empty()) return s;

    const std::string code_t = pdb_code(s.domain[0].id);
    const std::string directories = vzstr_cat_safe(vzstr_save(env), "/dssp_files");
    const std::string dssp_file_name = QAV_getfile(code_t, directories, 4, stdout);
    // Without a DSSP file, or with one that holds no residue table (empty, binary, cut
    // before its header line), there is no numbering to map onto, and a verdict over
    // unmapped residue numbers would mean nothing: stop here instead.
    if (dssp_file_name.empty())
        stop("error: no DSSP file for " + code_t + " found through " + directories + "\n");
    const std::vector<brookn> dssp_bn = get_bn(dssp_file_name);
    if (dssp_bn.empty())
        stop("error: no residue table in DSSP file " + dssp_file_name + " for " + code_t + "\n");
    s.unmatched = !map_boundaries(s.domain, dssp_bn, stdout).empty();
    return s;
}

int screen_end(bool unmatched) {
    errno = 0;  // what a failed flush sets, rather than what an earlier call left
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        if (errno != 0)
            std::fprintf(stderr, "error: cannot write standard output: %s\n", std::strerror(errno));
        else
            std::fputs("error: cannot write standard output\n", stderr);
        return 1;
    }
    return unmatched ? 3 : 0;
}

int screen_main(const std::function<int()>& body) {
    try {
        return body();
    } catch (const fatal_error& e) {
        return e.status();
    } catch (const std::bad_alloc&) {
        report_out_of_memory();
        return -1;
    }
}

}  // namespace voral
