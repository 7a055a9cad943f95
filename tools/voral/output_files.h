#pragma once
// The files `voral screen` writes its rows and its report to. A regular file, or a new
// one, is written under a temporary name beside it (.NAME.XXXXXX) and renamed over it
// once whole, so that a run that fails or is stopped by a signal leaves the file as it
// was, or none. Anything else (a pipe, a terminal, /dev/null, and the names of open
// descriptors such as /dev/stdout and /dev/fd/N) is written in place as rows come.
// Before anything is written, an output that is one of the run's inputs, or another
// output, is refused.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "voral/input_kinds.h"

namespace voral::cli {

// An output that cannot be readied or put in place: its name and the system's reason.
struct output_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An output of the run, as the messages name it ("-o t.tsv", "standard output"), and its
// path; an empty path is standard output itself.
struct named_output {
    std::string label;
    std::string path;
};

// Why outputs cannot be written without harm to an input or to each other, or "": an
// output that is the same file (device and inode) as a domain file, a list, a table or
// standard input ("-"), or two outputs that are one file. The files a list names are
// compared as well, when an output would replace an existing file and the list is not
// standard input (which can be read only once). A character device (a terminal,
// /dev/null) is no clash. Throws read_error when a list cannot be read.
std::string output_clash(const std::vector<named_output>& outputs, const std::vector<input_source>& sources,
                         const screen_options& options);

class output_file {
public:
    // Readies path for writing: a temporary file beside it, or path itself when it is
    // not a regular file. Throws output_error ("path: reason") when it cannot be.
    explicit output_file(std::string path);
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    // Not committed: the temporary file goes, and the file under path stays as it was.
    ~output_file();

    // Where a writer that opens files by name (the report) writes.
    const std::string& write_path() const { return write_path_; }
    // The stream to write, opened at the first call; commit closes it.
    std::FILE* stream();
    // Closes the stream and puts the file in place under its name. Throws output_error
    // when it was not written whole or cannot be renamed.
    void commit();

private:
    std::string path_;
    std::string target_;      // the file replaced: path_, or the file its symbolic link names
    std::string write_path_;  // the temporary file, or path_ when written in place
    int fd_ = -1;             // the temporary file, until stream() takes it
    std::FILE* stream_ = nullptr;
    int slot_ = -1;          // its place among the files a signal removes
    bool truncate_ = false;  // a regular file written in place: its folder takes no new file
    bool committed_ = false;
};

}  // namespace voral::cli
