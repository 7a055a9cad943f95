/*
 * Collects the option names a command line could mean, then tells for each declared option whether
 * it is among them. It leans towards yes, since a needless option only costs time while a missing
 * one would be unknown to the parser.
 */
#include "named_options.h"

#include <algorithm>

namespace voral::cli {

named_options named_options::in(const std::vector<std::string_view>& words) {
    named_options named;
    named.every_ = false;
    for (const std::string_view word : words) {
        if (word.starts_with("--")) {
            // "--jobs=4" has its '=' at 6, so 4 characters are kept; without '=', substr stops at
            // the word's end.
            named.long_names_.emplace_back(word.substr(2, word.find('=') - 2));
        } else if (word.starts_with('-')) {
            // A value is read as letters too: a parser with an option too many parses as
            // the whole one does.
            for (const char c : word.substr(1)) named.short_names_.set(static_cast<unsigned char>(c));
        }
    }
    if (named.wants("-h,--help") || named.wants("--help-all") || named.wants("-V,--version")) return {};
    return named;
}

bool named_options::wants(std::string_view names) const {
    if (every_) return true;
    while (!names.empty()) {
        const std::size_t comma = names.find(',');
        const std::string_view name = names.substr(0, comma);
        // "-j,--jobs" drops 3 characters, leaving "--jobs"; the last name empties the view and
        // ends the loop.
        names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
        if (name.starts_with("--")) {
            if (std::find(long_names_.begin(), long_names_.end(), name.substr(2)) != long_names_.end()) return true;
        } else if (name.starts_with('-')) {
            if (name.size() == 2 && short_names_.test(static_cast<unsigned char>(name[1]))) return true;
        } else {
            return true;
        }
    }
    return false;
}

}  // namespace voral::cli
