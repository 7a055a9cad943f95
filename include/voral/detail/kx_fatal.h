#pragma once
// The toolkit's fatal paths: report through KXerror, then throw.

namespace voral::detail {

// KXerror(text), then throws fatal_error with the line just written (without its line
// end) and status, the exit status the toolkit's programs have always ended with.
// errno must still hold the failure's error number.
[[noreturn]] void kx_fatal(const char* text, int status);

}  // namespace voral::detail
