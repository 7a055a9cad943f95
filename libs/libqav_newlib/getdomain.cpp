#include "voral/getdomain.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "voral/getfile.h"
#include "voral/text_util.h"

namespace voral {

namespace {

using domain_steps::max_line_length;
constexpr std::string_view white = " \t\n\v\f\r";

// The stream is read by one reader at a time, so no lock is taken for each byte. A
// byte of value 255 is an ordinary byte: only the end of the input ends it.
int next_byte(std::FILE* in) { return getc_unlocked(in); }

bool skipped_line(std::string_view text) {
    if (!text.empty() && (text[0] == '%' || text[0] == '#')) return true;
    return text.find_first_not_of(white) == std::string_view::npos;
}

std::string first_word(std::string_view text) {
    std::size_t b = text.find_first_not_of(white);
    if (b == std::string_view::npos) return {};
    std::size_t e = text.find_first_of(white, b);
    return std::string(text.substr(b, e == std::string_view::npos ? e : e - b));
}

bool starts_with(const char* p, const char* word) {
    return std::strncmp(p, word, std::strlen(word)) == 0;
}

unsigned char blank_for_underscore(char c) {
    return c == '_' ? ' ' : static_cast<unsigned char>(c);
}

// Reads a residue number as "%d" would. A token that is not a number, or one
// beyond the range of int, is an error of the descriptors: a silently unset number
// would name a residue nobody wrote.
bool read_number(const char* p, int& n, std::FILE* msg) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
        std::fputs("error in domain descriptors\n", msg);
        return false;
    }
    n = static_cast<int>(v);
    return true;
}

bool is_white(int c) { return c != EOF && white.find(static_cast<char>(c)) != std::string_view::npos; }

// The most non-blank characters a number of a transformation block is read from at
// once. No number is that long: one that fills them all is taken as it stands there and
// the reading goes on after it, which keeps the memory a block takes bounded whatever
// its lines hold.
constexpr std::size_t longest_number = 4096;

// The numbers of a transformation block, read from the stream as strtof reads them
// from text: blanks and newlines before a number are skipped, and a number may end
// where the next begins ("1-2" is two numbers). Only the run of non-blank characters
// at hand is held, never a whole line.
class number_scan {
public:
    number_scan(std::FILE* in, int& line) : in_(in), line_(line) {}

    // The next number: 1 when read, 0 when something else stands first, -1 when the
    // input ends before anything but blanks.
    int next(float& value) {
        if (run_.empty()) {
            int c;
            while (is_white(c = next_byte(in_)))
                if (c == '\n') ++line_;
            if (c == EOF) return -1;
            run_.push_back(static_cast<char>(c));
            after_ = 0;
        }
        fill();
        char* end = nullptr;
        value = std::strtof(run_.c_str(), &end);
        const auto used = static_cast<std::size_t>(end - run_.c_str());
        if (used == 0) return 0;
        run_.erase(0, used);
        return 1;
    }

    // Drops the rest of the current line, its newline included.
    void end_line() {
        if (after_ != '\n' && after_ != EOF) {
            int c;
            while ((c = next_byte(in_)) != '\n' && c != EOF) {
            }
            if (c == '\n') ++line_;
        }
        run_.clear();
    }

private:
    // Extends the run up to the blank or end that follows it, or to its bound.
    void fill() {
        while (after_ == 0 && run_.size() < longest_number) {
            const int c = next_byte(in_);
            if (c == EOF || is_white(c)) {
                if (c == '\n') ++line_;
                after_ = c;
                return;
            }
            run_.push_back(static_cast<char>(c));
        }
    }

    std::FILE* in_;
    int& line_;
    std::string run_;  // characters read and not yet taken as numbers
    int after_ = 0;    // what ended the run (a blank or EOF); 0 while it goes on
};

}  // namespace

const char* QAV_skiptononspace(const char* pos, std::FILE* msg) { return skiptononspace(pos, msg); }

