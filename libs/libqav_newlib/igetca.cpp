// The Cα atoms of one segment of a PDB file.

#include "segment_reader.h"
#include "voral/detail/pdb_models.h"
#include "voral/pdb_readers.h"
#include "voral/residue_codes.h"

namespace voral {

namespace detail {

// The PDB columns the segment readers use.
bool pdb_residue(std::string_view line, brookn& res) {
    // The number is parsed into a local first, so a failed parse leaves the caller's residue
    // untouched.
    int n = 0;
    if (!parse_int(columns(line, 23, 26), n)) return false;
    res = {n, static_cast<unsigned char>(column(line, 22)),
           static_cast<unsigned char>(column(line, 27))};
    return true;
}

// Parsing stops at the first bad field, so on false some coordinates may already be set.
bool pdb_position(std::string_view line, float& x, float& y, float& z) {
    return parse_float(columns(line, 31, 38), x) && parse_float(columns(line, 39, 46), y) &&
           parse_float(columns(line, 47, 54), z);
}

// Acetyl and formyl caps are not residues of the chain.
bool pdb_cap(std::string_view name) { return name == "ACE" || name == "FOR"; }

}  // namespace detail

// The collector decides which residues belong to the segment, while this loop only picks out Cα
// records and hands them over in file order.
int QAV_igetca(std::FILE* in, std::vector<icoord>& coords, std::string& aa,
               std::vector<brookn>& numb, int& count, brookn first, brookn last, int type,
               int limit, int reverse, int precision, std::FILE* out) {
    using namespace detail;
    segment_collector seg(coords, aa, numb, first, last, type, limit, precision, out);
    line_source lines(in);
    first_model model;
    std::string_view l;
    while (lines.next(l)) {
        if (model.over(l)) break;
        // The leading blank matters: a calcium ion is named "CA  " and must not match.
        if (!l.starts_with("ATOM  ") || columns(l, 13, 16) != " CA ") continue;
        const std::string_view name = columns(l, 18, 20);
        if (pdb_cap(name)) continue;
        brookn res;
        if (!pdb_residue(l, res)) return seg.bad_line("ATOM record in PDB file", l, count);
        // Called before the location test, so a residue is entered even when this record's
        // alternate location is then passed over.
        const auto step = seg.enter(res);
        if (step == segment_collector::step::skip) continue;
        if (step == segment_collector::step::stop) break;
        if (first_location(column(l, 17))) {
            float x, y, z;
            // The range is tested before adding because points are kept as integers scaled by the
            // precision.
            if (!pdb_position(l, x, y, z) || !seg.fits(x, y, z))
                return seg.bad_line("ATOM record in PDB file", l, count);
            if (!seg.add(x, y, z, QAV_a3to1(name), res)) return seg.give_up(count);
        }
        if (seg.at_end(res)) break;
    }
    // End of file, a later model and the segment's end all finish here; errors have already
    // returned.
    return seg.finish(reverse, count);
}

}  // namespace voral
