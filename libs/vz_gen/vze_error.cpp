#include "voral/vze_error.h"

#include <cstdio>
#include <string>

#include "fatal_report.h"
#include "voral/fatal_error.h"

namespace voral {

void detail::fatal_report(const char* where, const char* what) noexcept {
    // What was written on standard output comes first when both streams share a file.
    std::fflush(stdout);
    std::fprintf(stderr, "FATAL ERROR : %s\n", where);
    std::fprintf(stderr, "FATAL ERROR : %s\n", what);
}

void vze_error_fatal(const char* where, const char* what) {
    detail::fatal_report(where, what);
    throw fatal_error(std::string(where) + ": " + what, -1);
}

void vze_error_warn(const char* what) { std::printf("WARNING : %s\n", what); }

}  // namespace voral
