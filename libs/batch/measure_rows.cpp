// The table of a measure row's columns: one entry a column, written by row_text's writers.

#include "voral/measure_rows.h"

namespace voral {

namespace {

field_value text(std::string_view s) {
    field_value v;
    v.text = s;
    return v;
}

field_value count(const std::optional<int>& n) {
    field_value v;
    if (n) v.number = *n;
    return v;
}

field_value decimal(const std::optional<double>& x) {
    field_value v;
    v.decimal = x;
    return v;
}

field_value flag(const std::optional<bool>& x) {
    field_value v;
    v.flag = x;
    return v;
}

}  // namespace

std::string_view domain_role_name(domain_role role) {
    constexpr std::array<std::string_view, 4> names{"", "insertion", "host", "lone"};
    return names[static_cast<std::size_t>(role)];
}

const std::array<row_field<measure_row>, 20> measure_fields = {{
    {"domain", field_kind::text, [](const measure_row& r) { return text(r.domain); }},
    {"chain", field_kind::text, [](const measure_row& r) { return text(r.chain); }},
    {"chopping", field_kind::text, [](const measure_row& r) { return text(r.chopping); }},
    {"nres_domain", field_kind::count, [](const measure_row& r) { return count(r.nres_domain); }},
    {"num_segments", field_kind::count, [](const measure_row& r) { return count(r.num_segments); }},
    {"residues", field_kind::count, [](const measure_row& r) { return count(r.residues); }},
    {"md5_domain", field_kind::text_or_null, [](const measure_row& r) { return text(r.md5_domain); }},
    {"packing_density", field_kind::decimal, [](const measure_row& r) { return decimal(r.packing_density); }},
    {"normed_radius_gyration", field_kind::decimal,
     [](const measure_row& r) { return decimal(r.normed_radius_gyration); }},
    {"avg_plddt", field_kind::decimal, [](const measure_row& r) { return decimal(r.avg_plddt); }},
    {"globular", field_kind::flag, [](const measure_row& r) { return flag(r.globular); }},
    {"compactness", field_kind::decimal, [](const measure_row& r) { return decimal(r.compactness); }},
    {"radius_gyration", field_kind::decimal, [](const measure_row& r) { return decimal(r.radius_gyration); }},
    {"dssp_helices", field_kind::count, [](const measure_row& r) { return count(r.dssp_helices); }},
    {"dssp_strands", field_kind::count, [](const measure_row& r) { return count(r.dssp_strands); }},
    {"kesto", field_kind::verdict, [](const measure_row& r) { return text(verdict_name(r.kesto)); }},
    {"mirel", field_kind::verdict, [](const measure_row& r) { return text(verdict_name(r.mirel)); }},
    {"role", field_kind::text_or_null, [](const measure_row& r) { return text(domain_role_name(r.role)); }},
    {"reason", field_kind::text, [](const measure_row& r) { return text(r.reason); }},
    {"source", field_kind::text, [](const measure_row& r) { return text(r.source); }, true},
}};

std::string measure_header(row_format format, bool source_column) {
    return fields_header(std::span<const row_field<measure_row>>(measure_fields), format, source_column);
}

void append_measure_row(std::string& out, const measure_row& row, row_format format, bool source_column) {
    append_fields(out, std::span<const row_field<measure_row>>(measure_fields), row, format, source_column);
}

std::size_t held_bytes(const measure_row& row) {
    return sizeof row + row.domain.size() + row.chain.size() + row.chopping.size() + row.md5_domain.size() +
           row.reason.size() + row.source.size();
}

}  // namespace voral
