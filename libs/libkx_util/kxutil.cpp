/*
 * Reports failures as a text followed by the errno message, and turns the fatal ones into a thrown
 * fatal_error. The fatal path prints through KXerror before it throws, so a handler that prints
 * the exception repeats the report. Since the reason comes from errno, nothing may change it
 * between the failing call and the report. The three stream pointers are shared by the whole
 * process, and KXinitfile points them back at the standard streams.
 */
#include "voral/kxutil.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "voral/detail/kx_fatal.h"
#include "voral/fatal_error.h"

namespace voral {

std::FILE* std_err = stderr;
std::FILE* std_in = stdin;
std::FILE* std_out = stdout;

void KXinitfile() {
    std_err = stderr;
    std_in = stdin;
    std_out = stdout;
}

void KXerror(const char* text) {
    const int err = errno;  // read before any output call can change it
    if (text && *text) std::fprintf(std_err, "%s: ", text);
    std::fprintf(std_err, "%s\n", std::strerror(err));
}

void detail::kx_fatal(const char* text, int status) {
    const int err = errno;
    KXerror(text);
    std::string line = text && *text ? std::string(text) + ": " : std::string();
    throw fatal_error(line + std::strerror(err), status);
}

void error(const char* text, int flag) {
    if (flag) detail::kx_fatal(text, 0);
    KXerror(text);
}

std::FILE* KXfopen(const std::string& path, const char* mode, int fatal) {
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (f) return f;
    // Building the report string may allocate and change errno, so the reason for the failed open
    // is saved and put back.
    const int err = errno;
    const std::string report = "Cannot Open File: " + path;
    errno = err;
    // Only the value 1 is fatal here, whereas error() takes any nonzero flag.
    if (fatal == 1) detail::kx_fatal(report.c_str(), 1);
    KXerror(report.c_str());
    return nullptr;
}

int KXfclose(std::FILE* stream, int fatal) {
    const int status = std::fclose(stream);
    if (status != 0) {
        if (fatal == 1) detail::kx_fatal("Error closing File", 1);
        KXerror("Error closing File");
    }
    return status;
}

}  // namespace voral
