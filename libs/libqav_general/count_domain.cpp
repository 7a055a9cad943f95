#include "voral/count_domain.h"

#include <climits>

namespace voral {

namespace {

// The counting rule, one byte at a time; false once the byte ends the input.
struct domain_counter {
    std::size_t count = 0;
    bool line_start = true;  // the next byte is in column 0
    bool comment = false;

    bool take(int c) {
        if (c == 0xff) return false;
        if (line_start && (c == '#' || c == '%')) comment = true;
        if (c == '{' && !line_start && !comment) ++count;
        line_start = c == '\n';
        if (line_start) comment = false;
        return true;
    }
};

}  // namespace

int count_domain(std::FILE* in) {
    domain_counter counter;
    int c;
    while ((c = std::getc(in)) != EOF && counter.take(c)) {
    }
    // A size_t count cannot overflow before memory does; the int result saturates.
    return counter.count > INT_MAX ? INT_MAX : static_cast<int>(counter.count);
}

std::size_t count_domains(std::string_view text) {
    domain_counter counter;
    for (char c : text)
        if (!counter.take(static_cast<unsigned char>(c))) break;
    return counter.count;
}

}  // namespace voral
