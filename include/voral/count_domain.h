#pragma once
// Counting the domains of a domain description file before it is parsed.

#include <cstdio>

namespace voral {

// The number of "{" that stand outside column 0 on lines that are not comments ('#'
// or '%' in column 0), reading in up to its end or a byte of value 255. The stream
// is neither rewound nor closed.
int count_domain(std::FILE* in);
int QAV_count_domain(std::FILE* in);

}  // namespace voral
