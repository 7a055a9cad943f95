#pragma once
// One domain of a domain description file: its structure file, identifier,
// segments and rigid-body transformation, plus the per-residue data that
// coordinate readers attach to it.

#include <array>
#include <string>
#include <vector>

#include "voral/rdssp.h"

namespace voral {

using mat3 = std::array<std::array<float, 3>, 3>;
using vec3 = std::array<float, 3>;
using icoord = std::array<int, 3>;  // ångström times the precision factor, truncated

inline constexpr mat3 identity3{{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};

// Segment kinds.
inline constexpr int SEG_ALL = 1;    // every residue of the structure file
inline constexpr int SEG_CHAIN = 2;  // one whole chain
inline constexpr int SEG_RANGE = 3;  // a residue range

struct domain_loc {
    std::string filename;   // structure file: as written, or as found by the directories lookup
    std::string filename2;  // second structure file (two-file dialect only)
    std::string id;         // domain identifier; its first four characters are the PDB code
    int nobj = 0;           // number of segments
    std::vector<int> type;  // SEG_ALL, SEG_CHAIN or SEG_RANGE per segment
    std::vector<brookn> start;
    std::vector<brookn> end;
    std::vector<int> reverse;  // 1 where the segment is marked REVERSE
    std::vector<icoord> coords;
    std::vector<icoord> coords2;
    std::vector<icoord> coords3;
    std::string aa;   // one-letter code per residue of coords
    std::string align;
    std::string oldalign;
    std::string sec;  // secondary-structure state per residue of coords
    std::vector<brookn> numb;  // residue number per residue of coords
    std::vector<int> length;   // residues per segment; allocated with the segments, filled by callers
    int ncoords = 0;
    int ncoords2 = 0;
    std::vector<int> use;
    mat3 R = identity3;
    vec3 V{};
    mat3 r = identity3;
    vec3 v{};
    float value = 0.0f;
};

// d as a record just made, the storage of its strings and vectors kept: a reader of
// millions of domains fills the same few records again.
inline void clear_domain(domain_loc& d) {
    for (std::string* s : {&d.filename, &d.filename2, &d.id, &d.aa, &d.align, &d.oldalign, &d.sec}) s->clear();
    for (std::vector<int>* v : {&d.type, &d.reverse, &d.length, &d.use}) v->clear();
    for (std::vector<brookn>* v : {&d.start, &d.end, &d.numb}) v->clear();
    for (std::vector<icoord>* v : {&d.coords, &d.coords2, &d.coords3}) v->clear();
    d.nobj = d.ncoords = d.ncoords2 = 0;
    d.R = d.r = identity3;
    d.V = d.v = vec3{};
    d.value = 0.0f;
}

// Appends a residue range from first to last, keeping the per-segment vectors (type,
// start, end, reverse, length) and nobj in step: how the table readers make a segment.
inline void append_range(domain_loc& d, const brookn& first, const brookn& last) {
    d.type.push_back(SEG_RANGE);
    d.start.push_back(first);
    d.end.push_back(last);
    d.reverse.push_back(0);
    d.length.push_back(0);
    ++d.nobj;
}

// A segment in a domain file's words: "ALL", "CHAIN A", or its boundaries joined by
// " to ", each in the given form (domain_file_text: "A 1 _ to A 99 _"; label_text:
// "A 1 to A 99").
inline std::string segment_text(int type, const brookn& first, const brookn& last,
                                std::string (*residue)(const brookn&) = domain_file_text) {
    if (type == SEG_ALL) return "ALL";
    if (type == SEG_CHAIN) return std::string("CHAIN ") + static_cast<char>(first.cid);
    return residue(first) + " to " + residue(last);
}

// One segment of a list of domains: the segment-th of the domain-th, both from 0.
struct segment_ref {
    int domain = 0;
    int segment = 0;

    friend bool operator==(const segment_ref&, const segment_ref&) = default;
};

}  // namespace voral
