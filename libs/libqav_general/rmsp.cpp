/*
 * Deletes every space in place; tabs and newlines stay.
 */
#include <algorithm>

#include "voral/text_util.h"

namespace voral {

void rmsp(std::string& s) { std::erase(s, ' '); }

}  // namespace voral
