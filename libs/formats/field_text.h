#pragma once
// How the table readers show a field in a message.

#include <string>
#include <string_view>

namespace voral::formats {

// In quotes, bytes outside printable ASCII as \xNN, cut short when long, so that a line
// of binary garbage still gives a readable reason.
std::string quoted(std::string_view s);

}  // namespace voral::formats
