#pragma once
// Failure reports of the domain library: fatal errors end the process on standard
// error, warnings go to standard output.

namespace voral {

// Writes "FATAL ERROR : <where>" and "FATAL ERROR : <what>" to standard error and
// ends the process with exit status -1 (255 to the parent).
[[noreturn]] void vze_error_fatal(const char* where, const char* what);

// Writes "WARNING : <what>" to standard output.
void vze_error_warn(const char* what);

}  // namespace voral
