// Reading the per-position data rows of a FENRO alignment file.
#include <cstdlib>
#include <cstring>

#include "voral/align_data.h"
#include "voral/detail/text_input.h"

namespace voral {

namespace {

// A byte of value 255 ends the byte-wise scans, as the end of the file does.
int next_byte(std::FILE* fp) {
    const int c = std::getc(fp);
    return c == 255 ? EOF : c;
}

int premature_end() {
    std::printf("error: premature end of file\n");
    return -1;
}

// Reads one number per row from column `from` of a block line into values[line].
// A row whose number is missing (or is not a number) gets -1, as a line without
// numbers does.
void read_numbers(const std::string& text, std::size_t from, std::vector<align_data>& data,
                  std::size_t line) {
    const char* p = text.c_str() + from;
    for (auto& d : data) {
        while (*p == ' ') ++p;
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        d.values[line] = end == p ? -1.0f : v;
        while (*p && *p != ' ') ++p;
    }
}

}  // namespace

int QAV_getfenrodat(std::vector<align_data>& data, std::FILE* fp, int& nrows, int& nseq,
                    int& nlines) {
    nrows = 0;
    nseq = 0;
    data.clear();
    for (int c; (c = next_byte(fp)) != EOF;) {
        if (c == '>') ++nseq;
        if (c != '#') continue;
        const auto rest = detail::read_line(fp);
        if (!rest) return premature_end();
        data.push_back({(*rest)[0], rest->substr(1), {}});
        ++nrows;
    }

    std::rewind(fp);
    std::size_t x = 0;
    for (int c;;) {
        c = next_byte(fp);
        if (c == EOF) return premature_end();
        if (c == '*') break;
        x = c == '\n' ? 0 : x + 1;
    }
    for (int c;;) {
        c = next_byte(fp);
        if (c == EOF) return premature_end();
        if (c == '\n') break;
    }

    // Header remainders and block lines are read whole, however long: a long line is
    // one block line, never two.
    nlines = 0;
    for (auto& d : data) d.values.assign(1, 0.0f);
    const std::size_t n = static_cast<std::size_t>(nseq);
    for (;;) {
        const auto line = detail::read_line(fp);
        if (!line) return premature_end();
        if (x < line->size() && (*line)[x] == '*') return 0;
        const auto at = static_cast<std::size_t>(nlines);
        if (line->size() > x + n + 1) {
            read_numbers(*line, x + n, data, at);
        } else {
            for (auto& d : data) d.values[at] = -1.0f;
        }
        ++nlines;
        for (auto& d : data) d.values.resize(at + 2, 0.0f);
    }
}

}  // namespace voral
