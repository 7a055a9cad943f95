#include "fenro_text.h"

#include <cstdio>

#include "voral/vze_error.h"
#include "voral/vzs_fenro_utils.h"
#include "voral/vzstr_util.h"

namespace voral::fenro_text {

const std::string& setting(const std::optional<std::string>& value, const char* name,
                           const char* where) {
    // The writers cannot make a readable line without both settings; a missing one is
    // a fault of the calling program, reported rather than printed as an empty word.
    if (!value) vze_error_fatal(where, (std::string(name) + " not set").c_str());
    return *value;
}

std::string head(std::string_view id, const char* where) {
    std::string s = vzstr_save(setting(pdb_file, "pdb_file", where));
    s = vzstr_cat_safe(std::move(s), " ");
    s = vzstr_cat_safe(std::move(s), setting(code, "code", where));
    s = vzstr_cat_safe(std::move(s), id);
    return vzstr_cat_safe(std::move(s), " { ");
}

const brookn& at(std::span<const brookn> bn, int p, const char* where) {
    if (p < 1 || static_cast<std::size_t>(p) > bn.size())
        vze_error_fatal(where, "segment end outside the residue numbering");
    return bn[static_cast<std::size_t>(p) - 1];
}

std::string segment(std::span<const brookn> bn, int s, int e, const char* where) {
    const brookn& a = at(bn, s, where);
    const brookn& b = at(bn, e, where);
    // Two characters, two ints of at most 11 characters and the fixed text: 64 is ample.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%c %d %c to %c %d %c ", shown(a.cid), a.n, shown(a.in),
                  shown(b.cid), b.n, shown(b.in));
    return buf;
}

}  // namespace voral::fenro_text
