// Feeds bytes as a source to the table kinds (lists, NUL-separated lists, CathDomall,
// chopping tables): the units must be the records of the bytes (a byte order mark before
// the first dropped), in order, and every
// CathDomall unit must screen to a row or to nothing without touching a file; every
// chopping table's unit, its format recognised or named by the first byte, screens in
// sequential numbering and against a missing numbering to a row with words a row has,
// and a table of a named format streams to the rows of the chains read_choppings reads.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "voral/chopping.h"
#include "voral/input.h"
#include "voral/input_kinds.h"
#include "voral/screen_batch.h"
#include "voral/screen_chopping.h"

namespace {

// The records of text cut by separator, as a reader of lines gives them.
std::vector<std::string> records(std::string_view text, char separator) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        std::string_view r = text.substr(0, at);
        text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
        if (separator == '\n' && r.ends_with('\r')) r.remove_suffix(1);
        out.emplace_back(r);
    }
    return out;
}

bool blank(std::string_view s) { return s.find_first_not_of(" \t\r\v\f") == std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("units", 0);
    if (fd < 0) std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();

    // gzip data is inflated first: its records are not those of the bytes.
    const bool gzip = size >= 2 && data[0] == 0x1f && data[1] == 0x8b;
    const voral::dssp_numbering none{"", {}, "no numbering in this run"};
    const voral::numbering_lookup lookup = [&](const std::string&) -> const voral::dssp_numbering& { return none; };
    for (const char* name : {"files-from", "cath-domall"}) {
        for (bool nul : {false, true}) {
            if (nul && std::string_view(name) == "cath-domall") continue;
            voral::screen_options options;
            options.null_separated = nul;
            const voral::input_kind& kind = *voral::input_kind_named(name);
            std::vector<std::string> expected = records(voral::without_bom(text), nul ? '\0' : '\n');
            std::erase_if(expected, blank);  // both kinds skip lines of blanks alone
            std::size_t i = 0;
            try {
                auto reader = kind.open(path, options);
                while (auto unit = reader->next()) {
                    if (!gzip && (i >= expected.size() || unit->text != expected[i])) std::abort();
                    ++i;
                    if (!nul && unit->text.find('\0') != std::string::npos && unit->error.empty()) std::abort();
                    std::vector<voral::screen_row> rows;
                    if (std::string_view(name) == "cath-domall")
                        kind.screen(std::move(*unit), 0, lookup, options, rows);
                }
                if (!gzip && i != expected.size()) std::abort();
            } catch (const voral::read_error&) {
                // A record over the kind's bound, or gzip data that does not inflate.
            }
        }
    }
    const voral::input_kind& choppings = *voral::input_kind_named("choppings");
    for (const bool named : {false, true}) {
        voral::screen_options options;
        if (named && size > 0) options.table.give_format(static_cast<voral::chopping_format>(data[0] % 6));
        // The reasons of the rows of the whole text's chains, in sequential numbering.
        std::vector<std::string> whole, streamed;
        if (!options.table.detect && !gzip) {
            voral::screen_options sequential = options;
            sequential.numbering.kind = voral::numbering_kind::sequential;
            voral::chopping_options as_the_engine = options.table.reading;
            as_the_engine.check_overlaps = false;  // judged on the numbering by screen_chopping
            for (voral::chopping_chain& c : voral::read_choppings(text, as_the_engine))
                whole.push_back(voral::screen_chopping(std::move(c), lookup, sequential).reason);
        }
        try {
            auto reader = choppings.open(path, options);
            while (auto unit = reader->next()) {
                for (const voral::numbering_kind numbering :
                     {voral::numbering_kind::sequential, voral::numbering_kind::files}) {
                    options.numbering.kind = numbering;
                    std::vector<voral::screen_row> rows;
                    choppings.screen(voral::input_unit(*unit), 0, lookup, options, rows);
                    for (const voral::screen_row& r : rows) {
                        const voral::screen_row* row = &r;
                        if (numbering == voral::numbering_kind::sequential) streamed.push_back(row->reason);
                        using voral::verdict;
                        const bool error = row->kesto == verdict::error;
                        if (error != (row->mirel == verdict::error) || (error && row->reason.empty())) std::abort();
                        if (!error && row->kesto != verdict::pass && row->kesto != verdict::fail) std::abort();
                        if (numbering == voral::numbering_kind::files && !row->error() && row->mirel != verdict::none)
                            std::abort();  // nothing but a chain without domains needs no numbering
                    }
                }
            }
            if (!options.table.detect && !gzip && streamed != whole) std::abort();
        } catch (const voral::read_error&) {
            // A line over the bound, a table of no known format, gzip that does not inflate.
        }
    }
    return 0;
}
