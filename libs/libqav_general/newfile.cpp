#include <string>

#include "voral/getfile.h"

namespace voral {

std::FILE* newfile(std::string_view path, int quiet) {
    std::string p(path);
    // Anything that opens for reading is there already, a directory included.
    std::FILE* existing = p.find('\0') == std::string::npos ? std::fopen(p.c_str(), "r") : nullptr;
    if (existing) {
        std::fclose(existing);
        std::printf("error: file %s already exists\n", p.c_str());
        return nullptr;
    }
    if (quiet == 0) std::printf("creating file %s.\n", p.c_str());
    if (p.find('\0') != std::string::npos) return nullptr;  // names no file: the open fails
    return std::fopen(p.c_str(), "w");
}

std::FILE* oldfile(std::string_view path, int quiet) {
    std::string p(path);
    std::FILE* f = p.find('\0') == std::string::npos ? std::fopen(p.c_str(), "r") : nullptr;
    if (!f) {
        std::printf("error: file %s does not exist\n", p.c_str());
        return nullptr;
    }
    if (quiet == 0) std::printf("opening file %s.\n", p.c_str());
    return f;
}

}  // namespace voral
