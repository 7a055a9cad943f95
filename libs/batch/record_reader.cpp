/*
 * Joins the read-ahead thread to the record cutter: with ahead set, lines_ pulls its bytes through
 * ahead_, else it gets an empty byte source.
 */
#include "record_reader.h"

namespace voral::batch {

// ahead_ is declared before lines_, so it exists when the lambda takes its pointer and is
// destroyed after lines_.
record_reader::record_reader(input_stream& in, char separator, std::size_t max_length, bool ahead)
    : ahead_(ahead ? std::make_unique<read_ahead>(in) : nullptr),
      lines_(in, separator, max_length,
             ahead_ ? line_reader::byte_source([r = ahead_.get()](char* buf, std::size_t n) { return r->read(buf, n); })
                    : line_reader::byte_source()) {}

}  // namespace voral::batch
