#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "voral/detail/text_input.h"
#include "voral/getfile.h"
#include "voral/text_util.h"

namespace voral {

namespace {

constexpr std::string_view white = " \t\n\v\f\r";

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = line.find_first_not_of(white);
    while (i != std::string_view::npos) {
        std::size_t e = line.find_first_of(white, i);
        out.push_back(line.substr(i, e == std::string_view::npos ? e : e - i));
        i = line.find_first_not_of(white, e);
    }
    return out;
}

std::string candidate(std::string_view dir, std::string_view prefix, std::string_view code,
                      std::string_view suffix) {
    std::string path(dir);
    path += '/';
    if (prefix.front() != '_') path += prefix;
    path += code;
    if (suffix.front() != '_') path += suffix;
    return path;
}

}  // namespace

int testfile(std::string_view path) {
    std::string p(path);
    if (p.find('\0') != std::string::npos) return 0;  // no file has such a name
    // Only a regular file that can be opened for reading counts: a directory opens too,
    // and taken for a structure file it would shadow the real one on a later line. Asked
    // of the path rather than by opening it: an open and a close each take the lock of
    // the process's descriptor table, on which the batch engine's workers queued.
    struct stat st;
    if (stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return faccessat(AT_FDCWD, p.c_str(), R_OK, AT_EACCESS) == 0 ? 1 : 0;
}

int file_exists(std::string_view path) { return testfile(path); }

std::string unreadable_reason(std::string_view path) {
    std::string p(path);
    if (p.find('\0') != std::string::npos) return {};
    struct stat st;
    if (stat(p.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::string() : std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    const int fd = open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    close(fd);
    return {};  // it reads now: nothing to say
}

namespace detail {

std::string lookup_structure_file(std::string_view code, std::string_view dirfile, int n,
                                  std::FILE* err, bool report_not_found, std::string* refused,
                                  tried_paths* tried) {
    // A code shorter than n takes part as it is: only characters the caller has
    // count, so an identifier of fewer than four characters is looked up whole.
    std::string_view given = code.substr(0, static_cast<std::size_t>(std::max(n, 0)));
    std::string upper(given);
    std::transform(upper.begin(), upper.end(), upper.begin(), ltou);

    std::string dir_path(dirfile);
    std::FILE* dirs = dir_path.find('\0') == std::string::npos ? std::fopen(dir_path.c_str(), "r")
                                                                 : nullptr;
    if (!dirs) {
        std::fputs("error: no directories file found\n", err);
        return {};
    }
    std::string found;
    std::string line;
    if (refused) refused->clear();
    // A candidate that exists but cannot be read is passed over, as a missing one is.
    const auto take = [&](std::string path) {
        if (tried) {
            if (tried->first.size() < tried_paths::named) tried->first.push_back(path);
            ++tried->count;
        }
        if (testfile(path)) {
            found = std::move(path);
            return true;
        }
        if (refused && refused->empty())
            if (std::string why = unreadable_reason(path); !why.empty()) *refused = path + ": " + why;
        return false;
    };
    while (found.empty() && detail::next_line(dirs, line)) {
        auto w = words(line);
        if (w.size() < 3) continue;  // blank or incomplete lines name no directory
        if (!take(candidate(w[0], w[1], given, w[2])) && upper != given)
            take(candidate(w[0], w[1], upper, w[2]));
    }
    std::fclose(dirs);
    if (refused && !found.empty()) refused->clear();
    if (found.empty() && report_not_found) {
        std::string shown(given);
        std::fprintf(err,
                     "error: no file found for %s \n -- have you supplied the right "
                     "directories/prefix/suffix?\n",
                     shown.c_str());
    }
    return found;
}

}  // namespace detail

std::string getfile(std::string_view code, std::string_view dirfile, int n, std::FILE* err) {
    return detail::lookup_structure_file(code, dirfile, n, err, true);
}

}  // namespace voral
