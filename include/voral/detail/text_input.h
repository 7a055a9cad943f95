#pragma once
// Reading outside text: whole lines of any length, and decimal numbers scanned the
// way the formatted scanner reads them, without its undefined overflow.

#include <cstdio>
#include <optional>
#include <string>

namespace voral::detail {

// The next line with its line feed (absent on a last line without one); nothing at
// the end of the file.
std::optional<std::string> read_line(std::FILE* f);

// The next line, whole and without its line feed, into `line`; false at the end of the
// file with nothing read. A last line without a line feed is still a line. The stream
// is left just after the line taken.
bool next_line(std::FILE* f, std::string& line);

// Skips white space and reads a decimal int ("%d"); values beyond the int range are
// clamped. False at the end of the file or when the text is not a number (the
// offending character is left unread).
bool scan_int(std::FILE* f, int& value);

// Skips white space and reads a decimal float ("%f": sign, digits, point, exponent).
bool scan_float(std::FILE* f, float& value);

}  // namespace voral::detail
