// The reader of annealing schedule files.

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "voral/detail/text_input.h"
#include "voral/qav_random.h"

namespace voral {

namespace {

// The white-space separated words of a line, with the line they stand on.
struct word {
    std::string text;
    int line;
};

bool parse_float(const std::string& s, float& out) {
    errno = 0;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() && !(errno == ERANGE && std::isinf(out));
}

bool parse_int(const std::string& s, int& out) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Splits a line into words; a word is a run of characters that are not white space
// (a NUL byte is part of a word, so such a word never parses).
void split(const std::string& line, int number, std::vector<word>& words) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) i++;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) i++;
        if (i > start) words.push_back({line.substr(start, i - start), number});
    }
}

}  // namespace

// A value and its count may stand on different lines, as white space includes line
// ends. Reading stops at the first word that does not fit its place (or a value left
// without a count at the end), naming the line where that entry begins.
std::vector<sched_entry> read_sa_sched(std::FILE* fp, std::string_view name) {
    std::vector<sched_entry> entries;
    std::vector<word> pending;  // words not yet made into an entry
    std::string line;
    int number = 0;
    auto bad = [&](int at) {
        std::printf("error: bad schedule entry in %.*s at line %d\n", static_cast<int>(name.size()),
                    name.data(), at);
    };
    while (detail::next_line(fp, line)) {
        number++;
        split(line, number, pending);
        std::size_t used = 0;
        for (; used + 2 <= pending.size(); used += 2) {
            sched_entry e;
            if (!parse_float(pending[used].text, e.value) ||
                !parse_int(pending[used + 1].text, e.count)) {
                bad(pending[used].line);
                return entries;
            }
            entries.push_back(e);
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
    }
    if (!pending.empty()) bad(pending[0].line);
    return entries;
}

std::optional<std::vector<sched_entry>> read_sa_sched(std::string_view fname) {
    std::string path(fname);
    auto unable = [&] {
        std::printf("error: unable to open %s\n", path.c_str());
        return std::nullopt;
    };
    std::FILE* fp = std::fopen(path.c_str(), "r");
    if (fp == nullptr) return unable();
    std::vector<sched_entry> entries = read_sa_sched(fp, fname);
    // A name that opens but cannot be read (a directory, say) is no schedule: an empty
    // one in its place would go unnoticed.
    bool failed = std::ferror(fp) != 0;
    std::fclose(fp);
    if (failed) return unable();
    return entries;
}

}  // namespace voral
