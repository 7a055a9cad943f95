/*
 * Compresses each text on its own into a gzip member with libdeflate and appends it to the
 * caller's string as base64. The compressor and the scratch buffer are kept and reused from one
 * member to the next. Whether a space goes first depends on the object's own flag, not on the
 * string, so one object serves one output. The base64 functions hold no state and work alone.
 */
#include "gzip_base64.h"

#include <libdeflate.h>

#include <new>
#include <stdexcept>

namespace voral::pictures {

namespace {

constexpr char base64_digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

void append_base64(std::string_view bytes, std::string& out) {
    std::size_t at = out.size();
    // Every started group of three bytes takes four characters, so 4 bytes need 8.
    out.resize(at + (bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out[at++] = base64_digits[v >> 18];
        out[at++] = base64_digits[(v >> 12) & 63];
        out[at++] = base64_digits[(v >> 6) & 63];
        out[at++] = base64_digits[v & 63];
    }
    if (i == bytes.size()) return;
    // The last one or two bytes, padded.
    const std::size_t rest = bytes.size() - i;
    // One byte 77 gives "TQ==": its last two bits are filled up with zeros.
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       (rest > 1 ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
    out[at++] = base64_digits[v >> 18];
    out[at++] = base64_digits[(v >> 12) & 63];
    out[at++] = rest > 1 ? base64_digits[(v >> 6) & 63] : '=';
    out[at++] = '=';
}

std::string base64(std::string_view bytes) {
    std::string out;
    append_base64(bytes, out);
    return out;
}

gzip_base64::gzip_base64(int level) : compressor_(libdeflate_alloc_compressor(level)) {
    if (!compressor_) throw std::bad_alloc();
}

gzip_base64::~gzip_base64() { libdeflate_free_compressor(compressor_); }

void gzip_base64::add_member(std::string_view text, std::string& out) {
    // Sized to the worst case first, then cut to the bytes written before encoding.
    deflated_.resize(libdeflate_gzip_compress_bound(compressor_, text.size()));
    const std::size_t size =
        libdeflate_gzip_compress(compressor_, text.data(), text.size(), deflated_.data(), deflated_.size());
    // The bound holds any input; nothing written would be a fault of the library's.
    if (size == 0) throw std::logic_error("libdeflate: gzip member larger than its bound");
    deflated_.resize(size);
    if (!first_) out += ' ';
    first_ = false;
    append_base64(deflated_, out);
}

}  // namespace voral::pictures
