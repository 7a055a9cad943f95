// The two kinds of input: domain description files and CathDomall chains.

#include <new>

#include "assignment_checks.h"
#include "reasons.h"
#include "screen_one.h"
#include "voral/domain_file.h"
#include "voral/fatal_error.h"
#include "voral/input.h"
#include "voral/mem_stream.h"

namespace voral::batch {

screen_row screen_path(const std::string& path, const numbering_lookup& lookup, const screen_options& options) {
    try {
        domain_file file = load_domain_file(path, {options.max_input_size, read_limits{}.max_line});
        if (!file.load.ok) return error_row(path, "", file.error, options);
        // Text without a domain line is no domain file (binary, UTF-16), not an empty one.
        const bool not_domains = file.load.domains.empty() && file.any_text;
        if (not_domains && !options.checks.lenient)
            return error_row(path, "", no_domain_line(file.bytes).error, options);
        // The parser's remark on two domains with one identifier is said by the engine.
        const bool duplicates = find_duplicate_ids(file.load.domains).has_value();
        screen_row row = screen_domains(path, std::move(file.load.domains), lookup, options);
        const std::string messages = duplicates ? std::string() : one_line(file.messages);
        if (not_domains) row.reason += "; " + no_domain_line(file.bytes).remark;
        if (!messages.empty() && !row.error()) row.reason += (row.reason.empty() ? "" : "; ") + messages;
        return row;
    } catch (const read_error& e) {
        return error_row(path, "", e.what(), options);
    } catch (const fatal_error& e) {
        return error_row(path, "", path + ": " + e.what(), options);
    } catch (const std::bad_alloc&) {
        return error_row(path, "", path + ": " + out_of_memory(), options);
    }
}

screen_row screen_chain(cath_chain chain, const numbering_lookup& lookup, const screen_options& options) {
    if (!chain.error.empty()) return error_row(chain.name, chain.name.substr(0, 4), chain.error, options);
    try {
        return screen_domains(chain.name, std::move(chain.domains), lookup, options);
    } catch (const std::bad_alloc&) {
        return error_row(chain.name, chain.name.substr(0, 4), out_of_memory(), options);
    }
}

}  // namespace voral::batch
