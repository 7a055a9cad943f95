/*
 * Forwards to shared routines; the structure lookup fixes the last argument as false.
 */
#include "voral/getfile.h"

namespace voral {

std::string QAV_getfile(std::string_view code, std::string_view dirfile, int n, std::FILE* err) {
    return detail::lookup_structure_file(code, dirfile, n, err, false);
}

int QAV_testfile(std::string_view path) { return testfile(path); }

}  // namespace voral
