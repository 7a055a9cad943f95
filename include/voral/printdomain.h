#pragma once
// Writing a domain record back as a domain description, and printing a square
// matrix with a vector beside it.

#include <cstdio>
#include <vector>

#include "voral/qav_domain.h"

namespace voral {

// Writes d as one domain description (file name, identifier, descriptors) to out;
// with trans non-zero the domain line is left open and its transformation R and V
// follows row by row, closed by the brace. Returns 0.
int QAV_printdomain(std::FILE* out, const domain_loc& d, int trans);

// Writes n rows of m, each followed by entry i of v. Rows are read as m[i][0..n-1].
void QAV_printmat(const std::vector<std::vector<float>>& m, const std::vector<float>& v, int n,
                  std::FILE* out);
void QAV_printmat(const mat3& m, const vec3& v, int n, std::FILE* out);

}  // namespace voral
