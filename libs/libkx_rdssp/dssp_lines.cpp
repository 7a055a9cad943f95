#include "dssp_lines.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace voral::dssp {

file_ptr open_dssp(const std::string& path) {
    file_ptr f(std::fopen(path.c_str(), "r"));
    if (!f) {
        std::fprintf(stderr, "Cannot Open File: %s: %s\n", path.c_str(), std::strerror(errno));
        return f;
    }
    // The line reader keeps its own block; stdio's would only be a second copy.
    std::setvbuf(f.get(), nullptr, _IONBF, 0);
    return f;
}

void report_read_error(const read_error& e) { std::fprintf(stderr, "Cannot Read File: %s\n", e.what()); }

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view skip_space(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && is_space(t[i])) ++i;
    return t.substr(i);
}

}  // namespace

bool scan_int(std::string_view text, int& value) {
    std::string_view t = skip_space(text);
    std::size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    if (i == t.size() || t[i] < '0' || t[i] > '9') return false;
    // Saturate instead of overflowing: a field of many digits is bad input, not a number.
    long long v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        v = v * 10 + (t[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (neg) v = -v;
    value = v > INT_MAX ? INT_MAX : static_cast<int>(v);
    return true;
}

bool scan_float(std::string_view text, float& value) {
    std::string_view t = skip_space(text);
    std::string_view body = t;
    if (!body.empty() && body[0] == '+') {
        body.remove_prefix(1);
        if (!body.empty() && body[0] == '-') return false;
    }
    float v = 0.0f;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    bool hex = end < body.data() + body.size() && (*end == 'x' || *end == 'X');
    if (ec == std::errc() && !hex) {
        value = v;
        return true;
    }
    if (ec == std::errc::invalid_argument) return false;
    // Out of range, or a hexadecimal number: let the C library decide, as "%f" would.
    std::string copy(t);
    char* stop = nullptr;
    float w = std::strtof(copy.c_str(), &stop);
    if (stop == copy.c_str()) return false;
    value = w;
    return true;
}

}  // namespace voral::dssp
