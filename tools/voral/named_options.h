#pragma once
// The options a command line may name, so that the command builds a parser of those
// alone. CLI11 checks each option it adds against every option added before, and
// building the parser of every option cost more than screening one file.

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace voral::cli {

class named_options {
public:
    // Every option: the whole parser.
    named_options() = default;

    // The options words may name: "--name" and "--name=value" name one; a word that
    // starts with a single '-' (a cluster, "-qj2") may name an option of each of its
    // letters. Every option when a word may ask for help or the version, which only the
    // whole parser gives.
    static named_options in(const std::vector<std::string_view>& words);

    // Whether an option of these CLI11 names ("-j,--jobs", "--kesto") may be named. A
    // positional one ("files") always may.
    bool wants(std::string_view names) const;

    bool every() const { return every_; }

private:
    bool every_ = true;
    std::vector<std::string> long_names_;
    std::bitset<256> short_names_;
};

}  // namespace voral::cli
