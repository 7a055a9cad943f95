/*
 * Buffers a page in memory and writes it to its file in large pieces, and cuts page templates at
 * their slots. Write results are not tested piece by piece: the stream's error flag keeps a
 * failure until finish() reads it, so a page counts as written only once finish() returns. A null
 * out_ marks the file as finished.
 */
#include "page_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "voral/report.h"

namespace voral::pictures {

namespace {

// 262,144 bytes, the size from which buffered text is written out.
constexpr std::size_t write_bytes = 1u << 18;

}  // namespace

page_file::page_file(std::string path) : path_(std::move(path)) {
    out_ = std::fopen(path_.c_str(), "wb");
    if (!out_) throw write_error(path_ + ": " + std::strerror(errno));
    struct stat st;
    remove_unfinished_ = ::fstat(fileno(out_), &st) == 0 && S_ISREG(st.st_mode);
}

// A report not finished (the run failed) is no report: the part written goes.
page_file::~page_file() {
    if (!out_) return;
    std::fclose(out_);
    if (remove_unfinished_) std::remove(path_.c_str());
}

void page_file::write_if_large() {
    if (buffer_.size() < write_bytes) return;
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
}

// Text that would reach the limit goes straight to the file, after the buffer so that the page
// keeps its order.
void page_file::append(std::string_view text) {
    if (buffer_.size() + text.size() < write_bytes) {
        buffer_ += text;
        return;
    }
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    std::fwrite(text.data(), 1, text.size(), out_);
    buffer_.clear();
}

void page_file::finish() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
    bool written = std::fflush(out_) == 0 && !std::ferror(out_);
    // fclose stands first so that the file is closed even when the flush has failed.
    written = std::fclose(out_) == 0 && written;
    const int error = errno;
    out_ = nullptr;
    if (!written) throw write_error(path_ + ": " + std::strerror(error));
}

// With page "a@X@b" and slot "@X@", piece 0 is "a" and piece 1 starts at 1 + 3 = 4, giving "b".
// Every slot must be present, which check_page_slots establishes first, as the result of find is
// used untested.
std::string_view page_piece(std::string_view page, std::span<const std::string_view> slots, std::size_t k) {
    const std::size_t from = k == 0 ? 0 : page.find(slots[k - 1]) + slots[k - 1].size();
    const std::size_t to = k == slots.size() ? page.size() : page.find(slots[k]);
    return page.substr(from, to - from);
}

void check_page_slots(std::string_view page, std::span<const std::string_view> slots) {
    for (const std::string_view slot : slots)
        if (page.find(slot) == std::string_view::npos) throw std::logic_error("report page lacks " + std::string(slot));
}

}  // namespace voral::pictures
