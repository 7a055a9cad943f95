#pragma once
// The progress line of `voral screen` on a terminal: inputs done of total, rate and
// time left, rewritten in place at most a few times a second.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace voral::cli {

// "  1234/10000 inputs  850/s  0:10 left" for done of total after seconds; "1234 inputs
// 850/s" when the total is not known (0).
std::string progress_text(std::size_t done, std::size_t total, double seconds);

class progress_line {
public:
    explicit progress_line(std::FILE* out) : out_(out), start_(clock::now()) {}
    // Shows done of total unless the line was drawn less than a fifth of a second ago.
    void update(std::size_t done, std::size_t total);
    // Erases the line, if one was drawn.
    void clear();

private:
    using clock = std::chrono::steady_clock;
    std::FILE* out_;
    clock::time_point start_;
    clock::time_point last_{};
    bool drawn_ = false;
};

}  // namespace voral::cli
