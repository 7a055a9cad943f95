// The toolkit's allocators: the plain forms throw, the NQ forms return null.
#include <cstdlib>

#include "voral/detail/kx_fatal.h"

#include "voral/kxutil.h"

namespace voral {

namespace {

// A zero-byte request is served as one byte, so that success is never mistaken for
// failure on systems whose malloc(0) gives null.
std::size_t at_least_one(std::size_t size) { return size ? size : 1; }

}  // namespace

void* KXmallocNQ(std::size_t size) {
    void* p = std::malloc(at_least_one(size));
    if (!p) KXerror("malloc error");
    return p;
}

void* KXreallocNQ(void* block, std::size_t size) {
    void* p = std::realloc(block, at_least_one(size));
    if (!p) KXerror("realloc error");
    return p;
}

void* KXmalloc(std::size_t size) {
    void* p = std::malloc(at_least_one(size));
    if (!p) detail::kx_fatal("malloc error", 0);
    return p;
}

void* KXrealloc(void* block, std::size_t size) {
    void* p = std::realloc(block, at_least_one(size));
    if (!p) detail::kx_fatal("realloc error", 0);
    return p;
}

void KXfree(void* block) {
    if (!block) {
        detail::kx_fatal("Attempt to free NULL pointer", 0);
    }
    std::free(block);
}

void mcheck(const void* p, const char* /*ignored*/) {
    if (!p) {
        detail::kx_fatal("malloc/realloc error", 0);
    }
}

}  // namespace voral
