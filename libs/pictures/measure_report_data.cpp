/*
 * Turns measured chains, their rows, the column list and the plots' thresholds into JSON appended
 * to a caller's string. A row's fields are written by walking the measure_fields table, and its
 * chopping is then parsed and placed on the chain as positions into the residue list that
 * append_chain_json wrote. The chain passed with a row must therefore be the one written for it,
 * or the positions point at other residues.
 */
#include "measure_report_data.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "page_columns.h"
#include "report_data.h"
#include "voral/chopping.h"
#include "voral/detail/ratio_text.h"
#include "voral/detail/segment_ends.h"
#include "voral/measures.h"

namespace voral::pictures {

namespace {

// The type of n picks the to_chars overload, so a float is written as the shortest text that reads
// back as that float, not as the longer digits of its double. The 32 characters hold any 64-bit
// integer or shortest double.
template <class T>
void append_number(std::string& out, T n) {
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, n).ptr);
}

void append_field_json(std::string& out, field_kind kind, const field_value& v) {
    switch (kind) {
        case field_kind::text:
        case field_kind::text_or_null:
        case field_kind::verdict: append_json_text(out, v.text); return;
        case field_kind::count:
            if (v.number)
                append_number(out, *v.number);
            else
                out += "null";
            return;
        // Ratios and decimals go out as quoted text, so the digits reach the page exactly as
        // formatted, trailing zeros included.
        case field_kind::ratio:
            if (v.ratio) {
                char digits[batch::ratio_digits_size];
                append_json_text(
                    out,
                    std::string_view(digits, static_cast<std::size_t>(batch::ratio_digits(digits, *v.ratio) - digits)));
            } else {
                out += "null";
            }
            return;
        case field_kind::decimal:
            // As the TSV: a value that is not finite is none.
            if (v.decimal && std::isfinite(*v.decimal))
                append_json_text(out, measure_text(*v.decimal));
            else
                out += "null";
            return;
        case field_kind::flag: out += !v.flag ? "null" : *v.flag ? "true" : "false"; return;
    }
}

// Scans from the front and gives the index of the first residue the end names, or nothing when no
// residue matches.
std::optional<std::size_t> residue_place(const chain_plddt& chain, const brookn& end) {
    for (std::size_t i = 0; i < chain.residues.size(); ++i)
        if (detail::names_residue(end, chain.residues[i])) return i;
    return std::nullopt;
}

// "5-80", "52A-60" as the chopping writes a segment, for one the chain cannot place.
std::string segment_written(const brookn& start, const brookn& end) {
    return number_text(start) + "-" + number_text(end);
}

// Each segment becomes a pair of indexes, both inclusive. On residues numbered 5, 6, 7, 8 the
// segment 6-8 gives [1,3], while 6-20 has no last residue there and gives ["6-20"].
void append_segments_json(std::string& out, const measure_row& row, const chain_plddt* chain) {
    out += '[';
    const chopping_parse parsed = chain ? parse_chopping_domain(row.chopping, row.domain, '_') : chopping_parse{};
    // Anything but a clean parse into exactly one domain leaves the list empty. The test for
    // residues also keeps size() - 1 below from wrapping round on an empty chain.
    if (chain && parsed.error.empty() && parsed.domains.size() == 1 && !chain->residues.empty()) {
        const domain_loc& d = parsed.domains[0];
        for (std::size_t k = 0; k < d.start.size() && k < d.end.size() && k < d.type.size(); ++k) {
            if (k) out += ',';
            // The whole chain is the default, kept by a segment whose type is not SEG_RANGE; only
            // a range looks up its ends.
            std::optional<std::size_t> first = 0, last = chain->residues.size() - 1;
            if (d.type[k] == SEG_RANGE) {
                first = residue_place(*chain, d.start[k]);
                last = residue_place(*chain, d.end[k]);
            }
            out += '[';
            // Ends found in reverse order are treated like missing ones and written as text, so a
            // pair of numbers always has first <= last.
            if (first && last && *first <= *last) {
                append_number(out, *first);
                out += ',';
                append_number(out, *last);
            } else {
                append_json_text(out, segment_written(d.start[k], d.end[k]));
            }
            out += ']';
        }
    }
    out += ']';
}

}  // namespace

void append_chain_json(std::string& out, const chain_plddt* chain) {
    if (!chain) {
        out += '0';
        return;
    }
    out += '[';
    append_json_text(out, chain->file);
    out += ',';
    append_numbering_json(out, chain->residues);
    out += ",[";
    for (std::size_t k = 0; k < chain->plddt.size(); ++k) {
        if (k) out += ',';
        // JSON has no NaN or infinity, so such a value becomes null and still holds its place,
        // keeping later values at their index.
        if (std::isfinite(chain->plddt[k]))
            append_number(out, chain->plddt[k]);
        else
            out += "null";
    }
    out += "]]";
}

void append_measure_row_json(std::string& out, const measure_row& row, const chain_plddt* chain) {
    out += '[';
    for (const row_field<measure_row>& f : measure_fields) {
        // append_field_columns_json skips the same fields; the two must agree, or values would
        // fall under the wrong column names.
        if (f.when_asked) continue;
        append_field_json(out, f.kind, f.value(row));
        // The comma can follow every field because the segments always come last.
        out += ',';
    }
    append_segments_json(out, row, chain);
    out += ']';
}

// The at_least entries each end in a comma, since the below entry always closes the list.
void append_thresholds_json(std::string& out) {
    const std::pair<std::string_view, double> at_least[] = {{"avg_plddt", ted_min_plddt},
                                                            {"packing_density", ted_min_packing_density}};
    out += '[';
    for (const auto& [name, value] : at_least) {
        out += '[';
        append_json_text(out, name);
        out += ',';
        append_number(out, value);
        out += ",\"at_least\"],";
    }
    out += "[\"normed_radius_gyration\",";
    append_number(out, ted_max_normed_radius_gyration);
    out += ",\"below\"]]";
}

void append_measure_columns_json(std::string& out) {
    append_field_columns_json(out, std::span<const row_field<measure_row>>(measure_fields));
}

}  // namespace voral::pictures
