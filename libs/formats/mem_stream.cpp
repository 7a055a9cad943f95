#include "voral/mem_stream.h"

#include <new>
#include <string_view>

namespace voral {

// A stdio stream over a string (glibc's fopencookie), unbuffered: most streams of a run are
// never written to, and open_memstream would clear a block of 8 KiB for each.
mem_stream::mem_stream() {
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char* data, std::size_t size) -> ssize_t {
        try {
            static_cast<std::string*>(cookie)->append(data, size);
        } catch (const std::bad_alloc&) {
            return -1;
        }
        return static_cast<ssize_t>(size);
    };
    file_ = fopencookie(&text_, "w", io);
    if (!file_) throw std::bad_alloc();
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

mem_stream::~mem_stream() { std::fclose(file_); }

std::string mem_stream::str() { return text_; }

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

}  // namespace voral
