#pragma once
// The rows of `voral measure`: one per domain, its measures over its chain's structure
// (voral/measures.h) beside the chain's verdicts, and the table of their columns, which
// the TSV, CSV and JSON lines writers (voral/row_text.h), the report's page and the Python
// columns all take.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "voral/brookn.h"
#include "voral/row_text.h"
#include "voral/verdict.h"

namespace voral {

// What a domain is in its chain's verdicts: the insertion or the host of a kesto FAIL,
// mirel's lone domain, or nothing.
enum class domain_role { none, insertion, host, lone };

// "", "insertion", "host", "lone".
std::string_view domain_role_name(domain_role role);

// The residues of a measured chain and the pLDDT (B-factor) of each one's CA atom, NaN
// where it has none: what a report shades a chain's map by. Shared by the chain's rows.
struct chain_plddt {
    std::string file;  // the structure read
    std::vector<brookn> residues;
    std::vector<float> plddt;
};

struct measure_row {
    std::string domain;    // its id as the input gives it, or <chain>_NN
    std::string chain;     // the chain's id as the input gives it
    std::string chopping;  // its segments in TED form ("5-80_112-216")
    std::optional<int> nres_domain;
    std::optional<int> num_segments;
    std::optional<int> residues;  // those of its residues the structure holds with a CA atom
    std::string md5_domain;
    std::optional<double> packing_density;
    std::optional<double> normed_radius_gyration;
    std::optional<double> avg_plddt;        // to the four decimals TED writes
    std::optional<bool> globular;           // TED's flag
    std::optional<double> compactness;      // G (Å), to the digits that tell its float apart
    std::optional<double> radius_gyration;  // the Cα Rg behind it (Å), likewise
    std::optional<int> dssp_helices;
    std::optional<int> dssp_strands;
    verdict kesto = verdict::not_run;
    verdict mirel = verdict::not_run;
    domain_role role = domain_role::none;
    std::string reason;  // why a value is missing, or why the row is an ERROR
    bool error = false;  // the domain could not be measured (its structure, its chopping)
    // Its chain's place among the run's inputs, from 0, counted over every shard.
    std::size_t place = 0;
    // Under source_column, the source the row came from as given; else empty.
    std::string source;
    // The chain's residues and their pLDDT, when asked for (a report); shared by the
    // chain's rows.
    std::shared_ptr<const chain_plddt> chain_residues;
};

// The columns of a measure row, in order; source, written only when asked for, last.
extern const std::array<row_field<measure_row>, 20> measure_fields;

// The header line of format; with source_column, a source column last.
std::string measure_header(row_format format, bool source_column = false);

// One row as a line of format (tsv, csv or jsonl), appended to out.
void append_measure_row(std::string& out, const measure_row& row, row_format format, bool source_column = false);

// The bytes a row holds on its own (its texts; a shared chain_plddt is not counted).
std::size_t held_bytes(const measure_row& row);

}  // namespace voral
