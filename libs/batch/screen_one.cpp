#include "screen_one.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "assignment_checks.h"
#include "reasons.h"
#include "row_map.h"
#include "sequential_numbering.h"
#include "table_chain.h"
#include "voral/boundary_map.h"
#include "voral/chopping.h"
#include "voral/single_domain.h"
#include "voral/small_insertion.h"

namespace voral::batch {

screen_row error_row(std::string input, std::string code, std::string reason, const screen_options& options) {
    screen_row row;
    row.input = std::move(input);
    row.code = std::move(code);
    if (options.checks.kesto) row.kesto = verdict::error;
    if (options.checks.mirel) row.mirel = verdict::error;
    row.reason = std::move(reason);
    return row;
}

namespace {

void add(std::string& reason, const std::string& part) {
    if (part.empty()) return;
    if (!reason.empty()) reason += "; ";
    reason += part;
}

// Every domain is a single residue as written (each range "n-n"), what a column that
// holds no chopping gives; judged before placing, which rewrites the boundaries.
bool all_single_residues(const std::vector<domain_loc>& domains) {
    return std::all_of(domains.begin(), domains.end(), [](const domain_loc& d) {
        for (std::size_t k = 0; k < d.start.size() && k < d.end.size(); ++k)
            if (d.type[k] != SEG_RANGE || d.start[k].n != d.end[k].n || d.start[k].in != d.end[k].in) return false;
        return true;
    });
}

// Where a protein's domains name it: in every domain's identifier, which must then name
// code's protein (domain files and CathDomall); or in code alone (a table's chain).
enum class protein_naming { each_id, code_only };

// One protein's domains, as screen_protein is given them: the domains are the caller's,
// placed and joined into runs as they are screened.
struct protein {
    std::string input;
    std::string code;  // a domain file without domains has none; a table's chain has its id
    std::vector<domain_loc>& domains;
    std::optional<int> nres;
    protein_naming naming = protein_naming::each_id;
    std::optional<int> overlap_line;
};

// The findings of one protein, judged as met: the first refuses the row, or under
// --lenient each is a remark on the classic verdict.
class findings_judged {
public:
    explicit findings_judged(bool lenient) : lenient_(lenient) {}
    // Whether f refuses the row; its error is then the refusal.
    bool refuses(std::optional<finding> f) {
        if (!f) return false;
        if (lenient_) {
            add(remarks_, f->remark);
            return false;
        }
        refusal_ = std::move(f->error);
        return true;
    }
    const std::string& refusal() const { return refusal_; }
    const std::string& remarks() const { return remarks_; }

private:
    bool lenient_;
    std::string refusal_;
    std::string remarks_;
};

// The row refused for reason, with the map of its domains when they got that far.
screen_row refused_row(protein& p, std::string reason, const screen_options& options,
                       std::shared_ptr<const domain_map> map = nullptr) {
    screen_row row = error_row(std::move(p.input), p.code, std::move(reason), options);
    row.map = std::move(map);
    return row;
}

// Checks of the file alone, which come before the lookup.
std::optional<finding> duplicate_finding(const std::vector<domain_loc>& domains) {
    const auto dup = find_duplicate_ids(domains);
    if (!dup) return std::nullopt;
    return duplicate_id(domains[static_cast<std::size_t>(dup->first)].id, dup->first + 1, dup->again + 1);
}

std::optional<finding> other_protein_finding(const protein& p) {
    const auto other = p.naming == protein_naming::each_id ? find_other_protein(p.domains, p.code) : std::nullopt;
    if (!other) return std::nullopt;
    const std::string& id = p.domains[static_cast<std::size_t>(*other)].id;
    return several_proteins(p.code, id, pdb_code(id));
}

// The numbering the boundaries are placed on: the numbering file's, or none, sequential
// numbering being settled from the domains.
struct numbering_used {
    const dssp_numbering* file = nullptr;
    sequential_plan plan;
    std::string error;  // why there is none

