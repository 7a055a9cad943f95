#pragma once
// Helpers for tests: run code in a child process and capture what it writes and how
// it ends, write scratch files, read fixtures.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "voral/verdict.h"

namespace voral {

// A verdict as its name in a test's failure message.
inline void PrintTo(verdict v, std::ostream* os) { *os << verdict_name(v); }

}  // namespace voral

namespace voral::test {

// What a run wrote and how it ended: status is the exit status (0..255) or, when a
// signal ended it, 1000 + the signal number.
struct Run {
    std::string out;
    std::string err;
    int status = 0;
};

// Runs fn in a forked child with standard output and error captured. A child that
// returns from fn exits with status 0 after flushing its streams; an exception that
// leaves fn is written to standard error and aborts the child (status 1000 + SIGABRT).
Run run_captured(const std::function<void()>& fn);

// What fn wrote to standard output and standard error, run in this process, and the
// fatal_error it threw: its message and status (threw stays false when fn returned).
struct Fatal {
    std::string out;
    std::string err;
    std::string what;
    int status = 0;
    bool threw = false;
};
Fatal catch_fatal(const std::function<void()>& fn);

// A fresh directory under the system's temporary folder, removed with its contents.
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Writes content to path/name (creating folders) and returns the full path.
    std::string write(const std::string& name, const std::string& content) const;
    std::string file(const std::string& name) const { return (path / name).string(); }
};

std::string read_file(const std::string& path);

// Path of a fixture in tests/data.
std::string data_path(const std::string& name);

// One gzip member holding text, made by zlib's deflate at the given level (0 stores the
// text as it is, so the member's size is known). The readers are tested on gzip(1)'s own
// output through the fixtures.
std::string gzip(const std::string& text, int level = 6);

// A FILE* that writes to memory; str() returns what was written so far.
class MemStream {
public:
    MemStream();
    ~MemStream();
    MemStream(const MemStream&) = delete;
    MemStream& operator=(const MemStream&) = delete;
    std::FILE* get() const { return f_; }
    operator std::FILE*() const { return f_; }
    std::string str();

private:
    std::FILE* f_ = nullptr;
    char* buf_ = nullptr;
    std::size_t len_ = 0;
};

// A read stream over the given text (a real temporary file, so rewind and
// byte-by-byte reads behave as on disk).
std::FILE* text_stream(const std::string& text);

// A FILE* closed when it goes out of scope.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// text_stream, owned.
File text_file(const std::string& text);

// What fn writes to standard output, captured in this process (fn may assert).
std::string stdout_of(const std::function<void()>& fn);

}  // namespace voral::test
