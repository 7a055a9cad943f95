#include "voral/vzm_mop.h"

#include <cstdlib>
#include <new>

#include "fatal_report.h"
#include "voral/vze_error.h"

namespace voral {

namespace {

[[noreturn]] void out_of_memory() { vze_error_fatal("vz_realloc", "out of memory"); }

}  // namespace

void* vzm_malloc(std::size_t size) {
    // An empty domain file asks for zero records: that must not count as exhaustion.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) out_of_memory();
    return block;
}

void* vzm_realloc(void* block, std::size_t size) {
    void* resized = std::realloc(block, size == 0 ? 1 : size);
    if (!resized) out_of_memory();
    return resized;
}

void report_out_of_memory() noexcept { detail::fatal_report("vz_realloc", "out of memory"); }

// No handler: a new-handler may only throw std::bad_alloc, and whoever catches that (the
// loader, the screens' main) reports it once, with the status that goes with it.
void install_out_of_memory_handler() { std::set_new_handler(nullptr); }

}  // namespace voral
