#pragma once
// Reading outside files for the modern interfaces (the voral command, the batch engine,
// the Python module): gzip content is inflated transparently, recognised by its first
// bytes whatever the file's name, and failures are exceptions whose message names the
// file. The spec's own readers keep their own opening and messages.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace voral {

// A file that cannot be read as the reader needs it. what() names the file and, where
// there is one, the line: "<path>: <reason>" or "<path>:<line>: <reason>".
class read_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole content of path, inflated when it is gzip data ("-" is standard input).
// Throws read_error("<path>: <system text>") when it cannot be opened or read (a
// directory included), and read_error("<path>: <zlib's reason>") for broken gzip data.
std::string read_input(const std::string& path);

// The same for a stream already open (name is what messages call it).
std::string read_input(std::FILE* f, const std::string& name);

}  // namespace voral
