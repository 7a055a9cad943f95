#include "voral/count_domain.h"

namespace voral {

int count_domain(std::FILE* in) {
    int count = 0;
    bool line_start = true;  // the next byte is in column 0
    bool comment = false;
    int c;
    while ((c = std::getc(in)) != EOF && c != 0xff) {
        if (line_start && (c == '#' || c == '%')) comment = true;
        if (c == '{' && !line_start && !comment) ++count;
        line_start = c == '\n';
        if (line_start) comment = false;
    }
    return count;
}

}  // namespace voral
