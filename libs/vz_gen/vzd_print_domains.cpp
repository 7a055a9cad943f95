// A finished domain assignment as domain lines, with a RasMol script that shows each
// domain in its own colour.
#include <cstdio>
#include <string>

#include "fenro_text.h"
#include "voral/vze_error.h"
#include "voral/vzs_fenro_utils.h"

namespace voral {

namespace {

constexpr const char* where = "vzd_print_domains";

constexpr const char* colours[10] = {"red",     "green",   "blue",      "yellow", "purple",
                                     "cyan",    "magenta", "greenblue", "violet", "redorange"};

struct Segment {
    int s;
    int e;
};

// Writes one segment of domain number index on both streams; true when it looks wrong
// (its ends on different chains, or its first residue number not below its last).
bool print_segment(Segment seg, std::span<const brookn> bn, std::FILE* text, std::FILE* script,
                   std::size_t index, bool first) {
    std::string t = fenro_text::segment(bn, seg.s, seg.e, where);
    std::fputs(t.c_str(), text);
    const brookn& a = fenro_text::at(bn, seg.s, where);
    const brookn& b = fenro_text::at(bn, seg.e, where);
    if (script) {
        if (first) std::fprintf(script, "# domain %zu\n", index + 1);
        std::fprintf(script, "restrict %d-%d\n", a.n, b.n);
        std::fprintf(script, "colour %s\n", colours[index % 10]);
    }
    return fenro_text::shown(a.cid) != fenro_text::shown(b.cid) || a.n >= b.n;
}

void print_script_head(const Vzd_Domain_List& dl, std::FILE* script, char chain) {
    const std::string& c = fenro_text::setting(code, "code", where);
    std::fprintf(script, "#\n# Domains of %s\n#\n", c.c_str());
    if (dl.domains.size() > 10)
        std::fprintf(script, "# WARNING, too many domains, some overlap in colours\n");
    // The PDB code is the first four characters of code; a shorter code is used whole
    // rather than padded with bytes that are not in it.
    std::fprintf(script, "load pdb%s.ent\n", c.substr(0, 4).c_str());
    if (chain != '*') std::fprintf(script, "restrict *:%c.*\n", chain);
    std::fprintf(script, "wireframe off\n");
    std::fprintf(script, "backbone 80\n");
}

}  // namespace

void vzd_print_domains(const Vzd_Domain_List& dl, std::span<const brookn> bn, std::FILE* text,
                       std::FILE* script, char chain) {
    std::fprintf(text, "\nVORAL DOMAINS\n");
    if (script) print_script_head(dl, script, chain);
    for (std::size_t i = 0; i < dl.domains.size(); ++i) {
        const Vzd_Domain& host = dl.domains[i];
        if (host.d_assigned != -2) continue;
        std::fputs(fenro_text::head(host.id, where).c_str(), text);
        bool strange = false;
        bool first = true;
        auto put = [&](Segment seg) {
            strange |= print_segment(seg, bn, text, script, i, first);
            first = false;
        };
        auto put_domain = [&](const Vzd_Domain& d) {
            put({d.start1, d.end1});
            if (d.type == 2) put({d.start2, d.end2});
        };
        put_domain(host);
        for (const Vzd_Domain& d : dl.domains)
            if (d.d_assigned == static_cast<int>(i)) put_domain(d);
        for (const Vzd_Domain& d : dl.bits_left_over)
            if (d.d_assigned == static_cast<int>(i)) put({d.start1, d.end1});
        std::fprintf(text, "}\n");
        if (strange) vze_error_warn("domain has a strange format check pdb file");
    }
}

}  // namespace voral
