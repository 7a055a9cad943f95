#pragma once
// How a command's run fails, apart from its rows' ERRORs.

#include <string>

namespace voral::cli {

// A problem with the command line itself: the message, a short usage, status 2.
struct usage_error {
    std::string message;
};

// A run that cannot be done (a list or the output that cannot be read or written).
struct run_error {
    std::string message;
};

}  // namespace voral::cli
