/*
 * Concatenates two views into a new string, with no separator between them.
 */
#include "voral/text_util.h"

namespace voral {

std::string string_join(std::string_view first, std::string_view second) {
    std::string joined;
    joined.reserve(first.size() + second.size());
    joined.append(first);
    joined.append(second);
    return joined;
}

}  // namespace voral
