// Centres of mass, radii of gyration and pairwise-distance statistics of integer
// points, weighted by residue mass (one-letter codes) or by given int weights.

#include <cmath>

#include "voral/aadat.h"
#include "voral/qav_vector.h"

namespace voral {

namespace {

// A letter outside 'A'..'c', or a point without a letter, weighs 0: the package's
// table has no entry for it and reading past the table or the codes is never right.
struct mass_of_code {
    std::string_view aa;
    float operator()(std::size_t j) const {
        if (j >= aa.size()) return 0.0f;
        const int i = aa[j] - 'A';
        if (i < 0 || i >= static_cast<int>(AA_MASS.size())) return 0.0f;
        return static_cast<float>(AA_MASS[static_cast<std::size_t>(i)]);
    }
};

// A point without a weight weighs 0.
struct given_weight {
    std::span<const int> w;
    float operator()(std::size_t j) const {
        return j < w.size() ? static_cast<float>(w[j]) : 0.0f;
    }
};

template <class Weight>
float total_weight(std::size_t n, const Weight& weight, int weighted) {
    if (!weighted) return static_cast<float>(n);
    float m = 0.0f;
    for (std::size_t j = 0; j < n; ++j) m += weight(j);
    return m;
}

template <class Weight>
icoord centre(std::span<const icoord> points, const Weight& weight, int weighted, float& M) {
    M = total_weight(points.size(), weight, weighted);
    icoord c{0, 0, 0};
    for (std::size_t j = 0; j < points.size(); ++j) {
        for (int k = 0; k < 3; ++k) {
            const float x = static_cast<float>(points[j][k]);
            // Weighted, each term is truncated on its own; unweighted, the running
            // value is truncated after every point.
            if (weighted)
                c[k] += static_cast<int>((weight(j) / M) * x);
            else
                c[k] = static_cast<int>(static_cast<float>(c[k]) + x / M);
        }
    }
    return c;
}

template <class Weight>
float radius(const icoord& c, std::span<const icoord> points, const Weight& weight,
             int weighted, int precision, int power) {
    const float M = total_weight(points.size(), weight, weighted);
    float u = 0.0f;
    for (std::size_t j = 0; j < points.size(); ++j) {
        const float w = weighted ? weight(j) / M : 1.0f / M;
        u += w * QAV_ipowdist(points[j], c, precision, power);
    }
    return static_cast<float>(std::sqrt(static_cast<double>(u)));
}

}  // namespace

float QAV_ipowdist(const icoord& a, const icoord& b, int precision, int power) {
    float s = 0.0f;
    for (int k = 0; k < 3; ++k) {
        const double d = std::fabs(static_cast<double>(static_cast<float>(a[k] - b[k])));
        const float q = static_cast<float>(d / precision);
        float t = 1.0f;
        for (int i = 0; i < power; ++i) t *= q;
        s += t;
    }
    return s;
}

icoord QAV_c_of_m_pep(std::span<const icoord> points, std::string_view aa, int weighted,
                      float& total) {
    return centre(points, mass_of_code{aa}, weighted, total);
}

icoord QAV_c_of_m(std::span<const icoord> points, std::span<const int> weights, int weighted) {
    float total = 0.0f;
    return centre(points, given_weight{weights}, weighted, total);
}

float QAV_r_of_gyration_pep(const icoord& c, std::span<const icoord> points,
                            std::string_view aa, int weighted, int precision, int power) {
    return radius(c, points, mass_of_code{aa}, weighted, precision, power);
}

float QAV_r_of_gyration(const icoord& c, std::span<const icoord> points,
                        std::span<const int> weights, int weighted, int precision, int power) {
    return radius(c, points, given_weight{weights}, weighted, precision, power);
}

int QAV_dist_stats(std::span<const icoord> points, float& mean, float& sd, float& max,
                   float& min, int precision, int power) {
    max = 0.0f;
    min = 100.0f;
    float S = 0.0f, S2 = 0.0f;
    int P = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const float x = QAV_ipowdist(points[i], points[j], precision, power);
            const float r = power == 2
                                ? static_cast<float>(std::sqrt(static_cast<double>(x)))
                                : static_cast<float>(std::pow(static_cast<double>(x),
                                                              static_cast<double>(1.0f / power)));
            ++P;
            S += r;
            // With power 2, x is the squared distance. With any other power x is not
            // r squared, and summing it would give a meaningless (often negative)
            // variance, so r squared is summed instead.
            S2 += power == 2 ? x : r * r;
            if (r > max) max = r;
            if (r < min) min = r;
        }
    }
    const float Pf = static_cast<float>(P);
    mean = S / Pf;
    sd = static_cast<float>(std::sqrt(static_cast<double>((S2 - S * S / Pf) / Pf)));
    return 0;
}

}  // namespace voral
