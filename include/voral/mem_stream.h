#pragma once
// A stdio stream that writes into memory: the library's routines report on a FILE*,
// and the modern readers and the batch engine want their words in a message or a row's
// reason, not on a terminal.

#include <cstdio>
#include <memory>
#include <string>

namespace voral {

// The thread's one stream while no other mem_stream of the thread holds it, else a
// stream of its own; it starts empty either way.
class mem_stream {
public:
    mem_stream();
    ~mem_stream();
    mem_stream(const mem_stream&) = delete;
    mem_stream& operator=(const mem_stream&) = delete;

    std::FILE* get() const { return file_; }
    // Everything written so far.
    std::string str();
    // Forgets it, for the next report.
    void clear() { text_->clear(); }

private:
    std::unique_ptr<std::string> own_;  // the text of a stream of its own
    std::string* text_ = nullptr;
    std::FILE* file_ = nullptr;
};

// Messages as one line: each line of text, trimmed of its blanks, joined with "; ";
// empty lines dropped.
std::string one_line(const std::string& text);

}  // namespace voral
