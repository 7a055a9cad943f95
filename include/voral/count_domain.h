#pragma once
// Counting the domains of a domain description file before it is parsed.

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace voral {

// The number of "{" that stand outside column 0 on lines that are not comments ('#'
// or '%' in column 0), reading in up to its end or a byte of value 255. The stream
// is neither rewound nor closed. A count beyond INT_MAX is given as INT_MAX.
int count_domain(std::FILE* in);
int QAV_count_domain(std::FILE* in);

// The same count over text held in memory, up to its end or a byte of value 255; the
// count cannot overflow, whatever the text holds.
std::size_t count_domains(std::string_view text);

}  // namespace voral
