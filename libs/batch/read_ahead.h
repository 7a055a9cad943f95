#pragma once
// Reads an input_stream on a thread of its own, a few blocks ahead of its reader: the
// inflating of a gzip table then runs beside the thread that cuts it into units, instead
// of taking half of that thread's time. For files only: a thread blocked on a pipe that
// never ends could not be stopped.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "voral/input.h"

namespace voral::batch {

class read_ahead {
public:
    explicit read_ahead(input_stream& in);
    ~read_ahead();  // stops the thread (at most one block read after)
    read_ahead(const read_ahead&) = delete;
    read_ahead& operator=(const read_ahead&) = delete;

    // As input_stream::read: at most n bytes into buf, 0 only at the end; throws what
    // reading the stream threw, once the bytes before it are read.
    std::size_t read(char* buf, std::size_t n);

private:
    // Bytes read, left as read(2) wrote them: a block is not cleared first, which for a
    // table of a hundred megabytes was as many bytes of memset.
    struct block {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
    };
    void fill();

    input_stream& in_;
    std::mutex m_;
    std::condition_variable changed_;
    std::deque<block> blocks_;  // read, not yet taken; an empty block: the end
    std::exception_ptr failure_;
    bool stop_ = false;
    block current_;  // the block being taken
    std::size_t at_ = 0;
    bool ended_ = false;
    std::thread thread_;  // last: started once the rest is ready
};

}  // namespace voral::batch
