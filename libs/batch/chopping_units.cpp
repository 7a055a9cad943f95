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
// Lines looked at to tell a table's format: a header row is first, and a few data lines
// agree on a shape.
constexpr std::size_t lines_to_detect = 20;

struct held_line {
    std::string text;
    std::size_t number = 0;
};

// A unit of lines, parsed by a worker: the table's format, and the first line of the
// chain's earlier lines where its id came back after other chains (0: none).
struct table_lines {
    std::shared_ptr<const chopping_options> reading;  // what the table's header row and name told too
    int earlier = 0;
    bool right_after = false;  // the chain before was this one: it is given again at once
    std::vector<int> numbers;  // as chopping_lines'
};

// The table read as the engine reads it: overlaps are judged by screen_chopping on the
// chain's numbering, not by number here.
chopping_options reading_options(const screen_options& options, chopping_format format) {
    chopping_options o = options.table.reading;
    o.format = format;
    o.check_overlaps = false;
    return o;
}

bool per_row(chopping_format f) { return chopping_format_per_row(f); }

// The chain a file of one chain is of (a Merizo .idx map): its name without folders,
// ".gz" and its last extension. Standard input and a descriptor's path name none.
std::string chain_of_file(const std::string& source) {
    if (source == "-" || source.starts_with("/dev/fd/") || source.starts_with("/proc/self/fd/")) return "";
    std::filesystem::path p = std::filesystem::path(source).filename();
    if (p.extension() == ".gz") p = p.stem();
    return p.stem().string();
}
// Not a blank or comment line, as the table readers tell them.
bool data_line(std::string_view line) { return chopping_line_id(line, chopping_options{}).has_value(); }

// The format more than half of the lines have alone, for a table whose first lines hold
// a malformed one (which then makes an ERROR row, not a table refused whole).
std::optional<chopping_format> most_lines_format(const std::vector<std::string_view>& lines) {
    std::size_t data = 0;
    std::array<std::size_t, chopping_format_count> votes{};
    for (const std::string_view line : lines) {
        if (!data_line(line)) continue;
        ++data;
        if (const auto f = detect_chopping_format(std::span(&line, 1))) ++votes[static_cast<std::size_t>(*f)];
    }
    for (std::size_t f = 0; f < votes.size(); ++f)
        if (2 * votes[f] > data) return static_cast<chopping_format>(f);
    return std::nullopt;
}

// A table read ahead on a thread of its own must be a file, which ends.
bool regular_file(const std::string& source) {
    std::error_code e;
    return source != "-" && std::filesystem::is_regular_file(source, e);
}

class chopping_units : public unit_reader {
public:
    chopping_units(const std::string& source, const screen_options& options)
        : in_(source, no_limits), lines_(in_, '\n', max_chopping_line, regular_file(source)) {
        format_ = options.table.detect ? detect() : options.table.reading.format;
        reading_ = reading_options(options, format_);
        reading_.chain_id = chain_of_file(source);
        reader_.emplace(reading_);
        if (!per_row(format_)) drop_header();
        shared_reading_ = std::make_shared<const chopping_options>(reading_);
    }

