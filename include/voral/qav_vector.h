#pragma once
// Geometry on atom coordinates: distances, centres of mass, radii of gyration,
// pairwise-distance statistics, rigid-body transformations and float-triple
// vector operations.
//
// Integer points hold ångström times a precision factor (1000 in the package);
// the routines that take them divide by the precision before forming distances.
// Arithmetic is single precision throughout except where a comment names a double:
// results are compared digit for digit with the package's earlier output.

#include <cstdio>
#include <span>
#include <string_view>

#include "voral/qav_domain.h"  // vec3, icoord, mat3

namespace voral {

// Distances.
float dist(const vec3& a, const vec3& b);
float QAV_dist(const vec3& a, const vec3& b);
float idist(const vec3& a, const vec3& b, int precision);
float QAV_idist(const icoord& a, const icoord& b, int precision);
// Σ over the axes of (|a−b| / precision) to the power; no root. A power of 0 or
// less makes every axis term 1.
float QAV_ipowdist(const icoord& a, const icoord& b, int precision, int power);

// Centres and radii. `aa` holds one one-letter code per point and weights it by
// AA_MASS when `weighted` is non-zero; otherwise every point weighs 1.
icoord QAV_c_of_m_pep(std::span<const icoord> points, std::string_view aa, int weighted,
                      float& total_weight);
icoord QAV_c_of_m(std::span<const icoord> points, std::span<const int> weights, int weighted);
float QAV_r_of_gyration_pep(const icoord& centre, std::span<const icoord> points,
                            std::string_view aa, int weighted, int precision, int power);
float QAV_r_of_gyration(const icoord& centre, std::span<const icoord> points,
                        std::span<const int> weights, int weighted, int precision, int power);
// Mean, population standard deviation, maximum and minimum of the distances of all
// pairs; the minimum starts at 100 Å. Returns 0.
int QAV_dist_stats(std::span<const icoord> points, float& mean, float& sd, float& max,
                   float& min, int precision, int power);

// Rigid-body transformations in place: rotation first, then translation (Å).
// matmult returns the number of points; QAV_imatmult returns 0.
int matmult(const mat3& R, const vec3& V, std::span<vec3> points);
int QAV_imatmult(const mat3& R, const vec3& V, std::span<icoord> points, int precision);

// Vector operations on float triples.
vec3 QAV_vector_diff(const vec3& a, const vec3& b);
vec3 QAV_vector_ave(const vec3& a, const vec3& b);
vec3 QAV_vector_cross(const vec3& a, const vec3& b);
int QAV_vector_unify(vec3& a);  // to unit length, in place; returns 0
vec3 QAV_vector_set_dist(const vec3& a, double length);
void QAV_print_vector(const vec3& a);  // to standard output

}  // namespace voral