namespace domain_steps {

int read_domain_line(std::FILE* in, std::string& text, int& line, std::FILE* msg) {
    for (;;) {
        text.clear();
        int c;
        while ((c = next_byte(in)) != '\n') {
            if (c == EOF) return 1;  // an unfinished last line is not a domain line
            if (text.size() == max_line_length) {
                std::fputs("error: line length in domain file exceeds memory limit\n", msg);
                return -1;
            }
            text.push_back(static_cast<char>(c));
        }
        ++line;
        if (skipped_line(text)) continue;
        // Every reader after this one takes the line as a C string: a NUL would cut it
        // there and silently drop the segments after it.
        if (text.find('\0') != std::string::npos) {
            std::fprintf(msg, "error: line %d of domain file holds a NUL byte\n", line);
            return -1;
        }
        return 0;
    }
}

int split_domain_line(std::string_view text, int line_no, domain_line& out, std::FILE* msg) {
    std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        std::fprintf(msg,
                     "error: line %d of domain file has no blank between file name and "
                     "identifier\n",
                     line_no);
        return -1;
    }
    std::size_t open = text.find('{');
    if (open == std::string_view::npos) {
        std::fprintf(msg, "error: line %d of domain file has no \"{\" before its descriptors\n",
                     line_no);
        return -1;
    }
    out.filename = first_word(text);
    out.id = first_word(text.substr(blank + 1));
    std::size_t close = text.find('}', open + 1);
    out.descriptors = std::string(
        text.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
    out.closed = text.find('}') != std::string_view::npos;
    return 0;
}

int split_two_file_line(std::string_view text, int line_no, domain_line& out, std::FILE* msg) {
    if (split_domain_line(text, line_no, out, msg) != 0) return -1;
    std::size_t blank = text.find(' ');
    out.filename2 = std::move(out.id);
    // The identifier is looked for after the blank that follows the first one, so with
    // two blanks after the first file it is the second file name again.
    std::size_t next = text.find(' ', blank + 1);
    out.id = next == std::string_view::npos ? std::string() : first_word(text.substr(next + 1));
    if (out.id.empty()) {
        std::fprintf(msg,
                     "error: line %d of domain file has no identifier after its two file names\n",
                     line_no);
        return -1;
    }
    return 0;
}

namespace {

// The path under which a structure file opens as it is named: as it stands or, when
// relative and a folder is given, in that folder; empty when neither opens.
std::string opens_as_named(const std::string& name, std::string_view folder) {
    if (QAV_testfile(name)) return name;
    // A name written relative to the domain file's own folder, for callers that load
    // the file's text from elsewhere than the working directory.
    if (folder.empty() || name.empty() || name[0] == '/') return {};
    std::string near(folder);
    if (near.back() != '/') near += '/';
    near += name;
    return QAV_testfile(near) ? near : std::string();
}

// Replaces dom.filename with the path found through dirfile for the identifier's
// code; -1 with the not-found report when there is none.
int look_up_structure_file(domain_loc& dom, std::string_view dirfile, std::FILE* msg) {
    std::string found = QAV_getfile(dom.id, dirfile, 4, msg);
    if (found.empty()) {
        std::fprintf(msg, "%% file for %s not found, nor was any corrsponding file\n",
                     dom.id.c_str());
        std::fprintf(msg, "%%   found in $FENRODIR\n");
        return -1;
    }
    dom.filename = std::move(found);
    return 0;
}

}  // namespace

int locate_structure_file(domain_loc& dom, std::string_view dirfile, std::FILE* msg,
                          std::string_view folder, std::unordered_map<std::string, std::string>* opened) {
    if (opened) {
        if (auto known = opened->find(dom.filename); known != opened->end()) {
            dom.filename = known->second;
            return 0;
        }
    }
    std::string named = opens_as_named(dom.filename, folder);
    if (named.empty()) return look_up_structure_file(dom, dirfile, msg);
    if (opened) opened->emplace(dom.filename, named);
    dom.filename = std::move(named);
    return 0;
}

int parse_descriptors(domain_loc& dom, const std::string& text, std::FILE* msg,
                      bool reverse_marks, bool stop_at_brace) {
    dom.type.clear();
    dom.start.clear();
    dom.end.clear();
    dom.reverse.clear();
    dom.length.clear();
    dom.nobj = 0;
    const char* p = text.c_str();
    while (*p != '\0' && !(stop_at_brace && *p == '}')) {
        while (*p == ' ') ++p;
        int reverse = 0;
        if (reverse_marks && starts_with(p, "REVERSE")) {
            reverse = 1;
            // "REVERSE" with nothing after it marks no segment: an error, like any
            // other descriptor whose tokens run out.
            if (!(p = QAV_skiptononspace(p, msg))) return -1;
        }
        int type;
        brookn s, e;
        bool last = false;  // no token follows: the list ends after this descriptor
        if (starts_with(p, "ALL")) {
            type = SEG_ALL;
            s = e = brookn{0, '?', '?'};
            p = QAV_skiptononspace(p, msg);
            last = p == nullptr;
        } else if (starts_with(p, "CHAIN")) {
            type = SEG_CHAIN;
            if (!(p = QAV_skiptononspace(p, msg))) return -1;
            s = e = brookn{0, static_cast<unsigned char>(*p), '?'};
            p = QAV_skiptononspace(p, msg);
            last = p == nullptr;
        } else {
            type = SEG_RANGE;
            s.cid = blank_for_underscore(*p);
            if (!(p = QAV_skiptononspace(p, msg)) || !read_number(p, s.n, msg)) return -1;
            if (!(p = QAV_skiptononspace(p, msg))) return -1;
            s.in = blank_for_underscore(*p);
            if (!(p = QAV_skiptononspace(p, msg)) || !(p = QAV_skiptononspace(p, msg))) return -1;
            e.cid = blank_for_underscore(*p);
            if (!(p = QAV_skiptononspace(p, msg)) || !read_number(p, e.n, msg)) return -1;
            if (!(p = QAV_skiptononspace(p, msg))) return -1;
            e.in = blank_for_underscore(*p);
            p = std::strchr(p, ' ');
            last = p == nullptr;
            if (p) {
                while (*p == ' ') ++p;
            }
        }
        dom.type.push_back(type);
        dom.start.push_back(s);
        dom.end.push_back(e);
        if (reverse_marks) {
            dom.reverse.push_back(reverse);
            dom.length.push_back(0);
        }
        ++dom.nobj;
        if (last) break;
    }
    return 0;
}

int read_transformation(std::FILE* in, domain_loc& dom, int& line, std::FILE* msg) {
    float* slots[12] = {&dom.R[0][0], &dom.R[0][1], &dom.R[0][2], &dom.V[0],
                        &dom.R[1][0], &dom.R[1][1], &dom.R[1][2], &dom.V[1],
                        &dom.R[2][0], &dom.R[2][1], &dom.R[2][2], &dom.V[2]};
    number_scan numbers(in, line);
    for (float* slot : slots) {
        float value = 0;
        const int got = numbers.next(value);
        if (got < 0) {
            std::fputs("error: transformation missing in domain file\n", msg);
            return -1;
        }
        // Something other than a number ends the block: it and the later values keep
        // their defaults, and the rest of its line is dropped with the line, however
        // long that line is.
        if (got == 0) break;
        *slot = value;
    }
    numbers.end_line();
    return 0;
}

namespace {

// Each file named on the line must open; the report goes to standard output whatever
// the message stream.
int check_files_exist(const domain_loc& dom) {
    for (const std::string* name : {&dom.filename, &dom.filename2}) {
        if (!QAV_testfile(*name)) {
            std::printf("error: file %s not found\n", name->c_str());
            return -1;
        }
    }
    return 0;
}

}  // namespace

int define_domain(domain_loc& dom, int& transformed, std::FILE* in, std::FILE* msg, int& line,
                  const dialect& how) {
    transformed = 0;
    std::string text;
    if (int r = read_domain_line(in, text, line, msg); r != 0) return r;
    if (how.quiet_without_brace && text.find('{') == std::string::npos) return -1;
    domain_line parts;
    int split = how.two_files ? split_two_file_line(text, line, parts, msg)
                              : split_domain_line(text, line, parts, msg);
    if (split != 0) return -1;
    dom.filename = std::move(parts.filename);
    if (how.two_files) dom.filename2 = std::move(parts.filename2);
    dom.id = std::move(parts.id);
    switch (how.check) {
        case dialect::files::locate:
            // Within one read a name that opened is not tried again, so a file named by
            // every domain of a large file is opened once rather than once per domain.
            if (locate_structure_file(dom, how.dirfile, msg, how.folder, how.opened) != 0) return -1;
            break;
        case dialect::files::must_exist:
            if (check_files_exist(dom) != 0) return -1;
            break;
        case dialect::files::none:
            break;
    }
    if (how.in_place) parts.descriptors = text.substr(text.find('{') + 1);
    if (how.fold_case)
        std::transform(parts.descriptors.begin(), parts.descriptors.end(),
                       parts.descriptors.begin(), QAV_ltou);
    dom.R = dom.r = identity3;
    dom.V = dom.v = vec3{};
    if (parse_descriptors(dom, parts.descriptors, msg, how.reverse_marks, how.in_place) != 0)
        return -1;
    if (!parts.closed) {
        if (!how.transformation_block) return unclosed;
        transformed = 1;
        if (read_transformation(in, dom, line, msg) != 0) return -1;
    }
    return 0;
}

int read_domain_list(std::vector<domain_loc>& domains, int& count, int max, int& transformed,
                     std::FILE* msg, const std::function<int(domain_loc&, int&)>& define,
                     const list_messages& say) {
    transformed = 0;
    int n = 0;
    for (;;) {
        domain_loc dom;
        int block = 0;
        int r = define(dom, block);
        if (block == 1) transformed = 1;
        if (r == -1) {
            if (say.failed) std::fputs(say.failed, msg);
            return -1;
        }
        if (r == 0) {
            if (n >= max) {
                if (say.exceeded) std::fputs(say.exceeded, msg);
                return -1;
            }
            if (domains.size() <= static_cast<std::size_t>(n)) domains.resize(n + 1);
            domains[n++] = std::move(dom);
        }
        if (r != 0 || n == max) break;
    }
    count = n;
    return report_duplicate(domains, n, msg) ? -1 : 0;
}

bool report_duplicate(const std::vector<domain_loc>& domains, int n, std::FILE* msg) {
    // The pair the pairwise check would report first: the earliest domain that has a
    // later copy, with its first copy. Each identifier keeps the index where it first
    // occurred, so one pass finds it.
    std::unordered_map<std::string_view, int> first;
    first.reserve(static_cast<std::size_t>(n));
    int dup_j = -1;
    int dup_k = -1;
    for (int k = 0; k < n; ++k) {
        auto [it, fresh] = first.emplace(domains[k].id, k);
        if (!fresh && (dup_j < 0 || it->second < dup_j)) {
            dup_j = it->second;
            dup_k = k;
        }
    }
    if (dup_j < 0) return false;
    std::fputs("error: domain identifiers must not be the same\n", msg);
    std::fprintf(msg, "       found two copies of %s, domains %d & %d\n",
                 domains[dup_j].id.c_str(), dup_j + 1, dup_k + 1);
    return true;
}

}  // namespace domain_steps

int QAV_define(domain_loc& dom, int& transformed, std::string_view base, int selector,
               std::FILE* in, std::FILE* msg, int& line) {
    domain_steps::dialect how;
    how.dirfile = std::string(base) + (selector == 0 ? "/pdb.directories" : "/dssp.directories");
    return domain_steps::define_domain(dom, transformed, in, msg, line, how);
}

int QAV_getdomain(std::FILE* in, std::vector<domain_loc>& domains, int& count, int max,
                  int& transformed, std::string_view base, int selector, std::FILE* msg) {
    int line = 0;
    return domain_steps::read_domain_list(
        domains, count, max, transformed, msg,
        [&](domain_loc& dom, int& t) { return QAV_define(dom, t, base, selector, in, msg, line); },
        domain_steps::file_list_messages);
}

}  // namespace voral
