// Distances between two float points.

#include <cmath>

#include "voral/qav_vector.h"

namespace voral {

float dist(const vec3& a, const vec3& b) {
    float s = 0.0f;
    for (int k = 0; k < 3; ++k) {
        float d = a[k] - b[k];
        s += d * d;
    }
    return std::sqrt(s);
}

// Each difference is divided by precision before it is squared, so the result is in unscaled
// units: 3000 apart on one axis at precision 1000 gives 3.
float idist(const vec3& a, const vec3& b, int precision) {
    float s = 0.0f;
    for (int k = 0; k < 3; ++k) {
        float d = (a[k] - b[k]) / static_cast<float>(precision);
        s += d * d;
    }
    return std::sqrt(s);
}

}  // namespace voral
