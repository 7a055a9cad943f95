#include "reasons.h"

#include <cstdio>

namespace voral::batch {

namespace {

// A blank chain or insertion code is written '_', as in domain files.
char shown(unsigned char c) { return c == ' ' ? '_' : static_cast<char>(c); }

}  // namespace

std::string segment_text(int type, const brookn& start, const brookn& end) {
    if (type == SEG_ALL) return "ALL";
    if (type == SEG_CHAIN) return std::string("CHAIN ") + static_cast<char>(start.cid);
    char text[96];
    std::snprintf(text, sizeof text, "%c %d %c to %c %d %c", shown(start.cid), start.n,
                  shown(start.in), shown(end.cid), end.n, shown(end.in));
    return text;
}

std::string kesto_reason(const insertion_finding& f, const std::vector<domain_loc>& domains) {
    char text[160];
    std::snprintf(text, sizeof text, " (%lld residues) in the gap of ", f.insertion_size);
    std::string out = domains[static_cast<std::size_t>(f.insertion)].id + text +
                      domains[static_cast<std::size_t>(f.host)].id;
    std::snprintf(text, sizeof text, " (%lld), ratio %.2f > 1.6", f.host_size,
                  static_cast<double>(f.ratio));
    return out + text;
}

std::string mirel_reason(const domain_loc& lone) {
    return lone.id + " is the only domain, in " + std::to_string(lone.nobj) + " segments";
}

std::string unmatched_text(const std::vector<std::pair<int, int>>& unmatched,
                           const std::vector<domain_loc>& as_read) {
    constexpr std::size_t named = 5;  // enough to see the pattern, short enough for a row
    std::string out;
    bool whole = false;
    for (std::size_t i = 0; i < unmatched.size() && i < named; ++i) {
        const domain_loc& d = as_read[static_cast<std::size_t>(unmatched[i].first)];
        const auto k = static_cast<std::size_t>(unmatched[i].second);
        if (i > 0) out += ", ";
        out += d.id + " " + segment_text(d.type[k], d.start[k], d.end[k]);
        whole = whole || d.type[k] != SEG_RANGE;
    }
    if (unmatched.size() > named) out += " and " + std::to_string(unmatched.size() - named) + " more";
    if (whole) out += " (a whole chain or structure has no boundaries to find)";
    return out;
}

std::string nul_in_line(const std::string& list, std::size_t line) {
    return list + ":" + std::to_string(line) +
           ": holds a NUL byte (a list of NUL-terminated names is read with --null)";
}

}  // namespace voral::batch
