// Rigid-body helpers: composing two motions and the distance of two points.

#include <cmath>

#include "voral/qav_nr.h"

namespace voral {

// Composes the motions so that the second acts first: x goes to R1 * (R2 * x + V2) + V1. The
// result replaces R2 and V2.
void update(const std::array<std::array<float, 3>, 3>& R1, const std::array<float, 3>& V1,
            std::array<std::array<float, 3>, 3>& R2, std::array<float, 3>& V2) {
    // The products are built in temporaries because later rows and sums still need the old R2 and
    // V2.
    std::array<std::array<float, 3>, 3> T{};
    std::array<float, 3> W{};
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            float sum = 0.0f;
            for (int k = 0; k < 3; k++) sum += R1[i][k] * R2[k][j];
            T[i][j] = sum;
        }
        float sum = 0.0f;
        for (int k = 0; k < 3; k++) sum += R1[i][k] * V2[k];
        W[i] = sum;
    }
    for (int i = 0; i < 3; i++) V2[i] = V1[i] + W[i];
    R2 = T;
}

float tdist(threed a, threed b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    float dz = a.z - b.z;
    float sum = dx * dx + dy * dy + dz * dz;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

}  // namespace voral
