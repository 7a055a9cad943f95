// The static command's operator new and delete: each thread keeps the small blocks it
// frees, by size, and hands them out again before asking malloc. glibc's malloc keeps 7
// blocks of a size per thread; a worker that frees a block's hundreds of rows at once,
// or the writer that frees rows a worker made, sends the rest to an arena under its
// lock, which made a million-chain table 1.35x slower than with jemalloc. jemalloc's
// caches cost a one-file run 70-90 pages at start-up; these cost none until a thread
// frees a block (bench/README.md, "One file: the options named, and the allocator").

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

constexpr std::size_t granule = 16;                           // malloc's alignment, and the step between sizes
constexpr std::size_t sizes = 64;                             // blocks of 16 to 1024 bytes
constexpr std::size_t max_kept_bytes = std::size_t{4} << 20;  // a thread's, at most

struct free_block {
    free_block* next;
};

struct thread_blocks {
    free_block* kept[sizes] = {};
    std::size_t kept_bytes = 0;
    ~thread_blocks();
};

// After its blocks went back to malloc, a thread's last frees go there too.
thread_local bool ended = false;
thread_local thread_blocks blocks;

thread_blocks::~thread_blocks() {
    ended = true;
    for (free_block*& block : kept)
        while (block) std::free(std::exchange(block, block->next));
}

// The size a block of n bytes is kept as: the index of n rounded up to a granule.
std::size_t size_index(std::size_t n) { return n == 0 ? 0 : (n - 1) / granule; }

void* allocate(std::size_t n) {
    for (;;) {
        if (void* p = std::malloc(n)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* take(std::size_t n) {
    const std::size_t index = size_index(n);
    if (index >= sizes) return allocate(n);
    // Even past its thread's end a block is given its whole size: freed with its size on
    // another thread, it is kept there as that size.
    if (ended) return allocate((index + 1) * granule);
    thread_blocks& b = blocks;
    if (free_block* block = b.kept[index]) {
        b.kept[index] = block->next;
        // The next block is read when it is taken: fetched now, it is not waited for then.
        __builtin_prefetch(block->next);
        b.kept_bytes -= (index + 1) * granule;
        return block;
    }
    return allocate((index + 1) * granule);
}

// A block that holds at least (index + 1) granules.
void give(void* p, std::size_t index) {
    const std::size_t bytes = (index + 1) * granule;
    if (index < sizes && !ended && blocks.kept_bytes + bytes <= max_kept_bytes) {
        thread_blocks& b = blocks;
        b.kept[index] = new (p) free_block{b.kept[index]};
        b.kept_bytes += bytes;
        return;
    }
    std::free(p);
}

// A block freed without its size is kept as the largest size it holds.
void give_unsized(void* p) {
    const std::size_t usable = malloc_usable_size(p);
    if (usable >= granule)
        give(p, usable / granule - 1);
    else
        std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return take(n); }
void* operator new[](std::size_t n) { return take(n); }
void operator delete(void* p) noexcept {
    if (p) give_unsized(p);
}
void operator delete[](void* p) noexcept {
    if (p) give_unsized(p);
}
void operator delete(void* p, std::size_t n) noexcept {
    if (p) give(p, size_index(n));
}
void operator delete[](void* p, std::size_t n) noexcept {
    if (p) give(p, size_index(n));
}
