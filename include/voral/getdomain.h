#pragma once
// The reader of domain description files.
//
// One domain per line: "FILE ID ... {DESCRIPTORS}". Lines starting with '%' or '#'
// and lines of white space only are skipped. The descriptors, case-blind, are
// "ALL", "CHAIN c" and residue ranges "c n i to c n i" ('_' for a blank chain or
// insertion code), each optionally preceded by "REVERSE". A line without "}" is
// followed by a transformation block: twelve numbers, three rows of R[i][0..2] V[i].

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "voral/qav_domain.h"

namespace voral {

// Reads domains from in into domains[0], domains[1], ... (the vector grows when it
// is shorter) until the input ends or max domains are read. Returns 0, or -1 after
// reporting on msg. count is written on success and on a duplicate identifier;
// transformed becomes 1 when a domain carried a transformation block. Structure
// files that cannot be opened are looked up through base + "/pdb.directories"
// (selector 0) or base + "/dssp.directories" (any other selector).
int QAV_getdomain(std::FILE* in, std::vector<domain_loc>& domains, int& count, int max,
                  int& transformed, std::string_view base, int selector, std::FILE* msg);

// Reads the next domain into dom: 0 when one was read, 1 when the input ended first,
// -1 on an error reported on msg. line counts the lines read from in so far (start it
// at 0 at the top of the file); it names the line in messages and is advanced past
// every line this call reads.
int QAV_define(domain_loc& dom, int& transformed, std::string_view base, int selector,
               std::FILE* in, std::FILE* msg, int& line);

// The token stepper of the descriptor text (the same as skiptononspace).
const char* QAV_skiptononspace(const char* pos, std::FILE* msg);

// The steps QAV_define is made of, for the other readers of domain descriptions to
// combine with their own line sources, file checks and descriptor rules.
namespace domain_steps {

// The longest line a domain description file may hold, without its newline.
inline constexpr std::size_t max_line_length = 1999;

// Reads the next line that is neither a comment nor blank into text (without its
// newline). 0 when one was read, 1 when the input ended before a newline, -1 (with
// the line-length message) for a line beyond max_line_length characters, and -1 with
// a message naming the line for a line holding a NUL byte. A byte of value 255 is
// an ordinary byte, as in every reader of domain descriptions.
int read_domain_line(std::FILE* in, std::string& text, int& line, std::FILE* msg);

// The parts of one domain line.
struct domain_line {
    std::string filename;     // the first word
    std::string filename2;    // the second file name, in the two-file dialect only
    std::string id;           // the first word after the first blank
    std::string descriptors;  // after the first "{", up to the next "}" or the end
    bool closed = false;      // the line holds a "}" somewhere
};

// Splits a domain line; -1 with a message naming line_no when it lacks a blank or "{".
int split_domain_line(std::string_view text, int line_no, domain_line& out, std::FILE* msg);

// Splits a line of the two-file dialect: the first word, the first word after the
// first blank (filename2) and the first word after the next blank (the identifier).
// -1 with a message naming line_no when it lacks a blank, a "{" or that third word.
int split_two_file_line(std::string_view text, int line_no, domain_line& out, std::FILE* msg);

// Keeps dom.filename when it can be opened; else, when it is relative and folder is
// not empty, takes folder/filename if that opens; else replaces it with the path found
// through dirfile for the identifier's code; -1 with the not-found report otherwise.
// With opened, a name found there is not tried again, and a name that opens (as it
// stands or in folder) is added with the path it opened under; the directories lookup
// depends on the identifier and is not remembered.
int locate_structure_file(domain_loc& dom, std::string_view dirfile, std::FILE* msg,
                          std::string_view folder = {},
                          std::unordered_map<std::string, std::string>* opened = nullptr);

// Parses descriptor text (already in the case wanted) into dom's segment arrays.
// -1 on a missing token or a number that is not one, after "error in domain
// descriptors\n". Without reverse_marks "REVERSE" is no keyword and dom gets no
// reverse and no length array. With stop_at_brace the list also ends where a
// descriptor would start on a "}" (for text that runs on past the closing brace).
int parse_descriptors(domain_loc& dom, const std::string& text, std::FILE* msg,
                      bool reverse_marks = true, bool stop_at_brace = false);

// Reads the twelve numbers of a transformation block into dom.R and dom.V, then
// discards the rest of the line of the last one read (or of the first thing that is
// not a number), however long, without holding it. -1 with "error: transformation
// missing in domain file\n" when the input ends before a number.
int read_transformation(std::FILE* in, domain_loc& dom, int& line, std::FILE* msg);

// What sets one dialect of domain descriptions apart from another; the defaults are
// the main reader's.
struct dialect {
    enum class files {
        locate,      // keep a file that opens, else look it up through dirfile
        none,        // take the file name as written
        must_exist,  // each named file must open ("error: file %s not found\n" on stdout)
    };
    bool two_files = false;  // a second file name stands before the identifier
    files check = files::locate;
    std::string dirfile;                // the directories file of files::locate
    std::string folder;                 // files::locate tries relative names here too
    // files::locate: names that opened (as written, and the path they opened under),
    // kept by the caller across the domains of one read; null: every name is tried.
    std::unordered_map<std::string, std::string>* opened = nullptr;
    bool fold_case = true;              // descriptor letters a-z read as upper case
    bool reverse_marks = true;          // as for parse_descriptors
    // The descriptors are parsed where they stand on the line rather than cut at the
    // "}": the token stepper then reaches past a "}" that follows a token directly.
    bool in_place = false;
    bool transformation_block = true;   // a line without "}" is followed by one
    bool quiet_without_brace = false;   // a line without "{" fails without a message
};

// define_domain's result for a line without "}" in a dialect without transformation
// blocks, left to the caller to report.
inline constexpr int unclosed = 2;

// Reads the next domain of in into dom as dialect how reads it, with QAV_define's
// results (0, 1, -1) and unclosed.
int define_domain(domain_loc& dom, int& transformed, std::FILE* in, std::FILE* msg, int& line,
                  const dialect& how);

// What a list reader writes when a domain fails (after the per-domain messages) and
// when a domain is read beyond the maximum; null for nothing.
struct list_messages {
    const char* failed;
    const char* exceeded;
};
inline constexpr list_messages file_list_messages{"error in domain specification file\n",
                                                  "error have exceeded maximum domain limit\n"};

// QAV_getdomain's loop and identifier check over any per-domain reader: define reads
// the next domain into its record and sets its transformation flag.
int read_domain_list(std::vector<domain_loc>& domains, int& count, int max, int& transformed,
                     std::FILE* msg, const std::function<int(domain_loc&, int&)>& define,
                     const list_messages& say);

// The identifier check of read_domain_list over domains[0, n): true after the two
// lines that name the first pair of domains sharing an identifier.
bool report_duplicate(const std::vector<domain_loc>& domains, int n, std::FILE* msg);

}  // namespace domain_steps

}  // namespace voral
