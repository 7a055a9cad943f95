/*
 * Counts the opening braces that neither start a line nor stand on a comment line, which is one
 * beginning with # or %. The counter keeps its line state between calls of take, so the file
 * reader can feed it blocks cut anywhere, even in mid-line.
 */
#include "voral/count_domain.h"

#include <climits>

namespace voral {

void domain_counter::take(std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (line_start && (c == '#' || c == '%')) comment = true;
        if (c == '{' && !line_start && !comment) ++count;
        line_start = c == '\n';
        if (line_start) comment = false;
    }
}

int count_domain(std::FILE* in) {
    domain_counter counter;
    char block[4096];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) counter.take({block, got});
    // A size_t count cannot overflow before memory does; the int result saturates.
    return counter.count > INT_MAX ? INT_MAX : static_cast<int>(counter.count);
}

std::size_t count_domains(std::string_view text) {
    domain_counter counter;
    counter.take(text);
    return counter.count;
}

}  // namespace voral
