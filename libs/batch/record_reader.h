#pragma once
// The records of a stream, one at a time: lines, or NUL-terminated names (find -print0),
// as voral::line_reader cuts them, read on a thread ahead where asked. A record longer
// than the reader's bound stops the reading with a read_error, so that a file that is not
// of the kind expected (a disk image, /dev/zero) costs no more memory than the bound.

#include <cstddef>
#include <memory>
#include <string_view>

#include "read_ahead.h"
#include "voral/input.h"

namespace voral::batch {

class record_reader {
public:
    // Records of in separated by separator; none longer than max_length bytes. ahead:
    // in is read on a thread of its own, some blocks ahead (a file, never a pipe).
    record_reader(input_stream& in, char separator, std::size_t max_length, bool ahead = false);
    // The next record, without its separator (a carriage return before a line feed is
    // kept: what a record holds is the reader's caller's to judge), and a UTF-8 byte
    // order mark before the first dropped. A last record without a separator counts; an
    // empty stream has none. Valid until the next call.
    bool next(std::string_view& record) { return lines_.next(record); }
    // The next whole records as line_reader::next_lines gives them, separators and all
    // (nothing dropped: a caller takes them by the block once past the first).
    bool next_records(std::string_view& records) { return lines_.next_lines(records); }
    // The 1-based number of the record last given.
    std::size_t number() const { return lines_.number(); }

private:
    std::unique_ptr<read_ahead> ahead_;
    line_reader lines_;
};

}  // namespace voral::batch
