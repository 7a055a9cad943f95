#include "gzip_base64.h"

#include <zlib.h>

#include <stdexcept>

namespace voral::pictures {

namespace {

constexpr char base64_digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Appends the base64 of every whole group of three bytes of bytes; returns the bytes left.
std::string_view append_groups(std::string_view bytes, std::string& out) {
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += base64_digits[v >> 18];
        out += base64_digits[(v >> 12) & 63];
        out += base64_digits[(v >> 6) & 63];
        out += base64_digits[v & 63];
    }
    return bytes.substr(i);
}

// The last one or two bytes, padded.
void append_tail(std::string_view rest, std::string& out) {
    if (rest.empty()) return;
    const unsigned v = static_cast<unsigned char>(rest[0]) << 16 |
                       (rest.size() > 1 ? static_cast<unsigned char>(rest[1]) << 8 : 0u);
    out += base64_digits[v >> 18];
    out += base64_digits[(v >> 12) & 63];
    out += rest.size() > 1 ? base64_digits[(v >> 6) & 63] : '=';
    out += '=';
}

}  // namespace

struct gzip_base64::state {
    z_stream z{};
};

gzip_base64::gzip_base64(int level) : z_(std::make_unique<state>()) {
    // windowBits 15 + 16: a gzip member, what DecompressionStream("gzip") reads.
    if (deflateInit2(&z_->z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
}

gzip_base64::~gzip_base64() { deflateEnd(&z_->z); }

void gzip_base64::deflate_into(std::string_view text, int flush, std::string& out) {
    z_stream& z = z_->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    unsigned char piece[1 << 15];
    int status = Z_OK;
    do {
        z.next_out = piece;
        z.avail_out = sizeof piece;
        status = deflate(&z, flush);
        if (status == Z_STREAM_ERROR) throw std::logic_error("deflate: stream error");
        carry_.append(reinterpret_cast<const char*>(piece), sizeof piece - z.avail_out);
        carry_ = std::string(append_groups(carry_, out));
    } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

void gzip_base64::add(std::string_view text, std::string& out) {
    // deflate takes at most 4 GiB in one call.
    while (!text.empty()) {
        const std::string_view part = text.substr(0, 1u << 30);
        deflate_into(part, Z_NO_FLUSH, out);
        text.remove_prefix(part.size());
    }
}

void gzip_base64::finish(std::string& out) {
    deflate_into({}, Z_FINISH, out);
    append_tail(carry_, out);
    carry_.clear();
}

std::string base64(std::string_view bytes) {
    std::string out;
    append_tail(append_groups(bytes, out), out);
    return out;
}

}  // namespace voral::pictures
