/*
 * Case mapping for ASCII letters only, independent of the locale; other characters pass through
 * unchanged.
 */
#include "voral/text_util.h"

namespace voral {

char ltou(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char utol(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace voral
