// Bytes as a file that may be gzip, read through read_input, then as DSSP text: every
// failure is a read_error, the numbering equals get_bn's reading of the same text from a
// file, the table agrees with the numbering where both are read, and the bytes read from
// a file a block at a time give the same numbering or the same message. Read again under
// small limits (taken from the last bytes), a whole read and a line reader either give
// the same content or stop for a reason the content bears out.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "voral/dssp_text.h"
#include "voral/input.h"
#include "voral/rdssp.h"

namespace {

// One scratch file per fuzzing process, removed when it ends.
struct Scratch {
    std::string path = "/tmp/voral_fuzz_gzip_" + std::to_string(getpid());
    ~Scratch() { std::remove(path.c_str()); }
};

const std::string& write_scratch(const std::string& text) {
    static const Scratch scratch;
    if (std::FILE* f = std::fopen(scratch.path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return scratch.path;
}

// Whether a read under limits that gave got (or stopped with message) agrees with the
// content read without limits.
bool agrees(const std::string& content, const voral::read_limits& limits, const std::string& got,
            const std::string& message) {
    if (message.empty()) {
        if (got != content) return false;
        if (limits.max_size > 0 && content.size() > limits.max_size) return false;
    }
    if (message == "content larger than the input size cap of " + std::to_string(limits.max_size) + " bytes")
        return limits.max_size > 0 && content.size() > limits.max_size;
    // Lines in order: none over the limit on success, the named one first over it otherwise.
    long long number = 0, first_long = 0;
    for (std::size_t at = 0; at < content.size() && first_long == 0;) {
        std::size_t end = content.find('\n', at);
        end = end == std::string::npos ? content.size() : end + 1;
        ++number;
        if (limits.max_line > 0 && end - at > limits.max_line) first_long = number;
        at = end;
    }
    if (message.empty()) return first_long == 0;
    return first_long > 0 &&
           message == std::to_string(first_long) + ": line longer than " + std::to_string(limits.max_line) + " bytes";
}

// The content under limits, through read_input and through a line reader, each checked.
void read_limited(const std::string& bytes, const std::string& content, const voral::read_limits& limits) {
    for (int way = 0; way < 2; ++way) {
        std::string copy = bytes;
        std::FILE* f = copy.empty() ? std::tmpfile() : fmemopen(copy.data(), copy.size(), "r");
        if (!f) return;
        std::string got, message;
        try {
            if (way == 0) {
                got = voral::read_input(f, "fuzz", limits);
            } else {
                voral::input_stream in(f, "fuzz", true, limits);
                voral::line_reader lines(in);
                for (std::string_view line; lines.next(line);) got += line;
            }
        } catch (const voral::read_error& e) {
            message = std::string(e.what()).substr(std::string(e.what()).starts_with("fuzz: ") ? 6 : 5);
        }
        std::fclose(f);
        if (!agrees(content, limits, got, message)) __builtin_trap();
    }
}

std::vector<voral::brookn> get_bn_of(const std::string& text) { return voral::get_bn(write_scratch(text)); }

// The numbering of a file read a block at a time, or its message without the file's name.
std::vector<voral::brookn> numbering_of_file(const std::string& bytes, std::string& message) {
    const std::string& path = write_scratch(bytes);
    try {
        return voral::read_dssp_numbering_file(path);
    } catch (const voral::read_error& e) {
        message = std::string(e.what()).substr(path.size());
        return {};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes;
    std::FILE* f = fuzz_stream(bytes, data, size);
    if (!f) return 0;
    std::string text, message;
    try {
        text = voral::read_input(f, "fuzz");
    } catch (const voral::read_error& e) {
        message = std::string(e.what()).substr(4);
    }
    std::fclose(f);
    if (message.empty() && size >= 2)
        read_limited(bytes, text, {std::uint64_t{data[size - 1]} % 64 * 4, std::size_t{data[size - 2]} % 32});
    std::string file_message;
    const std::vector<voral::brookn> from_file = numbering_of_file(bytes, file_message);
    if (!message.empty()) {
        if (file_message != message) __builtin_trap();
        return 0;
    }
    const voral::dssp_form form = voral::classify_dssp(text);
    std::size_t numbered = 0;
    try {
        const std::vector<voral::brookn> bn = voral::read_dssp_numbering(text, "fuzz");
        if (bn != from_file || !file_message.empty()) __builtin_trap();
        if (bn != get_bn_of(text)) __builtin_trap();
        numbered = bn.size();
    } catch (const voral::read_error& e) {
        if (file_message != std::string(e.what()).substr(4)) __builtin_trap();
        numbered = 0;
    }
    if (numbered > 0 && form != voral::dssp_form::classic) __builtin_trap();
    try {
        const voral::dssp_table t = voral::read_dssp_table(text, "fuzz");
        const std::size_t n = t.numbering.size();
        if (n != numbered || t.aa.size() != n || t.ss.size() != n || t.acc.size() != n || t.phipsi.size() != n ||
            t.ca.size() != n || t.is_break.size() != n)
            __builtin_trap();
    } catch (const voral::read_error&) {
    }
    return 0;
}
