#include "voral/text_util.h"

namespace voral {

namespace {

// Appends the characters up to the next newline; true when that newline was read.
bool read_to_newline(std::FILE* f, std::string& line) {
    int c;
    while ((c = std::getc(f)) != EOF) {
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
    }
    return false;
}

}  // namespace

// A last line without a newline is returned as it stands rather than dropped, so a
// file whose final newline is missing loses nothing; callers tell the end of the
// file from an empty line with feof.
std::string getline(std::FILE* f) {
    std::string line;
    read_to_newline(f, line);
    return line;
}

std::optional<std::string> reads(std::FILE* f) {
    std::string line;
    if (!read_to_newline(f, line)) return std::nullopt;
    return line;
}

}  // namespace voral
