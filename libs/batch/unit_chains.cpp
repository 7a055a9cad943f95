#include "unit_chains.h"

#include <new>

#include "chopping_units.h"
#include "reasons.h"
#include "screen_one.h"
#include "voral/boundary_map.h"
#include "voral/domain_file.h"
#include "voral/fatal_error.h"
#include "voral/screen_chopping.h"

namespace voral::batch {

namespace {

// A table's chain (a CathDomall line's, a chopping table's) named by its id, its record
// kept for the kind's screen.
template <class Chain>
unit_chain table_chain(const std::string& id, Chain&& chain, std::size_t place) {
    unit_chain c;
    c.input = id;
    c.code = id;
    c.error = chain.error;
    c.domains = chain.domains;
    c.parsed = std::forward<Chain>(chain);
    c.place = place;
    return c;
}

}  // namespace

// A domain file's domains; its screen reads the file again, as screen_path reads any
// domain file (its messages and checks are the screen's): a domain file is small.
void domain_file_chains(input_unit&& unit, std::size_t place, const screen_options& options,
                        std::vector<unit_chain>& out) {
    unit_chain& c = out.emplace_back();
    c.input = unit.text;
    c.place = place;
    if (!unit.error.empty()) {
        c.error = std::move(unit.error);
        return;
    }
    try {
        domain_file file = load_domain_file(c.input, {options.max_input_size, read_limits{}.max_line});
        if (!file.load.ok)
            c.error = file.error;
        else
            c.domains = std::move(file.load.domains);
    } catch (const read_error& e) {
        c.error = e.what();
    } catch (const fatal_error& e) {
        c.error = c.input + ": " + e.what();
    } catch (const std::bad_alloc&) {
        c.error = c.input + ": " + out_of_memory();
    }
    if (!c.domains.empty()) c.code = pdb_code(c.domains.front().id);
}

screen_row screen_domain_file_chain(const unit_chain& chain, const numbering_lookup& lookup,
                                    const screen_options& options) {
    if (!chain.error.empty()) return error_row(chain.input, "", chain.error, options);
    return screen_path(chain.input, lookup, options);
}

void cath_chains_of(input_unit&& unit, std::size_t place, const screen_options&, std::vector<unit_chain>& out) {
    std::optional<cath_chain> chain = read_cath_line(unit.text, static_cast<int>(unit.line));
    if (!chain) return;  // a comment or blank line
    const std::string id = chain->name;
    out.push_back(table_chain(id, std::move(*chain), place));
}

screen_row screen_cath_chain(const unit_chain& chain, const numbering_lookup& lookup, const screen_options& options) {
    return screen_chain(std::any_cast<const cath_chain&>(chain.parsed), lookup, options);
}

void chopping_chains_of(input_unit&& unit, std::size_t, const screen_options&, std::vector<unit_chain>& out) {
    std::vector<chopping_chain> chains;
    try {
        chains = read_chopping_unit(unit);
    } catch (const std::bad_alloc&) {
        // No memory for the block's chains: one ERROR row for it, named by its first line.
        unit_chain& c = out.emplace_back();
        c.input = unit.text.substr(0, std::min(unit.text.find('\n'), unit.text.size()));
        c.code = c.input;
        c.error = out_of_memory();
        c.place = unit.block->first_place;
        return;
    }
    for (std::size_t k = 0; k < chains.size(); ++k) {
        const std::string id = chains[k].id;
        out.push_back(table_chain(id, std::move(chains[k]), unit.block->first_place + k));
    }
}

screen_row screen_chopping_chain(const unit_chain& chain, const numbering_lookup& lookup,
                                 const screen_options& options) {
    if (!chain.parsed.has_value()) return error_row(chain.input, chain.code, chain.error, options);
    return voral::screen_chopping(std::any_cast<const chopping_chain&>(chain.parsed), lookup, options);
}

}  // namespace voral::batch
