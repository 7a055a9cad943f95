#pragma once
// A table of a row's fields (voral/row_text.h) as the reports' pages take it: the
// columns a row writes by default, in order, each as [name, kind].

#include <span>
#include <string>

#include "report_data.h"
#include "voral/row_text.h"

namespace voral::pictures {

template <class Row>
void append_field_columns_json(std::string& out, std::span<const row_field<Row>> fields) {
    out += '[';
    bool first = true;
    for (const row_field<Row>& f : fields) {
        if (f.when_asked) continue;
        if (!first) out += ',';
        first = false;
        out += '[';
        append_json_text(out, f.name);
        out += ',';
        append_json_text(out, field_kind_name(f.kind));
        out += ']';
    }
    out += ']';
}

}  // namespace voral::pictures
