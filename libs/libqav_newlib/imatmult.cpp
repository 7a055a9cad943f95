// Rigid-body transformation of integer points in place: each point is taken to
// ångström, moved as a float point and truncated back to precision units.

#include "voral/qav_vector.h"

namespace voral {

int QAV_imatmult(const mat3& R, const vec3& V, std::span<icoord> points, int precision) {
    const float p = static_cast<float>(precision);
    for (icoord& c : points) {
        vec3 f{c[0] / p, c[1] / p, c[2] / p};
        matmult(R, V, std::span<vec3>(&f, 1));
        for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(f[k] * p);
    }
    return 0;
}

}  // namespace voral
