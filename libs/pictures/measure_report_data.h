#pragma once
// The JSON the measures' report's script reads (report/measure_report.js). Safe inside an
// HTML <script> element as report_data.h's is: every text goes through append_json_text.

#include <string>
#include <string_view>

#include "voral/measure_rows.h"

namespace voral::pictures {

// A measured chain's residues and their pLDDT: [file, numbering, [pLDDT...]], the
// numbering as append_numbering_json writes it, a pLDDT the float's shortest decimal,
// null where a residue has no CA atom; 0 without a chain (a row whose structure could not
// be read).
void append_chain_json(std::string& out, const chain_plddt* chain);

// A row: [value of each column the row writes by default (measure_fields, in order),
// segments]. A value is the field's as its kind gives it: texts and verdicts a text,
// counts a number, decimals and ratios their text as the TSV writes it (a number keeps
// "12.0" apart from "12" no better than a text), flags true or false, null where a field
// has none. segments are the row's chopping placed on its chain: [first, last] positions
// of its residues in chain, or [text] for a segment the chain lacks an end of (the
// chopping's segment as written); empty when there is no chain or the chopping is not one.
void append_measure_row_json(std::string& out, const measure_row& row, const chain_plddt* chain);

// The thresholds the page marks on its plots: [[column, value, side]], side "at_least" or
// "below", the side of the value a domain passes on (TED's constants in voral/measures.h).
void append_thresholds_json(std::string& out);

// The columns of a measure row, as append_columns_json writes a screened row's.
void append_measure_columns_json(std::string& out);

}  // namespace voral::pictures
