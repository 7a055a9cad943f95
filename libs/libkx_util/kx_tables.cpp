// Character tables of n rows of m bytes.
#include <cerrno>
#include <new>

#include "voral/kxutil.h"

namespace voral {

namespace {

template <class T>
std::optional<std::vector<std::vector<T>>> make_table(int n, int m) {
    try {
        // A negative size would turn into a huge unsigned one, and the vector would throw
        // length_error, which the handler below does not catch. Throwing bad_alloc sends it down
        // the same path as exhausted memory.
        if (n < 0 || m < 0) throw std::bad_alloc();
        return std::vector<std::vector<T>>(static_cast<std::size_t>(n),
                                           std::vector<T>(static_cast<std::size_t>(m)));
    } catch (const std::bad_alloc&) {
        // KXerror prints the message for errno, so errno must be set before the call.
        errno = ENOMEM;
        KXerror("malloc error");
        return std::nullopt;
    }
}

// Fills only cells that exist: n and m are cut to the table's real size, row by row, and negative
// counts fill nothing.
template <class T>
void fill_table(std::vector<std::vector<T>>& t, int n, int m, T c) {
    for (int i = 0; i < n && static_cast<std::size_t>(i) < t.size(); ++i)
        for (int j = 0; j < m && static_cast<std::size_t>(j) < t[i].size(); ++j) t[i][j] = c;
}

}  // namespace

std::optional<uchar_table> uchararr(int n, int m) { return make_table<unsigned char>(n, m); }
std::optional<char_table> chararr(int n, int m) { return make_table<char>(n, m); }

void KXUCinit(uchar_table& t, int n, int m, unsigned char c) { fill_table(t, n, m, c); }
void KXCinit(char_table& t, int n, int m, char c) { fill_table(t, n, m, c); }

}  // namespace voral
