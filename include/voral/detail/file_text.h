#pragma once
// Whole files read into storage that a thread keeps for the next file it reads
// (libs/libkx_util/input.cpp), for the readers that take a structure file whole.
//
// A structure file is read whole and cut into tables as large as itself, one file after
// another on each worker. Given fresh each time, that storage comes from glibc as fresh
// pages (a buffer of a megabyte is past its mmap threshold, or is trimmed off the heap
// when freed): the page faults of the text and the cuts of an mmCIF file cost up to a
// quarter of the time of reading its numbering, and more for gzip, whose buffer grows as
// it is inflated. Kept on the thread instead, the same pages serve every file. What a
// thread keeps is bounded: a buffer that grew past its bound for one large file is
// released once that file is read.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "voral/input.h"

namespace voral::detail {

// The most a thread keeps between files: of a file's text, and of each kind of table cut
// from it (kept_vector below), 64 MB in all for the readers of structures.
inline constexpr std::size_t kept_text_bytes = std::size_t{32} << 20;
inline constexpr std::size_t kept_table_bytes = std::size_t{16} << 20;

// The content of in, read as read_input reads it (inflated, within in's limits, with
// its errors), into the buffer this thread kept from its last file_text, which it gets
// back when this one goes. One made while another lives on the same thread has a buffer
// of its own. The text stays valid while it lives and no more is read.
class file_text {
public:
    explicit file_text(input_stream& in);
    ~file_text();
    file_text(const file_text&) = delete;
    file_text& operator=(const file_text&) = delete;

    // Reads on until the text holds n bytes, or all of the content when it is shorter;
    // the text.
    std::string_view read_to(std::size_t n);
    // Reads to the end of the content; the whole text.
    std::string_view read_all();
    std::string_view text() const { return {bytes_.get(), size_}; }

private:
    friend struct file_text_room;
    input_stream& in_;
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t line_start_ = 0;  // where the line being read began, for the line bound
};

// How many bytes of text this thread keeps for its next file_text.
std::size_t kept_text_capacity();

// A vector whose storage, when it goes, this thread keeps for the next kept_vector of
// its type (one kept per type, up to kept_table_bytes; the larger of two is kept).
template <class T>
class kept_vector {
public:
    kept_vector() : v_(std::exchange(spare(), {})) { v_.clear(); }
    ~kept_vector() { give_back(); }
    kept_vector(kept_vector&& o) noexcept : v_(std::move(o.v_)) { o.v_ = {}; }
    kept_vector& operator=(kept_vector&& o) noexcept {
        if (this != &o) {
            give_back();
            v_ = std::exchange(o.v_, {});
        }
        return *this;
    }
    kept_vector(const kept_vector&) = delete;
    kept_vector& operator=(const kept_vector&) = delete;

    std::vector<T>& operator*() { return v_; }
    const std::vector<T>& operator*() const { return v_; }
    std::vector<T>* operator->() { return &v_; }
    const std::vector<T>* operator->() const { return &v_; }

    // The capacity this thread keeps for the next one.
    static std::size_t kept_capacity() { return spare().capacity(); }

private:
    static std::vector<T>& spare() {
        thread_local std::vector<T> kept;
        return kept;
    }
    void give_back() {
        std::vector<T>& kept = spare();
        if (v_.capacity() > kept.capacity() && v_.capacity() <= kept_table_bytes / sizeof(T)) {
            v_.clear();
            kept = std::move(v_);
        }
        v_ = {};
    }
    std::vector<T> v_;
};

}  // namespace voral::detail
