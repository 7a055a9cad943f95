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

// Makes every failed operator new write the report vzm_malloc writes ("FATAL ERROR :
// vz_realloc", "FATAL ERROR : out of memory") before it throws std::bad_alloc, as a
// new-handler must. kesto and mirel install it and end with status -1 on bad_alloc.
void vzm_install_new_handler();

}  // namespace voral
