#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dssp_lines.h"

namespace voral {

// The classic 128-column residue line.
const std::array<range, 16> rcol = {{{38, 42},
                                      {44, 47},
                                      {48, 51},
                                      {53, 56},
                                      {57, 60},
                                      {62, 65},
                                      {66, 69},
                                      {71, 74},
                                      {75, 82},
                                      {83, 88},
                                      {89, 94},
                                      {95, 100},
                                      {101, 106},
                                      {107, 113},
                                      {114, 120},
                                      {121, 127}}};

namespace {

std::array<range, 16> cran;

constexpr int first_field = 38;

void report(const char* what, std::string_view line) {
    std::fputs(what, stderr);
    std::fwrite(line.data(), 1, line.size(), stderr);
    // A last line without its newline would run into the next report.
    if (line.empty() || line.back() != '\n') std::fputc('\n', stderr);
}

struct marks {
    int c[4] = {};
    int d[12] = {};
    int commas = 0;
    int dots = 0;

    void add(const char ch, int i) {
        if (ch == ',') {
            if (commas < 4) c[commas] = i;
            ++commas;
        } else {
            if (dots < 12) d[dots] = i;
            ++dots;
        }
    }
};

// High bit of every byte of x that equals the byte b (exact: no false positives).
inline std::uint64_t bytes_equal(std::uint64_t x, unsigned char b) {
    constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7fULL;
    const std::uint64_t t = x ^ (0x0101010101010101ULL * b);
    return ~(((t & low7) + low7) | t | low7);
}

// Every comma and dot from index `from` on, eight bytes at a time: this scan is most of
// the cost of the variable-width readers.
marks scan(std::string_view line, std::size_t from) {
    marks m;
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= line.size(); i += 8) {
            std::uint64_t x;
            std::memcpy(&x, line.data() + i, 8);
            for (std::uint64_t hits = bytes_equal(x, ',') | bytes_equal(x, '.'); hits; hits &= hits - 1) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(hits) / 8);
                m.add(line[at], static_cast<int>(at));
            }
        }
    }
    for (; i < line.size(); ++i)
        if (line[i] == ',' || line[i] == '.') m.add(line[i], static_cast<int>(i));
    return m;
}

}  // namespace

namespace dssp {

bool locate_fields(std::string_view line, std::array<range, 16>& fields) {
    if (line.size() == 129) {
        fields = rcol;
        return true;
    }
    const marks m = scan(line, first_field);
    if (m.commas != 4 || m.dots != 12) return false;
    const int* c = m.c;
    const int* d = m.d;
    fields = {{{first_field, c[0] - 1},
               {c[0] + 1, d[0] + 1},
               {d[0] + 2, c[1] - 1},
               {c[1] + 1, d[1] + 1},
               {d[1] + 2, c[2] - 1},
               {c[2] + 1, d[2] + 1},
               {d[2] + 2, c[3] - 1},
               {c[3] + 1, d[3] + 1},
               {d[3] + 2, d[4] + 3},
               {d[4] + 4, d[5] + 1},
               {d[5] + 2, d[6] + 1},
               {d[6] + 2, d[7] + 1},
               {d[7] + 2, d[8] + 1},
               {d[8] + 2, d[9] + 1},
               {d[9] + 2, d[10] + 1},
               {d[10] + 2, d[11] + 1}}};
    return true;
}

}  // namespace dssp

const std::array<range, 16>& i_fields(std::string_view line) {
    if (line.size() == 129) return rcol;
    if (dssp::locate_fields(line, cran)) return cran;
    const marks m = scan(line, first_field);
    if (m.commas != 4) report("ERROR: incorrect number of commas in DSSP file\n", line);
    if (m.dots != 12) report("ERROR: incorrect number of dots in DSSP file\n", line);
    // Fields that cannot be located are not guessed at: every field of this line lies
    // past its end and reads as blanks.
    const int size = static_cast<int>(line.size());
    cran.fill(range{size, size - 1});
    return cran;
}

}  // namespace voral
