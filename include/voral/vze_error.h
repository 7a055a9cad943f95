#pragma once
// Failure reports of the domain library: fatal errors are reported on standard error
// and thrown as voral::fatal_error, warnings go to standard output.

#include "voral/fatal_error.h"

namespace voral {

// Writes "FATAL ERROR : <where>" and "FATAL ERROR : <what>" to standard error, then
// throws fatal_error("<where>: <what>") with status -1 (255 to a parent process once
// kesto or mirel end with it).
[[noreturn]] void vze_error_fatal(const char* where, const char* what);

// Writes "WARNING : <what>" to standard output.
void vze_error_warn(const char* what);

}  // namespace voral
