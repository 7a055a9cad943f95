// Vector operations on float triples, used to build virtual atoms.

#include <cmath>
#include <cstdio>

#include "voral/qav_vector.h"

namespace voral {

namespace {

// The sum of squares in float, its root in double rounded to float.
float length_of(const vec3& a) {
    const float s = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    return static_cast<float>(std::sqrt(static_cast<double>(s)));
}

}  // namespace

vec3 QAV_vector_diff(const vec3& a, const vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

vec3 QAV_vector_ave(const vec3& a, const vec3& b) {
    return {(a[0] + b[0]) / 2.0f, (a[1] + b[1]) / 2.0f, (a[2] + b[2]) / 2.0f};
}

vec3 QAV_vector_cross(const vec3& a, const vec3& b) {
    return {a[1] * b[2] - b[1] * a[2], a[2] * b[0] - b[2] * a[0], a[0] * b[1] - b[0] * a[1]};
}

int QAV_vector_unify(vec3& a) {
    const float f = 1.0f / length_of(a);
    for (float& x : a) x *= f;
    return 0;
}

vec3 QAV_vector_set_dist(const vec3& a, double length) {
    const float f = static_cast<float>(length) / length_of(a);
    return {a[0] * f, a[1] * f, a[2] * f};
}

void QAV_print_vector(const vec3& a) {
    std::printf("(%8.5f, %8.5f, %8.5f)", static_cast<double>(a[0]), static_cast<double>(a[1]),
                static_cast<double>(a[2]));
    std::printf(" length: %8.5f\n", static_cast<double>(length_of(a)));
}

}  // namespace voral
