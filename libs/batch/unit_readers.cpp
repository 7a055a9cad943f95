/*
 * Hands out input units one at a time through next(), which returns nothing once the source is
 * spent. One reader gives the source's name as its single unit, without opening it; the other
 * reads on to the next record it may give and copies that into a unit of its own.
 */
#include "unit_readers.h"

#include <optional>

#include "reasons.h"
#include "record_reader.h"

namespace voral::batch {

namespace {

class one_unit : public unit_reader {
public:
    explicit one_unit(std::string source) : source_(std::move(source)) {}
    std::optional<input_unit> next() override {
        if (given_) return std::nullopt;
        given_ = true;
        return input_unit{source_, 0, {}, {}};
    }

private:
    std::string source_;
    bool given_ = false;
};

class record_units : public unit_reader {
public:
    record_units(const std::string& source, char separator, std::size_t max_length, bool skip_blank)
        : in_(source, no_limits),
          records_(in_, separator, max_length),
          separator_(separator),
          skip_blank_(skip_blank) {}

    std::optional<input_unit> next() override {
        std::string_view r;
        while (records_.next(r)) {
            // Among NUL-separated names a trailing carriage return is kept, as part of the name.
            if (separator_ == '\n' && r.ends_with('\r')) r.remove_suffix(1);
            if (skip_blank_ && r.find_first_not_of(" \t\r\v\f") == std::string_view::npos) continue;
            input_unit unit{std::string(r), records_.number(), {}, {}};
            // The unit is still returned with its error set, so one bad line does not end the
            // reading.
            if (separator_ != '\0' && r.find('\0') != std::string_view::npos)
                unit.error = nul_in_line(in_.name(), unit.line);
            return unit;
        }
        return std::nullopt;
    }

private:
    // Must stay declared before records_, which is built on it: members are initialised in
    // declaration order.
    input_stream in_;
    record_reader records_;
    char separator_;
    bool skip_blank_;
};

}  // namespace

std::unique_ptr<unit_reader> whole_source(const std::string& source) { return std::make_unique<one_unit>(source); }

std::unique_ptr<unit_reader> records_of(const std::string& source, char separator, std::size_t max_length,
                                        bool skip_blank) {
    return std::make_unique<record_units>(source, separator, max_length, skip_blank);
}

}  // namespace voral::batch
