#pragma once
// Checked allocation of the domain library: exhausted memory ends the process through
// vze_error_fatal("vz_realloc", "out of memory").

#include <cstddef>

namespace voral {

// A new block of size bytes (a request for zero bytes yields a distinct block), to be
// released with std::free.
void* vzm_malloc(std::size_t size);

// block resized to size bytes (contents kept up to the smaller size; it may move); a
// null block makes a new one.
void* vzm_realloc(void* block, std::size_t size);

// Makes every failed operator new report as vzm_malloc does, so the strings and
// vectors of the library end a program the same way a failed vzm_malloc would.
void vzm_install_new_handler();

}  // namespace voral
