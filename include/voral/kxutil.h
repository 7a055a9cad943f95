#pragma once
// The utility toolkit: stream globals, error reports through the system's error
// text, and file opening and closing that report their failures.

#include <cstdio>
#include <string>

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

// KXerror(text); a non-zero flag then ends the process with exit status 0.
void error(const char* text, int flag);

// Opens path with mode. On failure reports "Cannot Open File: <path>" through KXerror,
// then ends the process with status 1 when fatal is exactly 1, else returns null.
std::FILE* KXfopen(const std::string& path, const char* mode, int fatal);

// Closes stream. A failing close is reported as "Error closing File" and, when fatal
// is exactly 1, ends the process with status 1. Returns the close status.
int KXfclose(std::FILE* stream, int fatal);

}  // namespace voral
