#pragma once
// The two-line fatal report of the domain library, apart from the throw that follows it:
// the new-handler must report without allocating and may only throw std::bad_alloc.

namespace voral::detail {

// Writes "FATAL ERROR : <where>" and "FATAL ERROR : <what>" to standard error.
void fatal_report(const char* where, const char* what) noexcept;

}  // namespace voral::detail
