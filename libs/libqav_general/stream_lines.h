#pragma once
// Line-at-a-time reading of a stream the caller owns: the stream is left just after the
// last line taken, as the callers' callers may expect of it.

#include <cstdio>
#include <string>

namespace voral::detail {

// The next line, whole and without its newline; false at the end of the stream. A last
// line without a newline is still a line.
inline bool next_line(std::FILE* f, std::string& line) {
    line.clear();
    int c;
    while ((c = std::getc(f)) != EOF) {
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
    }
    return !line.empty();
}

}  // namespace voral::detail
