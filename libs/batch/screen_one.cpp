#include "screen_one.h"

#include <algorithm>

#include "assignment_checks.h"
#include "voral/mem_stream.h"
#include "reasons.h"
#include "row_map.h"
#include "sequential_numbering.h"
#include "table_chain.h"
#include "voral/boundary_map.h"
#include "voral/chopping.h"
#include "voral/single_domain.h"
#include "voral/small_insertion.h"

namespace voral::batch {

screen_row error_row(std::string input, std::string code, std::string reason,
                     const screen_options& options) {
    screen_row row;
    row.input = std::move(input);
    row.code = std::move(code);
    if (options.kesto) row.kesto = "ERROR";
    if (options.mirel) row.mirel = "ERROR";
    row.reason = std::move(reason);
    return row;
}

namespace {

// The verdict word a test wrote ("PASS " / "FAIL "), without its blank.
std::string verdict(const std::string& written) {
    return written.substr(written.size() >= 5 ? written.size() - 5 : 0, 4);
}

void add(std::string& reason, const std::string& part) {
    if (part.empty()) return;
    if (!reason.empty()) reason += "; ";
    reason += part;
}

std::size_t count_of(const std::string& text, std::string_view word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

}  // namespace

namespace {

// Each thread's streams for what the screens write, emptied for each use.
enum stream_slot { said_slot, mirel_slot, kesto_slot };
mem_stream& reused_stream(stream_slot slot) {
    thread_local mem_stream streams[3];
    mem_stream& s = streams[slot];
    s.clear();
    return s;
}

// The screens' flow for the domains of one protein, code given. same_protein: every
// domain's identifier must name code's protein (domain files and CathDomall, whose
// identifiers carry it); tables of chains name the chain once, in code.
screen_row screen_read_protein(std::string input, std::string code, std::vector<domain_loc> domains,
                               std::optional<int> nres, bool same_protein, std::optional<int> overlap_line,
                               const numbering_lookup& lookup, const screen_options& options) {
    screen_row row;
    row.input = std::move(input);
    row.code = std::move(code);  // a domain file without domains has none; a table's chain has its id
    if (domains.empty()) {  // kesto passes a file without domains; mirel gives no verdict
        if (options.kesto) row.kesto = "PASS";
        if (options.mirel) row.mirel = "NONE";
        row.reason = no_domain();
        return row;
    }
    row.single_residue_domains = std::all_of(domains.begin(), domains.end(), [](const domain_loc& d) {
        for (std::size_t k = 0; k < d.start.size() && k < d.end.size(); ++k)
            if (d.type[k] != SEG_RANGE || d.start[k].n != d.end[k].n || d.start[k].in != d.end[k].in) return false;
        return true;
    });
    // What the screens would read as something else: an ERROR row, or under --lenient
    // a remark on the classic verdict. Checks of the file alone come before the lookup.
    std::string notes;
    std::string refusal;
    const auto refused = [&](std::string error, const std::string& remark) {
        if (options.lenient) add(notes, remark);
        else refusal = std::move(error);
        return !options.lenient;
    };
    std::shared_ptr<const domain_map> map;
    const auto refusal_row = [&] {
        screen_row error = error_row(std::move(row.input), row.code, refusal, options);
        error.map = map;
        return error;
    };

    if (const auto dup = find_duplicate_ids(domains)) {
        const std::string& id = domains[static_cast<std::size_t>(dup->first)].id;
        if (refused(duplicate_id(id, dup->first + 1, dup->second + 1),
                    duplicate_id_remark(id, dup->first + 1, dup->second + 1)))
            return refusal_row();
    }
    if (const auto other = same_protein ? find_other_protein(domains, row.code) : std::nullopt) {
        const std::string& id = domains[static_cast<std::size_t>(*other)].id;
        if (refused(several_proteins(row.code, id, pdb_code(id)),
                    several_proteins_remark(row.code, id, pdb_code(id))))
            return refusal_row();
    }
    // The numbering file's, or none: sequential numbering is settled from the domains.
    const dssp_numbering* dssp = nullptr;
    sequential_plan plan;
    if (options.numbering == numbering_kind::sequential) {
        plan = plan_sequential(domains, nres, options.max_residues);
        if (!plan.error.empty()) return error_row(std::move(row.input), row.code, plan.error, options);
    } else {
        dssp = &lookup(row.code);
        if (!dssp->error.empty()) return error_row(std::move(row.input), row.code, dssp->error, options);
        // A table's ranges without a chain are of the chain its id names, which the
        // numbering file writes with its letter.
        if (!same_protein) give_chain(domains, implied_chain(dssp->numbering, row.code));
    }
    static const std::string sequential_name = sequential_numbering_name();
    const std::string& numbering_name = dssp ? dssp->path : sequential_name;
    // Only the chains a numbering holds matter here: sequential numbering's one chain.
    const std::vector<brookn> sequential_chains =
        dssp || plan.count == 0 ? std::vector<brookn>() : std::vector<brookn>{{1, plan.chain, ' '}};
    if (const auto clash = find_case_clash(domains, dssp ? dssp->numbering : sequential_chains)) {
        const std::string& id = domains[static_cast<std::size_t>(clash->domain)].id;
        if (refused(case_folded_chain(id, clash->letter, clash->other_case, clash->both_cases, numbering_name),
                    case_folded_chain_remark(id, clash->letter, clash->other_case, clash->both_cases)))
            return refusal_row();
    }
    // The boundaries as written name unmatched and reversed segments afterwards, and
    // label the map. Sequential numbering places every range's boundaries one position
    // down, so they are had back when needed instead of kept for every input.
    std::optional<written_boundaries> written;
    if (dssp) written = boundaries_as_written(domains);
    const auto as_written = [&]() -> const written_boundaries& {
        if (!written) written = sequential_boundaries_as_written(domains);
        return *written;
    };
    std::optional<std::vector<domain_loc>> copy;  // only for the reasons that name a segment
    const auto as_read = [&]() -> const std::vector<domain_loc>& {
        if (!copy) copy = with_written_boundaries(domains, as_written());
        return *copy;
    };
    std::vector<std::pair<int, int>> unmatched;
    if (dssp) {
        unmatched = map_boundaries(domains, dssp->numbering, reused_stream(said_slot).get());
    } else {
        unmatched = map_sequential(domains, plan);
    }
    if (options.keep_map) {
        map = std::make_shared<const domain_map>(
            dssp ? build_domain_map(domains, as_written(), unmatched, *dssp)
                 : build_domain_map(domains, as_written(), unmatched, shared_sequential_numbering(plan), ""));
        row.map = map;
    }
    if (!unmatched.empty()) {
        const std::string which = unmatched_text(unmatched, as_read());
        if (refused(not_in_numbering(numbering_name, which), not_in_numbering_remark(which))) return refusal_row();
    }
    if (const auto reversed = find_reversed_segment(domains, unmatched)) {
        const domain_loc& d = as_read()[static_cast<std::size_t>(reversed->first)];
        const auto k = static_cast<std::size_t>(reversed->second);
        const std::string segment = segment_text(d.type[k], d.start[k], d.end[k]);
        if (refused(end_before_start(d.id, segment), end_before_start_remark(d.id, segment)))
            return refusal_row();
    }
    // Judged on the positions, which follow the chain as its numbering stores it, not the
    // residue numbers: insertion codes may run backwards (9H ... 9A 9) and residues may
    // be stored out of order.
    if (overlap_line)
        if (const auto o = find_domain_overlap(domains, true, unmatched)) {
            // Line 0: a chopping given alone (Python's), which has no line to name.
            const std::string overlap = domain_overlap_text(as_read(), *o);
            refusal = *overlap_line > 0 ? chopping_line_error(*overlap_line, overlap) : overlap;
            return refusal_row();
        }
    // mirel first: kesto's test joins the segments in place, mirel counts them as listed.
    if (options.mirel) {
        mem_stream& out = reused_stream(mirel_slot);
        single_domain_test(domains, out.get());
        row.mirel = verdict(out.str());
        if (row.mirel == "FAIL") {
            row.reason = mirel_reason(domains[0]);
            row.segments = domains[0].nobj;
        }
    }
    if (options.kesto) {
        mem_stream& out = reused_stream(kesto_slot);
        insertion_finding first;
        insertion_finding largest;
        const bool fail = small_insertion_test(domains, out.get(), &first, &largest);
        if (fail) row.candidate_ratio = first.ratio;
        else if (largest.insertion >= 0) row.candidate_ratio = largest.ratio;
        row.kesto = fail ? "FAIL" : "PASS";
        std::string kesto_says;
        if (fail) {
            kesto_says = kesto_reason(first, domains);
            row.insertion = domains[static_cast<std::size_t>(first.insertion)].id;
            row.insertion_size = first.insertion_size;
            row.host = domains[static_cast<std::size_t>(first.host)].id;
            row.host_size = first.host_size;
            row.ratio = first.ratio;
        }
        add(kesto_says, row.reason);
        row.reason = std::move(kesto_says);
        if (const std::size_t dropped = count_of(out.str(), "error not assinged"))
            add(notes, dropped_overlaps(dropped));
    }
    add(row.reason, notes);
    return row;
}

// Every row of domains read carries their count, ERROR rows too.
screen_row screen_protein(std::string input, std::string code, std::vector<domain_loc> domains,
                          std::optional<int> nres, bool same_protein, std::optional<int> overlap_line,
                          const numbering_lookup& lookup, const screen_options& options) {
    const auto count = static_cast<int>(domains.size());
    screen_row row = screen_read_protein(std::move(input), std::move(code), std::move(domains), nres, same_protein,
                                         overlap_line, lookup, options);
    row.domains = count;
    return row;
}

}  // namespace

screen_row screen_domains(std::string input, std::vector<domain_loc> domains,
                          const numbering_lookup& lookup, const screen_options& options) {
    std::string code = domains.empty() ? std::string() : pdb_code(domains[0].id);
    return screen_protein(std::move(input), std::move(code), std::move(domains), std::nullopt, true, std::nullopt,
                          lookup, options);
}

screen_row screen_table_chain(std::string input, std::string code, std::vector<domain_loc> domains,
                              std::optional<int> nres, std::optional<int> overlap_line,
                              const numbering_lookup& lookup, const screen_options& options) {
    return screen_protein(std::move(input), std::move(code), std::move(domains), nres, false, overlap_line, lookup,
                          options);
}

}  // namespace voral::batch
