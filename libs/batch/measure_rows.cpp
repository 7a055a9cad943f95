// The table of a measure row's columns: one entry a column, written by row_text's writers.

#include "voral/measure_rows.h"

namespace voral {

// Turns a measure row into text through one table of columns, measure_fields, which the header and
// the row writer both read, so a column's name and its value cannot drift apart. The size of a row
// is reckoned apart from the table, from its strings.
std::string_view domain_role_name(domain_role role) {
    constexpr std::array<std::string_view, 4> names{"", "insertion", "host", "lone"};
    // The enumerator's value is the index, so the names must keep the order of domain_role, and a
    // value above 3 would read past the array.
    return names[static_cast<std::size_t>(role)];
}

// A row for a domain that could not be measured carries its chain, verdicts, reason and the sizes
// its chopping gives; the getters of the measures then meet unset values.
const std::array<row_field<measure_row>, 20> measure_fields = {{
    {"domain", field_kind::text, [](const measure_row& r) { return text_value(r.domain); }},
    {"chain", field_kind::text, [](const measure_row& r) { return text_value(r.chain); }},
    {"chopping", field_kind::text, [](const measure_row& r) { return text_value(r.chopping); }},
    {"nres_domain", field_kind::count, [](const measure_row& r) { return count_value(r.nres_domain); }},
    {"num_segments", field_kind::count, [](const measure_row& r) { return count_value(r.num_segments); }},
    {"residues", field_kind::count, [](const measure_row& r) { return count_value(r.residues); }},
    {"md5_domain", field_kind::text_or_null, [](const measure_row& r) { return text_value(r.md5_domain); }},
    {"packing_density", field_kind::decimal, [](const measure_row& r) { return decimal_value(r.packing_density); }},
    {"normed_radius_gyration", field_kind::decimal,
     [](const measure_row& r) { return decimal_value(r.normed_radius_gyration); }},
    {"avg_plddt", field_kind::decimal, [](const measure_row& r) { return decimal_value(r.avg_plddt); }},
    {"globular", field_kind::flag, [](const measure_row& r) { return flag_value(r.globular); }},
    {"compactness", field_kind::decimal, [](const measure_row& r) { return decimal_value(r.compactness); }},
    {"radius_gyration", field_kind::decimal, [](const measure_row& r) { return decimal_value(r.radius_gyration); }},
    {"dssp_helices", field_kind::count, [](const measure_row& r) { return count_value(r.dssp_helices); }},
    {"dssp_strands", field_kind::count, [](const measure_row& r) { return count_value(r.dssp_strands); }},
    {"kesto", field_kind::verdict, [](const measure_row& r) { return text_value(verdict_name(r.kesto)); }},
    {"mirel", field_kind::verdict, [](const measure_row& r) { return text_value(verdict_name(r.mirel)); }},
    {"role", field_kind::text_or_null, [](const measure_row& r) { return text_value(domain_role_name(r.role)); }},
    {"reason", field_kind::text, [](const measure_row& r) { return text_value(r.reason); }},
    {"source", field_kind::text, [](const measure_row& r) { return text_value(r.source); }, true},
}};

std::string measure_header(row_format format, bool source_column) {
    return fields_header(std::span<const row_field<measure_row>>(measure_fields), format, source_column);
}

void append_measure_row(std::string& out, const measure_row& row, row_format format, bool source_column) {
    // Pass the same source_column as to measure_header, or rows and header differ by a column.
    append_fields(out, std::span<const row_field<measure_row>>(measure_fields), row, format, source_column);
}

// Adds the string lengths to the fixed size: domain "1cnsA01", chain "1cnsA", chopping
// "5-80_112-216" and a 32-character md5_domain give sizeof row + 56. It is an estimate, since
// spare capacity is not counted, nor is chain_residues, which domains over the same chain share. A
// new string member needs its term here.
std::size_t held_bytes(const measure_row& row) {
    return sizeof row + row.domain.size() + row.chain.size() + row.chopping.size() + row.md5_domain.size() +
           row.reason.size() + row.source.size();
}

}  // namespace voral
