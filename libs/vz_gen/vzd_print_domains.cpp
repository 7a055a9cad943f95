// A finished domain assignment as domain lines, with a RasMol script that shows each
// domain in its own colour.
#include <algorithm>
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

// RasMol residues from..to of one chain. Residue numbers alone would also pick the
// residues of every other chain that carry them. RasMol cannot name a blank chain (a
// bare ':' means any chain), so a blank chain goes unqualified: such files have one chain.
std::string chain_range(int from, int to, unsigned char cid) {
    std::string s = std::to_string(from) + "-" + std::to_string(to);
    if (fenro_text::shown(cid) != '_') s += std::string(" and :") + static_cast<char>(cid);
    return s;
}

// The RasMol expression for positions s..e of the numbering. A segment whose ends lie on
// different chains is cut into its runs of one chain (chain-break lines are no residue),
// each selected within its chain; the runs are joined with "or".
std::string selection(std::span<const brookn> bn, Segment seg) {
    const brookn& a = fenro_text::at(bn, seg.s, where);
    const brookn& b = fenro_text::at(bn, seg.e, where);
    if (a.cid == b.cid) return chain_range(a.n, b.n, a.cid);
    std::string s;
    const auto lo = static_cast<std::size_t>(std::min(seg.s, seg.e)) - 1;
    const auto hi = static_cast<std::size_t>(std::max(seg.s, seg.e)) - 1;
    for (std::size_t p = lo; p <= hi; ++p) {
        if (is_break(bn[p])) continue;
        std::size_t q = p;
        while (q < hi && bn[q + 1].cid == bn[p].cid) ++q;
        if (!s.empty()) s += " or ";
        s += "(" + chain_range(bn[p].n, bn[q].n, bn[p].cid) + ")";
        p = q;
    }
    return s;
}

// Writes one segment of domain number index on both streams; true when it looks wrong
// (its ends on different chains, or its first residue number not below its last). The
// script selects the segment and colours it; the rest of the protein stays on screen.
bool print_segment(Segment seg, std::span<const brookn> bn, std::FILE* text, std::FILE* script,
                   std::size_t index, bool first) {
    std::string t = fenro_text::segment(bn, seg.s, seg.e, where);
    std::fputs(t.c_str(), text);
    const brookn& a = fenro_text::at(bn, seg.s, where);
    const brookn& b = fenro_text::at(bn, seg.e, where);
    if (script) {
        if (first) std::fprintf(script, "# domain %zu\n", index + 1);
        std::fprintf(script, "select %s\n", selection(bn, seg).c_str());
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
