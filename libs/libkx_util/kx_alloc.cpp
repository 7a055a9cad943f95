// The toolkit's allocators: the plain forms end the process, the NQ forms return null.
#include <cstdlib>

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
    void* p = KXmallocNQ(size);
    if (!p) std::exit(0);
    return p;
}

void* KXrealloc(void* block, std::size_t size) {
    void* p = KXreallocNQ(block, size);
    if (!p) std::exit(0);
    return p;
}

void KXfree(void* block) {
    if (!block) {
        KXerror("Attempt to free NULL pointer");
        std::exit(0);
    }
    std::free(block);
}

void mcheck(const void* p, const char* /*ignored*/) {
    if (!p) {
        KXerror("malloc/realloc error");
        std::exit(0);
    }
}

}  // namespace voral
