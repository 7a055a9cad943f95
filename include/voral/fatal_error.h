#pragma once
// The exception that library routines throw where the package's programs used to end:
// the message is reported where it always was (standard error, standard output), then
// fatal_error carries it, with the exit status the program gives, up to the caller.
// kesto and mirel catch it in main and exit with that status.

#include <stdexcept>
#include <string>

namespace voral {

class fatal_error : public std::runtime_error {
public:
    fatal_error(const std::string& message, int status)
        : std::runtime_error(message), status_(status) {}
    // The exit status the program ends with (-1 for vze_error_fatal, 1 for KXfopen, ...).
    int status() const noexcept { return status_; }

private:
    int status_;
};

}  // namespace voral
