/*
 * Collects in memory what C code prints to a FILE*, and folds such text into a single line that
 * fits in a message.
 */
#include "mem_stream.h"

#include <cstdlib>
#include <new>
#include <string_view>

namespace voral::batch {

mem_stream::mem_stream() : file_(open_memstream(&buffer_, &size_)) {
    if (!file_) throw std::bad_alloc();
}

mem_stream::~mem_stream() {
    // Closing comes first, since fclose may still flush into the buffer.
    std::fclose(file_);
    std::free(buffer_);  // open_memstream's buffer is malloc'd and ours to free
}

std::string mem_stream::str() {
    // buffer_ and size_ are sure to be current only after a flush.
    std::fflush(file_);
    return buffer_ ? std::string(buffer_, size_) : std::string();
}

// For example, " a \n\n b\r\n" gives "a; b": a blank line adds no separator.
std::string one_line(const std::string& text) {
    constexpr std::string_view blanks = " \t\r\v\f";
    std::string out;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        const std::size_t b = line.find_first_not_of(blanks);
        if (b == std::string_view::npos) continue;
        line = line.substr(b, line.find_last_not_of(blanks) - b + 1);
        if (!out.empty()) out += "; ";
        out += line;
    }
    return out;
}

}  // namespace voral::batch
