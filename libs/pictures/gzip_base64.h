#pragma once
// Text deflated into gzip members and written as base64: the report's rows go into the
// page this way, a tenth of their JSON's size, so that a browser reads and parses a
// 100,000-row page in a fraction of the time (its script inflates them with the
// browser's own DecompressionStream, one member at a time, since it reads only one).
// Base64 holds no character that means anything in HTML, and a space between members
// tells them apart.

#include <memory>
#include <string>
#include <string_view>

struct libdeflate_compressor;

namespace voral::pictures {

class gzip_base64 {
public:
    // level: libdeflate's, 1 (fastest) to 12.
    explicit gzip_base64(int level = 1);
    gzip_base64(const gzip_base64&) = delete;
    gzip_base64& operator=(const gzip_base64&) = delete;
    ~gzip_base64();

    // Appends to out text deflated whole as one gzip member, in base64, after a space
    // when a member came before it. The concatenated texts of the members are the text.
    void add_member(std::string_view text, std::string& out);

private:
    libdeflate_compressor* compressor_;
    std::string deflated_;
    bool first_ = true;
};

// Standard base64 (RFC 4648, with padding) of bytes, appended to out.
void append_base64(std::string_view bytes, std::string& out);
std::string base64(std::string_view bytes);

}  // namespace voral::pictures
