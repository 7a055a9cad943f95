// Distances of the newer library: the float distance, and the distance of two
// integer points whose differences are formed in int before they become float.

#include "voral/qav_vector.h"

namespace voral {

float QAV_dist(const vec3& a, const vec3& b) { return dist(a, b); }

float QAV_idist(const icoord& a, const icoord& b, int precision) {
    const vec3 d{static_cast<float>(a[0] - b[0]), static_cast<float>(a[1] - b[1]),
                 static_cast<float>(a[2] - b[2])};
    return idist(d, vec3{}, precision);
}

}  // namespace voral
