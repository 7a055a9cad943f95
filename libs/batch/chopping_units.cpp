#include "chopping_units.h"

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <span>
#include <new>
#include <exception>
#include <utility>
#include <string_view>
#include <vector>

#include "reasons.h"
#include "record_reader.h"
#include "screen_one.h"
#include "voral/chopping.h"
#include "voral/screen_chopping.h"

namespace voral::batch {

namespace {

// A chain line of some kilobytes holds hundreds of domains; far longer is no table.
constexpr std::size_t max_chopping_line = 1024 * 1024;

// The table read as the engine reads it: overlaps are judged by screen_chopping on the
// chain's numbering, not by number here.
chopping_options reading_options(const screen_options& options, const std::string& source) {
    chopping_options o = options.table.reading;
    o.check_overlaps = false;
    o.chain_id = chopping_file_chain(source);
    return o;
}

// A table read ahead on a thread of its own must be a file, which ends.
bool regular_file(const std::string& source) {
    std::error_code e;
    return source != "-" && std::filesystem::is_regular_file(source, e);
}

class chopping_units : public unit_reader {
public:
    chopping_units(const std::string& source, const screen_options& options)
        : in_(source, no_limits), lines_(in_, '\n', max_chopping_line, regular_file(source)),
          stream_(reading_options(options, source), options.table.detect, in_.name()) {}

    // A line that cannot be read (one over the bound) ends the table: the chains
    // finished before it are given first, then its error is thrown.
    std::optional<input_unit> next() override {
        while (ready_.empty() && !ended_) {
            std::string_view line;
            if (read_line(line)) {
                for (chopping_chain& c : stream_.add(line, static_cast<int>(lines_.number())))
                    ready_.push_back(std::move(c));
            } else {
                ended_ = true;
                try {
                    for (chopping_chain& c : stream_.finish()) ready_.push_back(std::move(c));
                } catch (const read_error&) {
                    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
                    throw;
                }
            }
        }
        if (ready_.empty()) {
            if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
            return std::nullopt;
        }
        chopping_chain chain = std::move(ready_.front());
        ready_.pop_front();
        input_unit unit;
        unit.text = chain.id;
        unit.line = static_cast<std::size_t>(chain.line);
        unit.parsed = std::move(chain);
        return unit;
    }

private:
    // The next line of the stream, false at its end or at a line that cannot be read.
    bool read_line(std::string_view& r) {
        try {
            return lines_.next(r);
        } catch (const read_error&) {
            failure_ = std::current_exception();
        }
        return false;
    }

    input_stream in_;
    record_reader lines_;
    chopping_stream stream_;
    std::exception_ptr failure_;
    std::deque<chopping_chain> ready_;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<unit_reader> open_choppings(const std::string& source, const screen_options& options) {
    return std::make_unique<chopping_units>(source, options);
}

std::optional<screen_row> screen_chopping_unit(input_unit&& unit, const numbering_lookup& lookup,
                                               const screen_options& options) {
    return voral::screen_chopping(std::move(std::any_cast<chopping_chain&>(unit.parsed)), lookup, options);
}

}  // namespace voral::batch
