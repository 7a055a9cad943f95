#pragma once
// The ways sources are cut into units: a source that is itself the unit (a domain
// file), and the records of a file read as it is screened (a list of paths, the lines
// of a table).

#include <cstddef>
#include <memory>
#include <string>

#include "voral/input_kinds.h"

namespace voral::batch {

// The source's own name, as the one unit.
std::unique_ptr<unit_reader> whole_source(const std::string& source);

// The records of source (lines, or NUL-terminated names with separator '\0'), each a
// unit numbered by its record; a record over max_length bytes ends the reading with a
// read_error. skip_blank drops records of blanks alone (counted, not given). In lines,
// a carriage return before the line feed is dropped, and a line holding a NUL becomes a
// unit whose error says so: such a list was meant to be read with NUL separators.
std::unique_ptr<unit_reader> records_of(const std::string& source, char separator, std::size_t max_length,
                                        bool skip_blank);

}  // namespace voral::batch
