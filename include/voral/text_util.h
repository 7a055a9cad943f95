#pragma once
// Small text and system helpers of the structure library: blank removal, token
// stepping, joining, line readers, ASCII case conversion and today's date.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace voral {

// Removes every blank (the space character only; tabs and newlines stay).
void rmsp(std::string& s);
void QAV_rmsp(std::string& s);

// From pos (inside a zero-terminated text), finds the first blank at or after it and
// returns the position just past the run of blanks that starts there: the next token,
// or the text's end when only blanks follow. Without such a blank, writes
// "error in domain descriptors\n" to msg and returns nullptr.
const char* skiptononspace(const char* pos, std::FILE* msg);

std::string string_join(std::string_view first, std::string_view second);

// The next line of f without its newline. A last line without a newline comes back
// as it stands; at end of file the result is empty.
std::string getline(std::FILE* f);

// The next line of f without its newline, or nullopt when the file ends before a
// newline (the characters of such an unfinished line are discarded).
std::optional<std::string> reads(std::FILE* f);

// ASCII-only case conversion, independent of the locale.
char ltou(char c);
char utol(char c);
char QAV_ltou(char c);
char QAV_utol(char c);

struct date_rec {
    int day = 0;    // 1 ... 31
    int month = 0;  // 1 ... 12
    int year = 0;
};

// Today's date in the local time zone, from the system clock.
date_rec getdate();

}  // namespace voral
