// File names for the viewer scripts of a run. A row's input is outside text (a path
// from a list, a chain name from a table): it picks a name inside the scripts' folder
// and never a path, so no '/', no "..", no NUL, no leading dot, no bytes a shell or a
// file manager would trip on.

#include <cctype>
#include <string>

#include "voral/viewer_scripts.h"

namespace voral {

namespace {

constexpr std::size_t max_stem = 100;

std::string_view last_part(std::string_view input) {
    while (input.ends_with('/')) input.remove_suffix(1);
    if (const auto slash = input.rfind('/'); slash != std::string_view::npos) input.remove_prefix(slash + 1);
    for (const std::string_view suffix : {".gz", ".domains", ".dom"})
        if (input.size() > suffix.size() && input.ends_with(suffix)) input.remove_suffix(suffix.size());
    return input;
}

std::string safe_stem(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool ok = std::isalnum(c) != 0 && c < 0x80;
        out += ok || ch == '-' || ch == '_' || ch == '.' ? ch : '_';
        if (out.size() == max_stem) break;
    }
    // A leading dot would hide the file or, as "..", name the folder above.
    if (!out.empty() && out.front() == '.') out.front() = '_';
    return out.empty() ? "row" : out;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string script_names::next(std::string_view input) {
    const std::string base = safe_stem(last_part(input));
    std::string name = base;
    for (int k = 2; !taken_.insert(lower(name)).second; ++k) name = base + "-" + std::to_string(k);
    return name;
}

}  // namespace voral
