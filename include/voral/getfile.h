#pragma once
// Finding structure files through directories files, and small file helpers.
//
// A directories file lists, one line each, a directory and how file names in it are
// formed from a protein code: "DIRECTORY PREFIX SUFFIX", words separated by white
// space. A prefix or suffix word that begins with '_' means none. The candidate for a
// line is DIRECTORY/PREFIX CODE SUFFIX (no blanks); lines are tried in file order, each
// first with the code as given and then in upper case.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace voral {

// The path of the first existing candidate for the first n characters of code, or
// the empty string. A missing directories file is reported on err
// ("error: no directories file found\n"); finding nothing is silent.
std::string QAV_getfile(std::string_view code, std::string_view dirfile, int n, std::FILE* err);

// As QAV_getfile, and finding nothing is reported on err as well.
std::string getfile(std::string_view code, std::string_view dirfile, int n, std::FILE* err);

// 1 when path is a regular file that can be opened for reading (it is closed again at
// once), else 0: a directory, a device or a pipe is not a structure file.
int QAV_testfile(std::string_view path);

// Why path, which testfile refuses, cannot be read: the system's reason ("Permission
// denied", "Is a directory", "Too many levels of symbolic links"), "not a regular file"
// for a device or a pipe, or the empty string when no file has that name (a missing
// file, a dangling link, a folder on the way that is a file).
std::string unreadable_reason(std::string_view path);
int testfile(std::string_view path);
int file_exists(std::string_view path);

// Opens a new file for writing; an existing file is reported on standard output and
// left untouched (nullptr). Unless quiet, says "creating file ..." first.
std::FILE* newfile(std::string_view path, int quiet);

// Opens an existing file for reading; a missing one is reported on standard output
// (nullptr). Unless quiet, says "opening file ..." first.
std::FILE* oldfile(std::string_view path, int quiet);

namespace detail {
// The candidates a search tried, in order: the first few by name, and how many in all.
struct tried_paths {
    static constexpr std::size_t named = 4;
    std::vector<std::string> first;
    std::size_t count = 0;
};

// The search both lookups share; report_not_found tells them apart. When nothing is
// found and refused is given, it is set to the first candidate that exists but cannot
// be read, as "<path>: <reason>" (empty when there is none); tried, when given, gets
// the candidates.
std::string lookup_structure_file(std::string_view code, std::string_view dirfile, int n,
                                  std::FILE* err, bool report_not_found,
                                  std::string* refused = nullptr, tried_paths* tried = nullptr);
}  // namespace detail

}  // namespace voral
