#pragma once
// Counting the domains of a domain description file before it is parsed.

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace voral {

// The number of "{" that stand outside column 0 on lines that are not comments ('#'
// or '%' in column 0), reading in up to its end; a byte of value 255 is an ordinary
// byte. The stream is neither rewound nor closed. A count beyond INT_MAX is given as
// INT_MAX.
int count_domain(std::FILE* in);
int QAV_count_domain(std::FILE* in);

// The count of count_domain kept over text that comes in pieces, for readers that
// count while they read.
struct domain_counter {
    std::size_t count = 0;
    bool line_start = true;  // the next byte is in column 0
    bool comment = false;    // the current line is a comment line

    void take(std::string_view piece);
};

// The same count over text held in memory; the count cannot overflow, whatever the
// text holds.
std::size_t count_domains(std::string_view text);

}  // namespace voral
