#pragma once
// A stdio stream that writes into memory: the library's routines report on a FILE*,
// and the modern readers and the batch engine want their words in a message or a row's
// reason, not on a terminal.

#include <cstdio>
#include <string>

namespace voral {

class mem_stream {
public:
    mem_stream();
    ~mem_stream();
    mem_stream(const mem_stream&) = delete;
    mem_stream& operator=(const mem_stream&) = delete;

    std::FILE* get() const { return file_; }
    // Everything written so far.
    std::string str();
    // Forgets it: a stream reused for the next report (opening a stdio stream takes the
    // process-wide lock of the stream list, which many threads then queue for).
    void clear() { text_.clear(); }

private:
    std::string text_;
    std::FILE* file_ = nullptr;
};

// Messages as one line: each line of text, trimmed of its blanks, joined with "; ";
// empty lines dropped.
std::string one_line(const std::string& text);

}  // namespace voral
