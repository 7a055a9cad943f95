#pragma once
// The single-domain test of mirel: a file holding exactly one domain of four or more
// segments fails; every other file with a domain passes.

#include <cstdio>
#include <vector>

#include "voral/qav_domain.h"
#include "voral/verdict.h"

namespace voral {

// fail, pass, or none when there is no domain. Segments are counted as the file lists
// them.
verdict single_domain_verdict(const std::vector<domain_loc>& domain);

// Writes that verdict, "FAIL " or "PASS " (no line end), on out, or nothing when there
// is no domain.
void single_domain_test(const std::vector<domain_loc>& domain, std::FILE* out);

}  // namespace voral
