/*
 * Returns the first non-space after the first run of spaces, possibly the terminator, or null with
 * a message when there is no space.
 */
#include <cstring>

#include "voral/text_util.h"

namespace voral {

const char* skiptononspace(const char* pos, std::FILE* msg) {
    const char* blank = std::strchr(pos, ' ');
    if (!blank) {
        std::fputs("error in domain descriptors\n", msg);
        return nullptr;
    }
    while (*blank == ' ') ++blank;
    return blank;
}

}  // namespace voral
