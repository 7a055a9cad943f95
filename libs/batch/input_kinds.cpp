// The table of input kinds. A kind is a way to cut a source into units and a way to
// screen a unit; `voral screen` and the Python module take every kind from here.

#include "voral/input_kinds.h"

#include <array>

#include "chopping_units.h"
#include "screen_one.h"
#include "unit_chains.h"
#include "unit_readers.h"
#include "voral/cath_domall.h"

namespace voral {

using namespace batch;

namespace {

// A path in a list is at most PATH_MAX bytes; far longer is not a list.
constexpr std::size_t max_list_record = 64 * 1024;
// A CathDomall line of a chain with hundreds of domains is some kilobytes.
constexpr std::size_t max_table_line = 1024 * 1024;

std::unique_ptr<unit_reader> open_domain_file(const std::string& source, const screen_options&) {
    return whole_source(source);
}

void screen_domain_file(input_unit&& unit, std::size_t place, const numbering_lookup& lookup,
                        const screen_options& options, std::vector<screen_row>& out) {
    screen_row& row = out.emplace_back(!unit.error.empty() ? error_row(std::move(unit.text), "", unit.error, options)
                                                           : screen_path(unit.text, lookup, options));
    row.place = place;
}

std::unique_ptr<unit_reader> open_list(const std::string& source, const screen_options& options) {
    return records_of(source, options.null_separated ? '\0' : '\n', max_list_record, true);
}

std::unique_ptr<unit_reader> open_cath_domall(const std::string& source, const screen_options&) {
    return records_of(source, '\n', max_table_line, true);
}

void screen_cath_unit(input_unit&& unit, std::size_t place, const numbering_lookup& lookup,
                      const screen_options& options, std::vector<screen_row>& out) {
    std::optional<cath_chain> chain = read_cath_line(unit.text, static_cast<int>(unit.line));
    if (!chain) return;  // a comment or blank line
    out.push_back(screen_chain(std::move(*chain), lookup, options));
    out.back().place = place;
}

// Where the kinds named below stand in the table.
enum kind_place : std::size_t { domain_file_place = 0, cath_domall_place = 2, choppings_place = 3 };

const std::array kinds{
    input_kind{"domain-file", "FILE", "Domain description files ('-': standard input)", false, open_domain_file,
               screen_domain_file, domain_file_chains, screen_domain_file_chain},
    input_kind{"files-from", "LIST", "Read the paths of domain files from LIST, one per line ('-': standard input)",
               false, open_list, screen_domain_file, domain_file_chains, screen_domain_file_chain},
    input_kind{"cath-domall", "FILE", "Take every chain of a CathDomall file (CDF 2.0) instead of domain files", true,
               open_cath_domall, screen_cath_unit, cath_chains_of, screen_cath_chain},
    input_kind{"choppings", "FILE",
               "Take every chain of a chopping table (TED, consensus, TED domains, CATH-B, ECOD, "
               "generic; '-': standard input) instead of domain files",
               true, open_choppings, screen_chopping_unit, chopping_chains_of, screen_chopping_chain, "table"},
};

}  // namespace

std::span<const input_kind> input_kinds() { return kinds; }

const input_kind* input_kind_named(std::string_view name) {
    for (const input_kind& k : kinds)
        if (k.name == name) return &k;
    return nullptr;
}

const input_kind& domain_file_kind() { return kinds[domain_file_place]; }
const input_kind& cath_domall_kind() { return kinds[cath_domall_place]; }
const input_kind& choppings_kind() { return kinds[choppings_place]; }

}  // namespace voral
