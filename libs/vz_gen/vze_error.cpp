#include "voral/vze_error.h"

#include <cstdio>
#include <cstdlib>

namespace voral {

void vze_error_fatal(const char* where, const char* what) {
    std::fprintf(stderr, "FATAL ERROR : %s\n", where);
    std::fprintf(stderr, "FATAL ERROR : %s\n", what);
    std::exit(-1);
}

void vze_error_warn(const char* what) { std::printf("WARNING : %s\n", what); }

}  // namespace voral
