// Binary atom-pair records: written and read field by field in big-endian order,
// whatever the machine's own order.

#include <bit>
#include <cstdint>
#include <cstring>

#include "voral/cbin.h"
#include "voral/residue_codes.h"

namespace voral {

namespace {

std::size_t put_int(std::int32_t v, std::FILE* out) {
    const auto u = static_cast<std::uint32_t>(v);
    const unsigned char b[4] = {static_cast<unsigned char>(u >> 24),
                                static_cast<unsigned char>(u >> 16),
                                static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u)};
    return std::fwrite(b, 4, 1, out);
}

std::size_t put_char(char c, std::FILE* out) { return std::fwrite(&c, 1, 1, out); }

std::size_t put_name(std::string_view name, std::FILE* out) {
    char b[4] = {0, 0, 0, 0};
    name.copy(b, 4);
    return std::fwrite(b, 4, 1, out);
}

// Reads the fields of one record in turn; `ok` stays true while every field came
// whole, and `none` tells a stream that ended before the first byte.
struct reader {
    std::FILE* in;
    bool ok = true;
    bool none = false;

    bool bytes(unsigned char* b, std::size_t n) {
        if (!ok) return false;
        const std::size_t got = std::fread(b, 1, n, in);
        if (got != n) {
            ok = false;
            none = none || got == 0;
        }
        return ok;
    }
    std::uint32_t word() {
        unsigned char b[4] = {0, 0, 0, 0};
        bytes(b, 4);
        return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 |
               std::uint32_t{b[3]};
    }
    int integer() { return static_cast<int>(word()); }
    char character() {
        unsigned char b = 0;
        bytes(&b, 1);
        return static_cast<char>(b);
    }
    std::string name() {
        char b[4] = {0, 0, 0, 0};
        bytes(reinterpret_cast<unsigned char*>(b), 4);
        return std::string(b, strnlen(b, 4));
    }
};

}  // namespace

int QAV_writecbin(int i1, char aa1, int j1, brookn res1, std::string_view atom1, int k1,
                  char c1, char aa2, int j2, brookn res2, std::string_view atom2, int k2,
                  char c2, char pair, double value, std::FILE* out) {
    put_int(i1, out);
    put_char(aa1, out);
    put_int(j1, out);
    put_char(static_cast<char>(res1.cid), out);
    put_int(res1.n, out);
    put_char(static_cast<char>(res1.in), out);
    put_name(atom1, out);
    put_int(k1, out);
    put_char(c1, out);
    put_char(aa2, out);
    put_int(j2, out);
    put_char(static_cast<char>(res2.cid), out);
    put_int(res2.n, out);
    put_char(static_cast<char>(res2.in), out);
    put_name(atom2, out);
    put_int(k2, out);
    put_char(aa2, out);
    put_char(c2, out);
    put_char(pair, out);
    const float v = static_cast<float>(value);
    return static_cast<int>(put_int(std::bit_cast<std::int32_t>(v), out));
}

int QAV_readcbin(std::string* buff, std::FILE* in, std::FILE* msg) {
    if (!buff) {
        std::fputs("error: buff is not allocate\n", msg);
        return -1;
    }
    reader r{in};
    const int i1 = r.integer();
    // Nothing left is the normal end of a file; a first field cut short is a
    // truncated record like any other.
    if (!r.ok) return r.none ? 1 : -1;
    const char aa1 = r.character();
    const int j1 = r.integer();
    const char cid1 = r.character();
    const int n1 = r.integer();
    const char in1 = r.character();
    const std::string atom1 = r.name();
    const int k1 = r.integer();
    const char c1 = r.character();
    r.character();  // residue 2's code: its repeat at the end of the atom is the one printed
    const int j2 = r.integer();
    const char cid2 = r.character();
    const int n2 = r.integer();
    const char in2 = r.character();
    const std::string atom2 = r.name();
    const int k2 = r.integer();
    const char aa2 = r.character();
    const char c2 = r.character();
    const char pair = r.character();
    const float value = std::bit_cast<float>(r.word());
    if (!r.ok) return -1;

    const std::string res1 = QAV_a1to3(aa1);
    const std::string res2 = QAV_a1to3(aa2);
    const char* fmt =
        "%4d %s %4d %c %4d %c %4s %5d %c  %s %4d %c %4d %c %4s %5d %c  %c %4.2f \n";
    auto format = [&](char* out, std::size_t size) {
        return std::snprintf(out, size, fmt, i1, res1.c_str(), j1, cid1, n1, in1, atom1.c_str(),
                             k1, c1, res2.c_str(), j2, cid2, n2, in2, atom2.c_str(), k2, c2,
                             pair, static_cast<double>(value));
    };
    // Sized from the formatted length, so a character field holding a zero byte
    // stays in the line.
    char small[128];
    const int len = format(small, sizeof small);
    std::string line;
    if (len < static_cast<int>(sizeof small)) {
        line.assign(small, static_cast<std::size_t>(len));
    } else {
        line.resize(static_cast<std::size_t>(len) + 1);
        format(line.data(), line.size());
        line.resize(static_cast<std::size_t>(len));
    }
    *buff = std::move(line);
    return 0;
}

}  // namespace voral
