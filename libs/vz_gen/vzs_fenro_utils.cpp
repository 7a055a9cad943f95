#include "voral/vzs_fenro_utils.h"

#include <cstdio>
#include <memory>

#include "voral/count_domain.h"
#include "voral/getdomain.h"
#include "voral/kxutil.h"
#include "voral/vze_error.h"
#include "voral/vzstr_util.h"

namespace voral {

std::optional<std::string> code;
std::optional<std::string> pdb_file;

namespace {
// The directories root handed to the parser, passed as it stands: the variable in it
// is not expanded, so the fallback lookup succeeds only where this relative path exists.
constexpr std::string_view env = "$FENRODIR/fenro.defaults";
}  // namespace

const std::string& vzs_set_code(std::string_view s) { return *(code = vzstr_save(s)); }

const std::string& vzs_set_pdb_file(std::string_view s) { return *(pdb_file = vzstr_save(s)); }

std::vector<domain_loc> vzs_read_fenro(std::string_view path) {
    std::FILE* in = KXfopen(std::string(path), "r", 1);
    // Closed on every way out, the throwing ones included: a caller loading thousands of
    // files must not run out of streams.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(in, &std::fclose);
    int count = count_domain(in);
    std::rewind(in);
    std::vector<domain_loc> domains(static_cast<std::size_t>(count));
    int read = -1;  // stays -1 when the parser stops before reporting a number
    int transformed = 0;
    QAV_getdomain(in, domains, read, count, transformed, env, 0, stdout);
    if (read != count) vze_error_fatal("main", "error in getdomain");
    for (const domain_loc& dom : domains) {
        for (int k = 0; k < dom.nobj; ++k) {
            if (dom.type[static_cast<std::size_t>(k)] == 0)
                vze_error_fatal("main", "error in reading domains");
        }
    }
    return domains;
}

}  // namespace voral
