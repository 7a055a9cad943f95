#include "voral/kxutil.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

void error(const char* text, int flag) {
    KXerror(text);
    if (flag) std::exit(0);
}

std::FILE* KXfopen(const std::string& path, const char* mode, int fatal) {
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (f) return f;
    const int err = errno;
    const std::string report = "Cannot Open File: " + path;
    errno = err;
    KXerror(report.c_str());
    if (fatal == 1) std::exit(1);
    return nullptr;
}

int KXfclose(std::FILE* stream, int fatal) {
    const int status = std::fclose(stream);
    if (status != 0) {
        KXerror("Error closing File");
        if (fatal == 1) std::exit(1);
    }
    return status;
}

}  // namespace voral
