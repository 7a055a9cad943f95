// Bytes as a file that may be gzip, read through read_input, then as DSSP text: every
// failure is a read_error, the numbering equals get_bn's reading of the same text from a
// file, the table agrees with the numbering where both are read, and the bytes read from
// a file a block at a time give the same numbering or the same message.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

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
