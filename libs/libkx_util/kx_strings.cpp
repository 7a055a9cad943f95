// String copies, case conversion, character removal and substitution, joining and
// blank-filled buffers of the toolkit.
#include <algorithm>
#include <cctype>

#include "voral/kxutil.h"

namespace voral {

namespace {

// The cast matters where char is signed: toupper and tolower are undefined for negative values
// other than EOF.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

std::string KXstrdup(std::string_view s) { return std::string(s); }

std::string KXstoupper(std::string_view s) {
    std::string r(s);
    return KXstoup(r);
}

std::string KXstolower(std::string_view s) {
    std::string r(s);
    return KXstolo(r);
}

std::string& KXstoup(std::string& s) {
    std::transform(s.begin(), s.end(), s.begin(), upper);
    return s;
}

std::string& KXstolo(std::string& s) {
    std::transform(s.begin(), s.end(), s.begin(), lower);
    return s;
}

// The replacement comes before the target: with '_' and ' ', "a b" becomes "a_b".
std::string& KXsubchar(std::string& s, char replacement, char target) {
    std::replace(s.begin(), s.end(), target, replacement);
    return s;
}

// remove only moves the kept characters to the front; erase then cuts off the leftover tail.
std::string& KXremovechar(std::string& s, char ch) {
    s.erase(std::remove(s.begin(), s.end(), ch), s.end());
    return s;
}

// Every line feed in s1 goes, not just a final one, while those in s2 stay: "a\nb\n" and "c\n"
// give "abc\n".
std::string& KXstrappend(std::string& s1, std::string_view s2) {
    KXremovechar(s1, '\n');
    s1.append(s2);
    return s1;
}

// n counts a terminator, so 5 gives four null characters, and 1 or less an empty string.
std::string KXstrcreate(int n) {
    return n > 1 ? std::string(static_cast<std::size_t>(n - 1), '\0') : std::string();
}

// n is the whole buffer with its terminator: 4 writes three blanks and a null, and 0 or less
// writes nothing.
char* KXstrblank(char* b, int n) {
    if (n <= 0) return b;
    b[n - 1] = '\0';
    for (int i = n - 2; i >= 0; --i) b[i] = ' ';
    return b;
}

// Adding up the lengths first lets one reservation hold the whole result.
std::string KXcat(std::initializer_list<std::string_view> strings) {
    std::size_t total = 0;
    for (auto s : strings) total += s.size();
    std::string r;
    r.reserve(total);
    for (auto s : strings) r.append(s);
    return r;
}

}  // namespace voral