    const std::string& name() const {
        static const std::string sequential_name = sequential_numbering_name();
        return file ? file->path : sequential_name;
    }
};

// p's numbering, from its file or planned from the domains. A table's ranges without a
// chain are given the chain its id names, which the numbering file writes with its letter.
numbering_used find_numbering(protein& p, const numbering_lookup& lookup, const screen_options& options) {
    numbering_used n;
    if (options.numbering.kind == numbering_kind::sequential) {
        n.plan = plan_sequential(p.domains, p.nres, options.numbering.max_residues);
        n.error = n.plan.error;
        return n;
    }
    n.file = &lookup(p.code);
    n.error = n.file->error;
    if (n.error.empty() && p.naming == protein_naming::code_only)
        give_chain(p.domains, implied_chain(n.file->numbering, p.code));
    return n;
}

std::optional<finding> case_finding(const std::vector<domain_loc>& domains, const numbering_used& n) {
    // Only the chains a numbering holds matter here: sequential numbering's one chain.
    const brookn sequential_chain{1, n.plan.chain, ' '};
    const std::span<const brookn> chains = n.file              ? std::span<const brookn>(n.file->numbering)
                                           : n.plan.count == 0 ? std::span<const brookn>()
                                                               : std::span<const brookn>(&sequential_chain, 1);
    const auto clash = find_case_clash(domains, chains);
    if (!clash) return std::nullopt;
    return case_folded_chain(domains[static_cast<std::size_t>(clash->domain)].id, clash->letter, clash->other_case,
                             clash->both_cases, n.name());
}

// The boundaries as written, after placing has rewritten them as positions: they name
// unmatched and reversed segments and label the map. A numbering file's are kept before
// placing; sequential numbering places every range's boundaries one position down, so
// they are had back when needed instead of kept for every input.
class written_form {
public:
    // Before placing.
    written_form(const std::vector<domain_loc>& domains, const numbering_used& n) : domains_(domains) {
        if (n.file) boundaries_ = boundaries_as_written(domains);
    }
    const written_boundaries& boundaries() {
        if (!boundaries_) boundaries_ = sequential_boundaries_as_written(domains_);
        return *boundaries_;
    }
    // The domains as read: only for the reasons that name a segment.
    const std::vector<domain_loc>& domains() {
        if (!as_read_) as_read_ = with_written_boundaries(domains_, boundaries());
        return *as_read_;
    }

private:
    const std::vector<domain_loc>& domains_;
    std::optional<written_boundaries> boundaries_;
    std::optional<std::vector<domain_loc>> as_read_;
};

// The domains placed on the numbering.
struct placing {
    std::vector<segment_ref> unmatched;     // not placed
    std::shared_ptr<const domain_map> map;  // under keep_map
};

placing place(std::vector<domain_loc>& domains, const numbering_used& n, written_form& written, bool keep_map,
              const numbering_lookup& records) {
    placing p;
    p.unmatched = n.file ? map_boundaries(domains, n.file->numbering) : map_sequential(domains, n.plan);
    if (!keep_map) return p;
    if (n.file) {
        p.map = std::make_shared<const domain_map>(
            build_domain_map(domains, written.boundaries(), p.unmatched, *n.file, records.recent.get()));
    } else {
        p.map = std::make_shared<const domain_map>(build_sequential_domain_map(
            domains, p.unmatched,
            records.recent ? records.recent->get(n.plan, records.sequential.get())
                           : shared_sequential_numbering(n.plan, records.sequential.get())));
    }
    return p;
}

std::optional<finding> unmatched_finding(const placing& p, written_form& written, const numbering_used& n) {
    if (p.unmatched.empty()) return std::nullopt;
    return not_in_numbering(n.name(), unmatched_text(p.unmatched, written.domains()));
}

std::optional<finding> reversed_finding(const std::vector<domain_loc>& placed, const placing& p,
                                        written_form& written) {
    const auto reversed = find_reversed_segment(placed, p.unmatched);
    if (!reversed) return std::nullopt;
    const domain_loc& d = written.domains()[static_cast<std::size_t>(reversed->domain)];
    const auto k = static_cast<std::size_t>(reversed->segment);
    return end_before_start(d.id, segment_text(d.type[k], d.start[k], d.end[k]));
}

// Two domains that hold one position, told at line (0: a chopping given alone, Python's,
// which has no line to name). Judged on the positions, which follow the chain as its
// numbering stores it, not the residue numbers: insertion codes may run backwards
// (9H ... 9A 9) and residues may be stored out of order.
std::optional<std::string> overlap_error(const std::vector<domain_loc>& placed, const placing& p, written_form& written,
                                         int line) {
    const auto o = find_domain_overlap(placed, residue_order::positions, p.unmatched);
    if (!o) return std::nullopt;
    const std::string overlap = domain_overlap_text(written.domains(), *o);
    return line > 0 ? chopping_line_error(line, overlap) : overlap;
}

// mirel's verdict and numbers on row; its reason when it fails.
std::string give_mirel_verdict(screen_row& row, const std::vector<domain_loc>& domains) {
    row.mirel = single_domain_verdict(domains);
    if (row.mirel != verdict::fail) return "";
    row.segments = domains[0].nobj;
    return mirel_reason(domains[0]);
}

// kesto's verdict and numbers on row, from what its test found; its reason when it fails.
std::string give_kesto_verdict(screen_row& row, const small_insertion_result& found,
                               const std::vector<domain_loc>& domains) {
    if (found.fail)
        row.candidate_ratio = found.first.ratio;
    else if (found.largest.insertion >= 0)
        row.candidate_ratio = found.largest.ratio;
    row.kesto = found.fail ? verdict::fail : verdict::pass;
    if (!found.fail) return "";
    const insertion_finding& f = found.first;
    row.insertion = domains[static_cast<std::size_t>(f.insertion)].id;
    row.insertion_size = f.insertion_size;
    row.host = domains[static_cast<std::size_t>(f.host)].id;
    row.host_size = f.host_size;
    row.ratio = f.ratio;
    return kesto_reason(f, domains);
}

// The screens the options ask for, on the placed domains, mirel first: kesto's test joins
// the segments in place, mirel counts them as listed. The reason is kesto's, mirel's,
// then remarks.
void give_verdicts(screen_row& row, std::vector<domain_loc>& placed, std::string remarks,
                   const screen_options& options) {
    std::string mirel_says;
    if (options.checks.mirel) mirel_says = give_mirel_verdict(row, placed);
    if (options.checks.kesto) {
        const small_insertion_result found = find_small_insertion(placed);
        row.reason = give_kesto_verdict(row, found, placed);
        if (found.dropped > 0) add(remarks, dropped_overlaps(static_cast<std::size_t>(found.dropped)));
    }
    add(row.reason, mirel_says);
    add(row.reason, remarks);
}

// kesto passes an input without domains; mirel gives no verdict.
screen_row no_domain_row(protein& p, const screen_options& options) {
    screen_row row;
    row.input = std::move(p.input);
    row.code = std::move(p.code);
    if (options.checks.kesto) row.kesto = verdict::pass;
    if (options.checks.mirel) row.mirel = verdict::none;
    row.reason = no_domain();
    return row;
}

// The screens' flow for the domains of one protein: checks, numbering, placing, verdicts.
screen_row screen_read_protein(protein& p, const numbering_lookup& lookup, const screen_options& options) {
    if (p.domains.empty()) return no_domain_row(p, options);
    const bool single_residues = all_single_residues(p.domains);
    findings_judged judged(options.checks.lenient);
    if (judged.refuses(duplicate_finding(p.domains)) || judged.refuses(other_protein_finding(p)))
        return refused_row(p, judged.refusal(), options);

    const numbering_used numbering = find_numbering(p, lookup, options);
    if (!numbering.error.empty()) return refused_row(p, numbering.error, options);
    if (judged.refuses(case_finding(p.domains, numbering))) return refused_row(p, judged.refusal(), options);

    written_form written(p.domains, numbering);
    const placing placed = place(p.domains, numbering, written, options.output.keep_map, lookup);
    if (judged.refuses(unmatched_finding(placed, written, numbering)) ||
        judged.refuses(reversed_finding(p.domains, placed, written)))
        return refused_row(p, judged.refusal(), options, placed.map);
    if (p.overlap_line)
        if (auto overlap = overlap_error(p.domains, placed, written, *p.overlap_line))
            return refused_row(p, std::move(*overlap), options, placed.map);

    screen_row row;
    give_verdicts(row, p.domains, judged.remarks(), options);
    row.input = std::move(p.input);
    row.code = std::move(p.code);
    row.map = placed.map;
    row.single_residue_domains = single_residues;
    return row;
}

// Every row of domains read carries their count, ERROR rows too.
screen_row screen_protein(protein& p, const numbering_lookup& lookup, const screen_options& options) {
    const auto count = static_cast<int>(p.domains.size());
    screen_row row = screen_read_protein(p, lookup, options);
    row.domains = count;
    return row;
}

}  // namespace

screen_row screen_domains(std::string input, std::vector<domain_loc> domains, const numbering_lookup& lookup,
                          const screen_options& options) {
    std::string code = domains.empty() ? std::string() : pdb_code(domains[0].id);
    protein p{std::move(input), std::move(code), domains, std::nullopt, protein_naming::each_id, std::nullopt};
    return screen_protein(p, lookup, options);
}

screen_row screen_table_chain(std::string input, std::string code, std::vector<domain_loc>& domains,
                              std::optional<int> nres, std::optional<int> overlap_line, const numbering_lookup& lookup,
                              const screen_options& options) {
    protein p{std::move(input), std::move(code), domains, nres, protein_naming::code_only, overlap_line};
    return screen_protein(p, lookup, options);
}

}  // namespace voral::batch
