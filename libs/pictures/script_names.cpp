// File names for the viewer scripts of a run. A row's input is outside text (a path
// from a list, a chain name from a table): it picks a name inside the scripts' folder
// and never a path, so no '/', no "..", no NUL, no leading dot, no bytes a shell or a
// file manager would trip on. Shards of one run write into one folder, each knowing only
// its own rows, so a name is made from the row alone: its input and its place in the
// whole run.

#include <cctype>
#include <string>

#include "voral/viewer_scripts.h"

namespace voral {

namespace {

constexpr std::size_t max_stem = 100;
constexpr std::string_view domains_suffix = ".domains";

std::string_view last_part(std::string_view input) {
    while (input.ends_with('/')) input.remove_suffix(1);
    if (const auto slash = input.rfind('/'); slash != std::string_view::npos) input.remove_prefix(slash + 1);
    for (const std::string_view suffix : {std::string_view(".gz"), domains_suffix, std::string_view(".dom")})
        if (input.size() > suffix.size() && input.ends_with(suffix)) input.remove_suffix(suffix.size());
    return input;
}

bool name_byte(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return (std::isalnum(c) != 0 && c < 0x80) || ch == '-' || ch == '_' || ch == '.';
}

std::string safe_stem(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        out += name_byte(ch) ? ch : '_';
        if (out.size() == max_stem) break;
    }
    // A leading dot would hide the file or, as "..", name the folder above.
    if (!out.empty() && out.front() == '.') out.front() = '_';
    return out.empty() ? "row" : out;
}

// A domain file named in the folder the run started in, as f.domains, whose name says all
// of it in lower case: no other input can have that stem as its own, so it needs no
// number. A stem ending in -<digits> could be another input's numbered name.
bool stands_alone(std::string_view input) {
    if (!input.ends_with(domains_suffix)) return false;
    input.remove_suffix(domains_suffix.size());
    if (input.empty() || input.size() > max_stem || input.front() == '.') return false;
    for (const char ch : input)
        if (!name_byte(ch) || (ch >= 'A' && ch <= 'Z')) return false;
    const std::size_t last_other = input.find_last_not_of("0123456789");
    return last_other == std::string_view::npos || last_other + 1 == input.size() || input[last_other] != '-';
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string script_names::next(std::string_view input, std::size_t place) {
    const std::string stem = safe_stem(last_part(input));
    const std::string numbered = stem + "-" + std::to_string(place + 1);
    std::string name = stands_alone(input) ? stem : numbered;
    if (taken_.insert(lower(name)).second) return name;
    name = numbered;  // the same file named again
    for (int k = 2; !taken_.insert(lower(name)).second; ++k) name = numbered + "-" + std::to_string(k);
    return name;
}

}  // namespace voral
