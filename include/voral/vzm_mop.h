#pragma once
// Checked allocation of the domain library: exhausted memory is reported as
// vze_error_fatal("vz_realloc", "out of memory") reports it, and thrown.

#include <cstddef>

#include "voral/fatal_error.h"

namespace voral {

// A new block of size bytes (a request for zero bytes yields a distinct block), to be
// released with std::free. Throws fatal_error (status -1) after the report when memory
// is exhausted.
void* vzm_malloc(std::size_t size);

// block resized to size bytes (contents kept up to the smaller size; it may move); a
// null block makes a new one. Throws as vzm_malloc does; block then stays valid.
void* vzm_realloc(void* block, std::size_t size);

// Writes the report of exhausted memory, "FATAL ERROR : vz_realloc" and "FATAL ERROR :
// out of memory", to standard error without allocating: for a caller that catches
// std::bad_alloc and ends as the package's programs do, with status -1.
void report_out_of_memory() noexcept;

// Makes a failed operator new throw std::bad_alloc at once, whatever handler was
// installed before: the strings and vectors of the library then fail as vzm_malloc
// does, by an exception. kesto and mirel install it, and report a bad_alloc that
// reaches main with report_out_of_memory (the loader reports its own and throws
// fatal_error), so exhausted memory ends them as a failed vzm_malloc would.
void install_out_of_memory_handler();

}  // namespace voral
