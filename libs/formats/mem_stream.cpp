#include "voral/mem_stream.h"

#include <memory>
#include <new>
#include <string_view>

namespace voral {

namespace {

// A stdio stream over a string (glibc's fopencookie), unbuffered: most streams of a run are
// never written to, and open_memstream would clear a block of 8 KiB for each.
std::FILE* open_over(std::string& text) {
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char* data, std::size_t size) -> ssize_t {
        try {
            static_cast<std::string*>(cookie)->append(data, size);
        } catch (const std::bad_alloc&) {
            return -1;
        }
        return static_cast<ssize_t>(size);
    };
    std::FILE* f = fopencookie(&text, "w", io);
    if (!f) throw std::bad_alloc();
    std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

// Each thread's stream, opened the first time the thread needs one and closed as it
// ends: opening and closing a stdio stream take the process-wide lock of the stream list,
// for which workers that read a file each queued.
struct thread_stream {
    std::string text;
    std::FILE* file = nullptr;
    bool taken = false;
    ~thread_stream() {
        if (file) std::fclose(file);
    }
};

thread_local thread_stream mine;

}  // namespace

mem_stream::mem_stream() {
    if (!mine.taken) {
        if (!mine.file) mine.file = open_over(mine.text);
        mine.taken = true;
        file_ = mine.file;
        text_ = &mine.text;
        return;
    }
    // A stream wanted while the thread's is in use: one of its own.
    own_ = std::make_unique<std::string>();
    file_ = open_over(*own_);
    text_ = own_.get();
}

mem_stream::~mem_stream() {
    if (own_) {
        std::fclose(file_);
        return;
    }
    std::clearerr(mine.file);  // a write that failed for memory does not fail the next
    mine.text.clear();
    mine.taken = false;
}

std::string mem_stream::str() { return *text_; }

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
