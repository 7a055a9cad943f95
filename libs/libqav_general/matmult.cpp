// Rigid-body transformation of float points in place.

#include "voral/qav_vector.h"

namespace voral {

int matmult(const mat3& R, const vec3& V, std::span<vec3> points) {
    for (vec3& p : points) {
        const vec3 c = p;
        for (int k = 0; k < 3; ++k) {
            float x = V[k];
            for (int j = 0; j < 3; ++j) x += R[k][j] * c[j];
            p[k] = x;
        }
    }
    return static_cast<int>(points.size());
}

}  // namespace voral
