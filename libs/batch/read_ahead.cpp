/*
 * A thread reads the stream block by block into a short queue under m_, and read() copies out of
 * the block it took last. An empty block marks the end, whether the stream ran out or threw.
 */
#include "read_ahead.h"

#include <algorithm>
#include <cstring>

namespace voral::batch {

namespace {

constexpr std::size_t block_size = 256 * 1024;
constexpr std::size_t blocks_ahead = 4;

}  // namespace

read_ahead::read_ahead(input_stream& in) : in_(in), thread_([this] { fill(); }) {}

read_ahead::~read_ahead() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void read_ahead::fill() {
    for (;;) {
        block b{std::make_unique_for_overwrite<char[]>(block_size)};
        std::exception_ptr failure;
        try {
            b.size = in_.read(b.data.get(), block_size);
        } catch (...) {
            failure = std::current_exception();
            // Whatever was read is discarded, so that the failure travels as the end block, behind
            // the good blocks.
            b.size = 0;
        }
        std::unique_lock lock(m_);
        // The block is read before there is room for it, so one more may be in hand beyond the
        // four queued.
        changed_.wait(lock, [this] { return stop_ || blocks_.size() < blocks_ahead; });
        if (stop_) return;
        const bool last = b.size == 0;
        failure_ = failure;
        blocks_.push_back(std::move(b));
        lock.unlock();
        changed_.notify_all();
        if (last) return;
    }
}

std::size_t read_ahead::read(char* buf, std::size_t n) {
    while (at_ == current_.size) {
        if (ended_) return 0;
        std::unique_lock lock(m_);
        changed_.wait(lock, [this] { return !blocks_.empty(); });
        current_ = std::move(blocks_.front());
        blocks_.pop_front();
        at_ = 0;
        if (current_.size == 0) {
            // Set before the rethrow: the failure is thrown once, and later calls return 0 instead
            // of waiting for a finished thread.
            ended_ = true;
            if (failure_) std::rethrow_exception(failure_);
            return 0;
        }
        lock.unlock();
        changed_.notify_all();
    }
    const std::size_t k = std::min(n, current_.size - at_);
    std::memcpy(buf, current_.data.get() + at_, k);
    at_ += k;
    return k;
}

}  // namespace voral::batch
