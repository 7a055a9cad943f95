// The Cβ atoms of one segment of a PDB file, with a virtual Cβ built for each
// glycine from its own backbone.

#include <cmath>

#include "segment_reader.h"
#include "voral/detail/pdb_models.h"
#include "voral/pdb_readers.h"
#include "voral/qav_vector.h"
#include "voral/residue_codes.h"

namespace voral {

vec3 QAV_build_cb(const vec3& n, const vec3& ca, const vec3& c, double angle, double distance) {
    vec3 u = QAV_vector_diff(n, ca);
    QAV_vector_unify(u);
    vec3 v = QAV_vector_diff(c, ca);
    QAV_vector_unify(v);
    vec3 b = QAV_vector_ave(u, v);
    for (float& x : b) x = -x;
    QAV_vector_unify(b);
    vec3 w = QAV_vector_cross(u, v);
    QAV_vector_unify(w);
    // The normal carries the sine, so the Cβ leans by the angle out of the N-Cα-C
    // plane; weighting both vectors by the cosine would fix it at 45 degrees whatever
    // the angle, about twice as far from observed Cβ atoms.
    const float cs = static_cast<float>(std::cos(angle));
    const float sn = static_cast<float>(std::sin(angle));
    const vec3 d = QAV_vector_set_dist({cs * b[0] + sn * w[0], cs * b[1] + sn * w[1],
                                        cs * b[2] + sn * w[2]},
                                       distance);
    return {ca[0] + d[0], ca[1] + d[1], ca[2] + d[2]};
}

namespace {

// The backbone of the glycine being read: N, Cα and C, each once known.
struct glycine {
    brookn res;
    bool known[3] = {false, false, false};
    vec3 pos[3];

    bool complete() const { return known[0] && known[1] && known[2]; }
    void forget() { known[0] = known[1] = known[2] = false; }
};

int backbone_slot(std::string_view atom) {
    if (atom == " N  ") return 0;
    if (atom == " CA ") return 1;
    if (atom == " C  ") return 2;
    return -1;
}

constexpr float kAngle = 0.9424778f;  // 54 degrees
constexpr float kDistance = 1.54f;

}  // namespace

int QAV_igetcb(std::FILE* in, std::vector<icoord>& coords, std::string& aa,
               std::vector<brookn>& numb, int& count, brookn first, brookn last, int type,
               int limit, int reverse, int precision, std::FILE* out) {
    using namespace detail;
    const char* what = "ATOM record in PDB file";
    segment_collector seg(coords, aa, numb, first, last, type, limit, precision, out);
    glycine gly;
    line_source lines(in);
    first_model model;
    std::string_view l;
    while (lines.next(l)) {
        if (model.over(l)) break;
        if (!l.starts_with("ATOM  ")) continue;
        const std::string_view name = columns(l, 18, 20);
        if (pdb_cap(name)) continue;
        const std::string_view atom = columns(l, 13, 16);
        const bool is_gly = name == "GLY";
        brookn res;
        if (is_gly) {
            if (!pdb_residue(l, res)) return seg.bad_line(what, l, count);
            if (res != gly.res) {
                gly.forget();
                gly.res = res;
            }
            const int slot = backbone_slot(atom);
            if (slot >= 0 && !gly.known[slot] && first_location(column(l, 17))) {
                vec3& p = gly.pos[slot];
                if (!pdb_position(l, p[0], p[1], p[2])) return seg.bad_line(what, l, count);
                gly.known[slot] = true;
            }
        } else {
            gly.forget();
        }
        const bool build = is_gly && gly.complete();
        if (!build && atom != " CB ") continue;
        if (!build && !pdb_residue(l, res)) return seg.bad_line(what, l, count);

        const auto step = seg.enter(res);
        if (step == segment_collector::step::skip) continue;
        if (step == segment_collector::step::stop) break;
        if (build) {
            const vec3 cb = QAV_build_cb(gly.pos[0], gly.pos[1], gly.pos[2], kAngle, kDistance);
            gly.forget();
            // A backbone with N, Cα and C in one line, or at the far edge of the
            // coordinate range, gives no usable Cβ.
            if (!seg.fits(cb[0], cb[1], cb[2])) return seg.bad_line(what, l, count);
            if (!seg.add(cb[0], cb[1], cb[2], 'G', res)) return seg.give_up(count);
        } else if (first_location(column(l, 17))) {
            float x, y, z;
            if (!pdb_position(l, x, y, z) || !seg.fits(x, y, z))
                return seg.bad_line(what, l, count);
            if (!seg.add(x, y, z, QAV_a3to1(name), res)) return seg.give_up(count);
        }
        if (seg.at_end(res)) break;
    }
    return seg.finish(reverse, count);
}

}  // namespace voral
