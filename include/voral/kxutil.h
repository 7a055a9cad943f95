#pragma once
// The utility toolkit: stream globals, error reports through the system's error
// text, and file opening and closing that report their failures.

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "voral/fatal_error.h"

namespace voral {

// The toolkit's streams. They hold the process's standard streams from the start, so
// a report made before KXinitfile still has somewhere to go.
extern std::FILE* std_err;
extern std::FILE* std_in;
extern std::FILE* std_out;

// Sets std_err, std_in and std_out to the process's standard streams.
void KXinitfile();

// Writes "<text>: " (when text is neither null nor empty) and then the system's
// message for the current errno, with a line end, to std_err.
void KXerror(const char* text);

// The toolkit's fatal paths write their report through KXerror and then throw
// fatal_error carrying the line written (without its line end) and the exit status
// the toolkit's programs ended with: 1 for KXfopen and KXfclose, 0 for the others.

// KXerror(text); with a non-zero flag it then throws fatal_error (status 0).
void error(const char* text, int flag);

// Opens path with mode. On failure reports "Cannot Open File: <path>" through KXerror,
// then throws fatal_error (status 1) when fatal is exactly 1, else returns null.
std::FILE* KXfopen(const std::string& path, const char* mode, int fatal);

// Closes stream. A failing close is reported as "Error closing File" and, when fatal
// is exactly 1, thrown as fatal_error (status 1). Returns the close status.
int KXfclose(std::FILE* stream, int fatal);

// ---- Allocation, two policies. The plain forms report through KXerror and throw
// fatal_error (status 0); the NQ forms report and return null. A request for zero
// bytes is not a failure (it yields a distinct block).

void* KXmalloc(std::size_t size);                  // "malloc error", throws
void* KXrealloc(void* block, std::size_t size);    // "realloc error", throws; block stays valid
void* KXmallocNQ(std::size_t size);                // "malloc error", null
void* KXreallocNQ(void* block, std::size_t size);  // "realloc error", null; block stays valid
// Releases a toolkit block; null is reported as "Attempt to free NULL pointer" and
// thrown.
void KXfree(void* block);
// Throws fatal_error (status 0) after "malloc/realloc error" when p is null; the second
// argument is accepted and ignored, as callers have always passed one.
void mcheck(const void* p, const char* ignored = nullptr);

// ---- Strings and characters.

std::string KXstrdup(std::string_view s);
std::string KXstoupper(std::string_view s);  // a new upper-case copy
std::string KXstolower(std::string_view s);  // a new lower-case copy
std::string& KXstoup(std::string& s);        // in place, returns s
std::string& KXstolo(std::string& s);        // in place, returns s
// Replaces every byte equal to target by replacement, in place: the replacement
// comes first ("KXsubchar(s, ' ', '_')" turns underscores into blanks).
std::string& KXsubchar(std::string& s, char replacement, char target);
// Removes every occurrence of ch, in place; a string without ch is left untouched.
std::string& KXremovechar(std::string& s, char ch);
// Removes the line feeds of s1, then appends s2 (whose line feeds stay).
std::string& KXstrappend(std::string& s1, std::string_view s2);
// A string of n - 1 bytes (room for a terminator at index n - 1). The bytes are
// cleared to zero; n of 1 or less gives the empty string.
std::string KXstrcreate(int n);
// Writes n - 1 blanks and a zero at index n - 1 into b (at least n bytes) and
// returns b. n of 0 or less leaves b untouched.
char* KXstrblank(char* b, int n);
// The address just past s's terminating zero: the next of strings stored back to back.
const char* KXfnonnull(const char* s);
char* KXfnonnull(char* s);
// The first occurrence of p in s, as a position inside s; null when either string
// is empty or p does not occur.
const char* KXstrlocate(const char* s, const char* p);
char* KXstrlocate(char* s, const char* p);
// Tokenizer with its own saved position: a non-null s starts a new string, null goes
// on where the last call stopped. Delimiters after a token are overwritten with
// zeros in place; returns the token's start inside the caller's string, or null.
char* KXstrtok(char* s, const char* d);
// The strings joined in order (KXcat({}) is the empty string).
std::string KXcat(std::initializer_list<std::string_view> strings);
// The next token of stream: delimiters (the characters of d, and the zero byte) are
// skipped before it and one must follow it. A byte of value 255 counts as the end of
// the file. At the end of the file the partial token is dropped and nothing returned.
std::optional<std::string> KXGetToken(std::FILE* stream, std::string_view d);

// ---- Character tables: n rows of m bytes. A failing allocation (or a negative size,
// which no allocation can satisfy) is reported as "malloc error" and gives nothing.

using uchar_table = std::vector<std::vector<unsigned char>>;
using char_table = std::vector<std::vector<char>>;
std::optional<uchar_table> uchararr(int n, int m);
std::optional<char_table> chararr(int n, int m);
// Sets element [i][j] to c for i below n and j below m; elements the table does not
// have are left alone.
void KXUCinit(uchar_table& t, int n, int m, unsigned char c);
void KXCinit(char_table& t, int n, int m, char c);

}  // namespace voral
