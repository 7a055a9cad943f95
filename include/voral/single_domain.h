#pragma once
// The single-domain test of mirel: a file holding exactly one domain of four or more
// segments fails; every other file with a domain passes.

#include <cstdio>
#include <vector>

#include "voral/qav_domain.h"

namespace voral {

// Writes the verdict "FAIL " or "PASS " (no line end) on out, or nothing when there is
// no domain. Segments are counted as the file lists them.
void single_domain_test(const std::vector<domain_loc>& domain, std::FILE* out);

}  // namespace voral