    // A line that cannot be read (one over the bound) ends the table: the chains
    // finished before it are given first, then its error is thrown.
    std::optional<input_unit> next() override {
        std::optional<input_unit> unit = per_row(format_) ? next_chain()
                                         : format_ == chopping_format::ted ? next_lines()
                                                                           : next_one_line();
        if (!unit && failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
        return unit;
    }

private:
    // The next line of the stream, false at its end or at a line that cannot be read.
    bool read_line(std::string_view& r) {
        if (read_ended_) return false;
        try {
            if (lines_.next(r)) return true;
        } catch (const read_error&) {
            failure_ = std::current_exception();
        }
        read_ended_ = true;
        return false;
    }

    // The format of the first lines, whose data lines are kept for the units; blank and
    // comment lines are looked at for a header and dropped, however many there are.
    chopping_format detect() {
        std::size_t data = 0;
        std::string_view r;
        std::optional<chopping_format> header;
        while (data < lines_to_detect && !header && read_line(r)) {
            header = chopping_header_format(r);
            if (!data_line(r)) continue;
            held_.push_back({std::string(r), lines_.number()});
            ++data;
        }
        if (header) return *header;
        if (data == 0) {  // no chain: any format reads none
            if (failure_) std::rethrow_exception(failure_);
            return chopping_format::ted;
        }
        std::vector<std::string_view> first;
        for (const held_line& l : held_) first.push_back(l.text);
        if (const auto f = detect_chopping_format(first)) return *f;
        if (const auto f = most_lines_format(first)) return *f;
        if (failure_) std::rethrow_exception(failure_);
        throw read_error(in_.name() + ": not a chopping table of a known format by its first lines (name the format: " +
                         chopping_format_names() + ")");
    }

    // A header row, told as the reader of the whole text tells it, makes no unit; the
    // chopping_reader of a one-domain-a-row table drops its own.
    void drop_header() {
        std::string_view r;
        while (held_.empty() && read_line(r))
            if (data_line(r)) held_.push_back({std::string(r), lines_.number()});
        if (!held_.empty() && chopping_header_line(held_.front().text, reading_)) held_.pop_front();
    }

    bool next_line(held_line& line) {
        if (!held_.empty()) {
            line = std::move(held_.front());
            held_.pop_front();
            return true;
        }
        std::string_view r;
        if (!read_line(r)) return false;
        line.text.assign(r);
        line.number = lines_.number();
        return true;
    }

    // A unit of lines whose chain id, if any, is remembered: one seen before, with
    // other chains between, is told to the worker.
    input_unit lines_unit(std::string text, std::size_t number, std::vector<int> numbers = {}) {
        table_lines parsed{shared_reading_, 0, false, std::move(numbers)};
        const std::string_view first = std::string_view(text).substr(0, text.find('\n'));
        if (const std::optional<std::string_view> id = chopping_line_id(first, reading_); id && !id->empty()) {
            parsed.right_after = *id == last_id_;
            last_id_.assign(*id);
            if (const std::optional<int> before = seen_.find(*id)) parsed.earlier = *before;
            else seen_.add(*id, static_cast<int>(number));
        }
        input_unit unit;
        unit.text = std::move(text);
        unit.line = number;
        unit.parsed = std::move(parsed);  // the rest of the table's options are the run's
        return unit;
    }

    std::optional<input_unit> next_one_line() {
        held_line line;
        while (next_line(line))
            if (data_line(line.text)) return lines_unit(std::move(line.text), line.number);
        return std::nullopt;
    }

    // The lines of a chain, which may be several in ted, are told by their first fields
    // alone: the workers parse them.
    std::optional<input_unit> next_lines() {
        std::optional<chopping_lines> lines;
        while (!lines && !ended_) {
            std::string_view r;
            if (!held_.empty()) {
                // The lines not held between these were blank or comment lines.
                line_grouper_.passed_over(static_cast<int>(held_.front().number) - 1);
                lines = line_grouper_.add(held_.front().text, static_cast<int>(held_.front().number));
                held_.pop_front();
                if (held_.empty()) line_grouper_.passed_over(static_cast<int>(lines_.number()));
            } else if (read_line(r)) {
                lines = line_grouper_.add(r, static_cast<int>(lines_.number()));
            } else {
                lines = line_grouper_.finish();
                ended_ = true;
            }
        }
        if (!lines) return std::nullopt;
        return lines_unit(std::move(lines->text), static_cast<std::size_t>(lines->line), std::move(lines->numbers));
    }

    std::optional<input_unit> next_chain() {
        while (ready_.empty() && !ended_) {
            held_line line;
            if (next_line(line)) {
                for (chopping_chain& c : reader_->add(line.text, static_cast<int>(line.number)))
                    ready_.push_back(std::move(c));
            } else {
                for (chopping_chain& c : reader_->finish()) ready_.push_back(std::move(c));
                ended_ = true;
            }
        }
        if (ready_.empty()) return std::nullopt;
        chopping_chain chain = std::move(ready_.front());
        ready_.pop_front();
        input_unit unit;
        unit.text = chain.id;
        unit.line = static_cast<std::size_t>(chain.line);
        unit.parsed = std::move(chain);
        return unit;
    }

    input_stream in_;
    record_reader lines_;
    chopping_format format_ = chopping_format::ted;
    chopping_options reading_;
    std::shared_ptr<const chopping_options> shared_reading_;
    std::optional<chopping_reader> reader_;
    finished_chains seen_;  // of one-chain-a-line tables (the reader keeps its own)
    std::string last_id_;   // of the unit before
    std::exception_ptr failure_;
    bool read_ended_ = false;
    chopping_line_grouper line_grouper_;
    std::deque<held_line> held_;
    std::deque<chopping_chain> ready_;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<unit_reader> open_choppings(const std::string& source, const screen_options& options) {
    return std::make_unique<chopping_units>(source, options);
}

std::optional<chopping_chain> read_chopping_unit(input_unit& unit) {
    if (auto* chain = std::any_cast<chopping_chain>(&unit.parsed)) return std::move(*chain);
    const auto& parsed = std::any_cast<const table_lines&>(unit.parsed);
    std::optional<chopping_chain> chain =
        read_chopping_lines(unit.text, static_cast<int>(unit.line), *parsed.reading, parsed.numbers);
    if (!chain) return std::nullopt;
    if (parsed.earlier > 0) {
        chain->error = chain_comes_back(chain->id, chain->line, parsed.earlier, parsed.right_after);
        chain->domains.clear();
        chain->long_chain.clear();
    }
    return chain;
}

std::optional<screen_row> screen_chopping_unit(input_unit&& unit, const numbering_lookup& lookup,
                                               const screen_options& options) {
    std::optional<chopping_chain> chain;
    try {
        chain = read_chopping_unit(unit);
    } catch (const std::bad_alloc&) {
        unit.text.resize(std::min(unit.text.find('\n'), unit.text.size()));  // a row is one line
        return error_row(std::move(unit.text), "", out_of_memory(), options);
    }
    if (!chain) return std::nullopt;
    return voral::screen_chopping(std::move(*chain), lookup, options);
}

}  // namespace voral::batch
