#pragma once
// A command's options, added to its CLI11 parser only where the command line may name
// them (named_options): an option it cannot name is never built.

#include <CLI/CLI.hpp>
#include <string>
#include <utility>

#include "named_options.h"

namespace voral::cli {

// An option as it is declared, whether built or not: what is said of one not built
// (its value's name, its check) is dropped with it.
struct option_ref {
    CLI::Option* option = nullptr;

    option_ref type_name(std::string name) const {
        if (option) option->type_name(std::move(name));
        return *this;
    }
    option_ref check(const CLI::Validator& validator) const {
        if (option) option->check(validator);
        return *this;
    }
    // Two options that may not be given together: unless both are built, not both are
    // given.
    option_ref excludes(option_ref other) const {
        if (option && other.option) option->excludes(other.option);
        return *this;
    }
};

class option_adder {
public:
    option_adder(CLI::App& command, const named_options& named) : command_(command), named_(named) {}

    template <typename T>
    option_ref option(const std::string& names, T& into, const std::string& help) {
        return {named_.wants(names) ? command_.add_option(names, into, help) : nullptr};
    }
    option_ref flag(const std::string& names, bool& into, const std::string& help) {
        return {named_.wants(names) ? command_.add_flag(names, into, help) : nullptr};
    }

private:
    CLI::App& command_;
    const named_options& named_;
};

}  // namespace voral::cli
