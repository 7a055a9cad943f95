#pragma once
// How the table readers show a field in a message.

#include <string>
#include <string_view>

namespace voral::formats {

// In quotes, bytes outside printable ASCII as \xNN, cut short when long, so that a line
// of binary garbage still gives a readable reason.
std::string quoted(std::string_view s);

// The most bytes a table's chain or domain id may have: the longest real ones (AlphaFold
// model names) have some tens, and a row repeats its id in several columns.
constexpr std::size_t max_id_bytes = 1000;

// An id as a row shows it: itself, or one longer than max_id_bytes cut to its first 40
// bytes, those outside printable ASCII as \xNN, and "...".
std::string shown_id(std::string_view id);

// "" for an id of max_id_bytes or fewer, else why it cannot be a row's id.
std::string long_id_error(std::string_view id, const char* what);

}  // namespace voral::formats
