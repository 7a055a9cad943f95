// The command's operator new and delete (thread_blocks.cpp, linked into this test where
// the command has them): a freed block comes back only for a size it holds, whether it
// was freed with its size or without. Every other test of the folder runs over them too.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <thread>

#include <malloc.h>

namespace {

TEST(ThreadBlocks, AFreedBlockComesBackOnlyForASizeItHolds) {
    if (!VORAL_THREAD_BLOCKS) GTEST_SKIP() << "the command is built with jemalloc or the sanitizers";
    struct freed {
        std::size_t size;   // asked for, then freed
        bool sized;         // freed with its size
        std::size_t fits;   // a size it is handed out for again
        std::size_t wider;  // a size it is not
    };
    // Freed without its size, a block is kept as what malloc says it holds, rounded down:
    // 100 bytes are 112 (malloc's 120 usable), never 128.
    for (const freed f : {freed{40, true, 33, 49}, freed{100, false, 112, 113}, freed{1024, true, 1009, 1025},
                          freed{1, false, 16, 17}}) {
        void* p = ::operator new(f.size);
        std::memset(p, 0x5a, f.size);
        if (f.sized)
            ::operator delete(p, f.size);
        else
            ::operator delete(p);
        void* wider = ::operator new(f.wider);
        EXPECT_NE(wider, p) << f.size;
        void* again = ::operator new(f.fits);
        EXPECT_EQ(again, p) << f.size;
        std::memset(again, 0xa5, f.fits);
        ::operator delete(again, f.fits);
        ::operator delete(wider, f.wider);
    }
}

// Made in a thread before its blocks are, so destroyed after them: what it allocates
// then goes to malloc.
struct allocates_at_exit {
    void** out = nullptr;
    ~allocates_at_exit() {
        if (out) *out = ::operator new(24);
    }
};
thread_local allocates_at_exit at_exit;

// A block made by a thread's last destructors, after its blocks went back to malloc, and
// freed with its size on another thread, is handed out there again only for a size it
// holds.
TEST(ThreadBlocks, ABlockMadeAtAThreadsEndHoldsTheSizeItIsKeptAs) {
    if (!VORAL_THREAD_BLOCKS) GTEST_SKIP() << "the command is built with jemalloc or the sanitizers";
    void* late = nullptr;
    std::thread([&late] {
        at_exit.out = &late;
        ::operator delete(::operator new(8), 8);  // this thread's blocks, made after at_exit
    }).join();
    ASSERT_NE(late, nullptr);
    ::operator delete(late, 24);  // kept here as a block of 32 bytes
    void* again = ::operator new(32);
    if (again == late) {
        EXPECT_GE(malloc_usable_size(again), 32u);
    }
    ::operator delete(again, 32);
}

}  // namespace
