#pragma once
// The file a report's page is written to, and the page's pieces between the places its
// writer fills (@CSS@, @ROWS@, ...).

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace voral::pictures {

// A file opened for writing at once (write_error when it cannot be), written in large
// pieces from a buffer the writer fills, and removed when it is not finished (a regular
// file only: a pipe or /dev/stdout is not ours to remove).
class page_file {
public:
    explicit page_file(std::string path);
    page_file(const page_file&) = delete;
    page_file& operator=(const page_file&) = delete;
    ~page_file();

    // The page not yet written: the writer appends to it.
    std::string& buffer() { return buffer_; }
    // Writes the buffer when it has grown large, so that a large page is not held whole.
    void write_if_large();
    // Appends text to the page, written with the buffer at once when they make a large
    // piece (a run of rows need not be copied).
    void append(std::string_view text);
    // Writes the rest and closes the file; throws write_error when the file could not be
    // written whole.
    void finish();
    bool finished() const { return !out_; }

private:
    std::string path_;
    std::FILE* out_ = nullptr;
    bool remove_unfinished_ = false;
    std::string buffer_;
};

// The page between slot k - 1 and slot k (k = 0: from the start; k = slots.size(): to
// the end).
std::string_view page_piece(std::string_view page, std::span<const std::string_view> slots, std::size_t k);

// Throws logic_error naming the first slot the page lacks.
void check_page_slots(std::string_view page, std::span<const std::string_view> slots);

}  // namespace voral::pictures
