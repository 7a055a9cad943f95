// Searching and tokenizing: positions inside the caller's string, and tokens read
// from a stream.
#include <cstring>

#include "voral/kxutil.h"

namespace voral {

namespace {

// Where the next KXstrtok search starts; shared by every caller in the process.
char* work = nullptr;

bool is_delim(char c, const char* d) { return c != '\0' && std::strchr(d, c) != nullptr; }

}  // namespace

const char* KXfnonnull(const char* s) { return s + std::strlen(s) + 1; }
char* KXfnonnull(char* s) { return s + std::strlen(s) + 1; }

const char* KXstrlocate(const char* s, const char* p) {
    if (!*s || !*p) return nullptr;
    for (const char* start = s; *start; ++start) {
        const char* a = start;
        const char* b = p;
        while (*b && *a == *b) ++a, ++b;
        if (!*b) return start;
    }
    return nullptr;
}

char* KXstrlocate(char* s, const char* p) {
    return const_cast<char*>(KXstrlocate(static_cast<const char*>(s), p));
}

char* KXstrtok(char* s, const char* d) {
    if (s) work = s;
    if (!work) return nullptr;
    while (is_delim(*work, d)) ++work;
    if (!*work) return nullptr;
    char* token = work;
    while (*work && !is_delim(*work, d)) ++work;
    if (*work) {
        *work++ = '\0';
        while (is_delim(*work, d)) ++work;
    }
    return token;
}

std::optional<std::string> KXGetToken(std::FILE* stream, std::string_view d) {
    std::string token;
    for (;;) {
        const int c = std::getc(stream);
        if (c == EOF || c == 255) return std::nullopt;  // 255 reads as the end of the file
        const bool delim = c == 0 || d.find(static_cast<char>(c)) != std::string_view::npos;
        if (!delim) {
            token.push_back(static_cast<char>(c));
        } else if (!token.empty()) {
            return token;
        }
    }
}

}  // namespace voral
