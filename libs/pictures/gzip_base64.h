#pragma once
// Text deflated into one gzip member and written as base64, piece by piece: the report's
// rows go into the page this way, a tenth of their JSON's size, so that a browser reads
// and parses a 100,000-row page in a fraction of the time (its script inflates them with
// the browser's own DecompressionStream). Base64 holds no character that means anything
// in HTML.

#include <memory>
#include <string>
#include <string_view>

namespace voral::pictures {

class gzip_base64 {
public:
    explicit gzip_base64(int level = 1);
    gzip_base64(const gzip_base64&) = delete;
    gzip_base64& operator=(const gzip_base64&) = delete;
    ~gzip_base64();

    // Deflates text; appends to out the base64 of what is ready.
    void add(std::string_view text, std::string& out);
    // Ends the member; appends the rest, with its padding.
    void finish(std::string& out);

private:
    void deflate_into(std::string_view text, int flush, std::string& out);
    struct state;
    std::unique_ptr<state> z_;
    std::string carry_;  // the 0 to 2 bytes that wait for a full group of three
};

// Standard base64 (RFC 4648, with padding) of bytes, for tests and small data.
std::string base64(std::string_view bytes);

}  // namespace voral::pictures
