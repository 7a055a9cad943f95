// Distances of the newer library: the float distance, and the distance of two
// integer points whose differences are formed in int before they become float.

#include "voral/qav_vector.h"

namespace voral {

float QAV_dist(const vec3& a, const vec3& b) { return dist(a, b); }

float QAV_idist(const icoord& a, const icoord& b, int precision) {
    const vec3 d{axis_difference(a[0], b[0]), axis_difference(a[1], b[1]),
                 axis_difference(a[2], b[2])};
    return idist(d, vec3{}, precision);
}

}  // namespace voral
