#pragma once
// Loading a domain description file for the modern interfaces: gzip or plain, from a
// path or standard input, with the parser's messages kept instead of printed and every
// failure a reason, never a process exit.

#include <string>

#include "voral/input.h"
#include "voral/vzs_fenro_utils.h"

namespace voral {

// A domain description file as the loader read it: the load, the parser's messages as
// written, and when it did not load, why, as one line "<path>: <reason>".
struct domain_file {
    fenro_load load;
    std::string messages;
    std::string error;
    std::size_t bytes = 0;  // the size of the text read
    bool any_text = false;  // a line that is not blank or a comment ('#', '%')
};

// Reads path ("-": standard input). Structure files named in it are found relative to
// its own folder, wherever the caller runs. It is read a piece at a time and the load
// stops at a line longer than fenro_longest_line (load.exceeded, the reason naming the
// line). Throws read_error when the file cannot be read. Two of the parser's reports are
// reworded in error: a structure file not found names the paths tried (not the parser's
// fallback lookup), and a line too long names its number and the limit.
domain_file load_domain_file(const std::string& path, const read_limits& limits = {});

}  // namespace voral
