// Per-domain measures of a column of choppings, each against its structure: every
// structure read once, however many of the rows name it, on threads without the
// interpreter's lock (voral.measure_domains); and voral.measure, `voral measure` over one
// source of any input kind: its rows as columns, or streamed one by one.

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bindings.h"
#include "parallel.h"
#include "row_stream.h"
#include "voral/chopping.h"
#include "voral/measure_batch.h"
#include "voral/measures.h"

namespace voral::python {

namespace {

// The type check must come first, because PyFloat_AS_DOUBLE does not check what it is given.
// PyFloat_Check also accepts subclasses of float, so a NaN held as numpy.float64 counts as
// missing.
bool missing(const py::handle& item) {
    return item.is_none() || (PyFloat_Check(item.ptr()) && std::isnan(PyFloat_AS_DOUBLE(item.ptr())));
}

// The items of a sequence as texts; None or NaN as none.
std::vector<std::optional<std::string>> texts_of(const py::handle& items, const char* what) {
    // A str is itself iterable: without this test "1-50" would be taken as four items, one for
    // each character.
    if (py::isinstance<py::str>(items))
        throw py::type_error(std::string("measure_domains: ") + what + " is one string; give a sequence of them");
    std::vector<std::optional<std::string>> out;
    for (const py::handle item : py::reinterpret_borrow<py::iterable>(items)) {
        if (missing(item)) {
            // An empty entry keeps the place, so that position i in the result still belongs to
            // item i of the input.
            out.emplace_back();
        } else if (py::isinstance<py::str>(item) || py::hasattr(item, "__fspath__")) {
            out.emplace_back(py::cast<fs::path>(item).string());
        } else {
            throw py::type_error(std::string("measure_domains: ") + what + " must be str, None or NaN, not " +
                                 std::string(py::str(py::type::handle_of(item).attr("__name__"))));
        }
    }
    return out;
}

// One row's domain: a chopping of one domain, its segments split by '_' (or ',').
struct row_domain {
    // Filled exactly when reason is empty: each path through domain_of sets one of the two.
    std::optional<domain_loc> domain;
    std::string reason;
};

// Never raises for a bad chopping itself; the reason is carried to the row, so one bad row does
// not end the batch.
row_domain domain_of(const std::optional<std::string>& text) {
    row_domain out;
    if (!text) {
        out.reason = "no chopping";
        return out;
    }
    chopping_parse p = parse_chopping(*text, "d");
    if (!p.error.empty()) {
        out.reason = p.error;
    } else if (p.domains.size() != 1) {
        // A chopping that parses to no domain at all lands here too, with "holds 0 domains".
        out.reason = "the chopping holds " + std::to_string(p.domains.size()) + " domains; a row measures one";
    } else {
        out.domain = std::move(p.domains.front());
    }
    return out;
}

// Without m the row was not measured and reason says why. With m, reason may still hold the remark
// of the measurement, so a reason alone does not mean a failed row.
struct row_values {
    std::optional<domain_measures> m;
    std::string reason;
};

double or_nan(const std::optional<double>& v) { return v ? *v : std::nan(""); }

}  // namespace

// Works in three stages: the Python arguments are copied into C++ strings under the interpreter's
// lock, the structures are read and measured without it, and the NumPy columns are filled with the
// lock held again. A row that cannot be measured raises nothing; it gets NaN or None and a reason.
py::dict measure_columns(const py::object& structures, const py::object& choppings,
                         const std::optional<std::string>& chain, int jobs) {
    const unsigned workers = jobs_of(jobs, "measure_domains");
    const auto texts = texts_of(choppings, "a chopping");
    const std::size_t n = texts.size();
    std::vector<std::optional<std::string>> paths;
    // A single path is repeated for every chopping. It has to be told apart here, since texts_of
    // rejects a bare string.
    if (py::isinstance<py::str>(structures) || py::hasattr(structures, "__fspath__"))
        paths.assign(n, py::cast<fs::path>(structures).string());
    else
        paths = texts_of(structures, "a structure path");
    // Only a bare path is spread over the rows: a list of one path with three choppings is
    // refused.
    if (paths.size() != n)
        raise_error("measure_domains: structures must be one path or one per chopping (" + std::to_string(n) +
                    "), not " + std::to_string(paths.size()));
    // The rows of each structure, so that each is read once.
    std::map<std::string, std::vector<std::size_t>> by_path;
    // Sized in full before the threads start, so that they write to existing elements and nothing
    // is moved under them.
    std::vector<row_values> rows(n);
    // Paths a, b, a give a the rows 0 and 2, and b the row 1. A row without a path joins no group,
    // so its chopping is not parsed and "no structure" stays its reason.
    for (std::size_t i = 0; i < n; ++i) {
        if (paths[i])
            by_path[*paths[i]].push_back(i);
        else
            rows[i].reason = "no structure";
    }
    // Gives the map's entries an index for parallel_for. The pointers stay good because by_path is
    // not changed after this.
    std::vector<const std::pair<const std::string, std::vector<std::size_t>>*> files;
    for (const auto& entry : by_path) files.push_back(&entry);
    {
        py::gil_scoped_release unlocked;
        // Work is shared out by file, not by row, so many rows of a single structure are measured
        // one after another whatever jobs says. Each row index sits in just one file's list, so no
        // two calls write the same rows[i] and no mutex is needed.
        parallel_for(files.size(), threads_for(files.size(), workers, 1), 1, [&](std::size_t f, unsigned) {
            const auto& [path, indices] = *files[f];
            std::optional<chain_atoms> atoms;
            std::string failure;
            // A read_error becomes the reason of every row that names this file, and the other
            // files go on. Other exceptions are not caught here.
            try {
                atoms = read_chain_atoms_file(path, chain.value_or(""));
            } catch (const read_error& e) {
                failure = e.what();
            }
            for (const std::size_t i : indices) {
                row_domain d = domain_of(texts[i]);
                // The file's failure goes before the chopping's: when both are bad, the row
                // reports the file.
                if (!atoms)
                    rows[i].reason = failure;
                else if (!d.domain)
                    rows[i].reason = d.reason;
                else
                    rows[i].m = measure_domain(*atoms, *d.domain);
                // Only the last branch sets m, so the remark never replaces a reason for failure.
                if (rows[i].m) rows[i].reason = rows[i].m->remark;
            }
        });
    }
    const auto shape = std::vector<py::ssize_t>{static_cast<py::ssize_t>(n)};
    // Counts are kept as float64 too, because an integer column has no NaN to mark a row without a
    // measurement.
    py::array_t<double> nres(shape), segments(shape), residues(shape), packing(shape), normed(shape), plddt(shape),
        compactness(shape), radius(shape);
    py::array md5(py::dtype("O"), shape), globular(py::dtype("O"), shape), reason(py::dtype("O"), shape);
    // Raw access to the object arrays: each slot owns one reference, which put has to keep true.
    auto* md5_items = static_cast<PyObject**>(md5.mutable_data());
    auto* globular_items = static_cast<PyObject**>(globular.mutable_data());
    auto* reason_items = static_cast<PyObject**>(reason.mutable_data());
    // Drops what the slot held, if anything, then hands over the new reference through release(),
    // so the count is neither raised twice nor lost. Needs the interpreter's lock.
    const auto put = [](PyObject** slot, py::object value) {
        Py_XDECREF(*slot);
        *slot = value.release().ptr();
    };
    for (std::size_t i = 0; i < n; ++i) {
        const auto k = static_cast<py::ssize_t>(i);
        const row_values& r = rows[i];
        // Stands in for a row without measures, so that its optional fields read as missing. The
        // plain counts have no missing state, which is why they test r.m themselves.
        const domain_measures empty;
        const domain_measures& m = r.m ? *r.m : empty;
        nres.mutable_at(k) = r.m ? m.nres_domain : std::nan("");
        segments.mutable_at(k) = r.m ? m.num_segments : std::nan("");
        residues.mutable_at(k) = r.m ? m.residues : std::nan("");
        packing.mutable_at(k) = or_nan(m.packing_density);
        normed.mutable_at(k) = or_nan(m.normed_radius_gyration);
        // As TED's tables write it: four decimals.
        plddt.mutable_at(k) = m.avg_plddt ? std::strtod(plddt_text(*m.avg_plddt).c_str(), nullptr) : std::nan("");
        compactness.mutable_at(k) = or_nan(m.compactness);
        radius.mutable_at(k) = or_nan(m.radius_gyration);
        put(md5_items + i, m.md5_domain.empty() ? py::none() : py::object(py::str(m.md5_domain)));
        // Three outcomes: True, False, or None where no verdict can be given.
        const std::optional<bool> g = ted_globular(m);
        put(globular_items + i, g ? py::object(py::bool_(*g)) : py::none());
        put(reason_items + i, r.reason.empty() ? py::none() : py::object(message_text(r.reason)));
    }
    py::dict out;
    out["nres_domain"] = nres;
    out["num_segments"] = segments;
    out["residues"] = residues;
    out["md5_domain"] = md5;
    out["packing_density"] = packing;
    out["normed_radius_gyration"] = normed;
    out["avg_plddt"] = plddt;
    out["globular"] = globular;
    out["compactness"] = compactness;
    out["radius_gyration"] = radius;
    out["reason"] = reason;
    return out;
}

namespace {

// The fields of a measure row that `voral measure` writes by default.
std::span<const row_field<measure_row>> measure_columns_table() {
    // Takes the leading fields only, so those written by default must come first in
    // measure_fields. The span is a view and copies nothing.
    return std::span<const row_field<measure_row>>(measure_fields)
        .first(field_count(std::span<const row_field<measure_row>>(measure_fields), false));
}

// A field's value as Python has it in a record: None where the row has none (an empty
// text too).
py::object field_object(const row_field<measure_row>& f, const field_value& v) {
    // The kind decides which member of the value is read. Kinds not listed, verdicts among them,
    // fall through to the text below.
    switch (f.kind) {
        case field_kind::count: return v.number ? py::object(py::int_(*v.number)) : py::none();
        case field_kind::decimal: return v.decimal ? py::object(py::float_(*v.decimal)) : py::none();
        case field_kind::flag: return v.flag ? py::object(py::bool_(*v.flag)) : py::none();
        case field_kind::ratio: return v.ratio ? py::object(py::float_(*v.ratio)) : py::none();
        default: break;
    }
    if (v.text.empty()) return py::none();
    return field_text(f.name, v.text);
}

// Passes the values by position in the order of measure_columns_table, the same order that
// MEASURE_COLUMNS publishes.
py::object measure_record(const measure_row& r) {
    const auto fields = measure_columns_table();
    py::tuple values(fields.size());
    for (std::size_t k = 0; k < fields.size(); ++k) values[k] = field_object(fields[k], fields[k].value(r));
    return record("MeasureRow")(*values);
}

// The rows as columns, one NumPy array a field, typed by the field's kind: counts and
// decimals float64 with NaN where missing, verdicts '<U5', texts and flags objects (None
// where missing).
py::dict measure_arrays(const std::vector<measure_row>& rows) {
    const auto shape = std::vector<py::ssize_t>{static_cast<py::ssize_t>(rows.size())};
    py::dict out;
    for (const row_field<measure_row>& f : measure_columns_table()) {
        const std::string name(f.name);
        if (f.kind == field_kind::count || f.kind == field_kind::decimal) {
            py::array_t<double> a(shape);
            double* at = a.mutable_data();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const field_value v = f.value(rows[i]);
                // A count comes from number and a decimal from decimal; with neither set the entry
                // is NaN. A count of 12 becomes 12.0.
                at[i] = v.number ? static_cast<double>(*v.number) : v.decimal.value_or(std::nan(""));
            }
            out[name.c_str()] = a;
        } else if (f.kind == field_kind::verdict) {
            // The cast fixes the type even with no rows, where NumPy would make a float64 array of
            // the empty list. Text beyond five characters would be cut. A missing verdict is ''
            // here, while measure_record gives None.
            py::list words;
            for (const measure_row& r : rows) words.append(py::str(std::string(f.value(r).text)));
            out[name.c_str()] = py::array(words).attr("astype")("<U5");
        } else {
            // Takes all remaining kinds, ratios included, as Python objects.
            py::array a(py::dtype("O"), shape);
            auto* items = static_cast<PyObject**>(a.mutable_data());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // The slot's old reference is dropped before the new one is handed over, as in put
                // above.
                Py_XDECREF(items[i]);
                items[i] = field_object(f, f.value(rows[i])).release().ptr();
            }
            out[name.c_str()] = a;
        }
    }
    return out;
}

// voral.measure's keywords as the library's options, checked as `voral measure` checks
// its own.
struct measure_call {
    // Not owned. Null only until measure_call_of has looked the name up; a call it returns always
    // has a kind.
    const input_kind* kind = nullptr;
    measure_options options;
    unsigned jobs = 0;
};

// Shared by measure_table and open_measure, so both refuse the same arguments with the same
// messages, before any source is read. Builds the options under the interpreter's lock, for later
// use without it.
measure_call measure_call_of(const std::string& kind, const std::optional<fs::path>& structures,
                             const std::optional<fs::path>& dssp, int jobs, bool kesto, bool mirel,
                             const std::optional<std::string>& format, const std::optional<std::string>& ted_levels) {
    measure_call c;
    c.kind = input_kind_named(kind);
    if (!c.kind) {
        std::string known;
        // Only the first name goes without a leading comma, giving a list such as 'a', 'b'.
        for (const input_kind& k : input_kinds()) known += (known.empty() ? "'" : ", '") + std::string(k.name) + "'";
        raise_error("measure: unknown input kind '" + kind + "': the kinds are " + known);
    }
    c.jobs = jobs_of(jobs, "measure");
    // Must come before the format and the levels are set: both write into screen.table, and this
    // assignment would wipe them out.
    c.options.screen = options(dssp, std::nullopt, structures, kesto, mirel, false, false);
    if (!structures && c.kind->alone)
        raise_error("measure: a table names no structure file: give structures, the folder of its chains' structures");
    if (format) {
        const std::optional<chopping_format> f = chopping_format_named(*format);
        if (!f) raise_error("measure: format must be " + chopping_format_names() + ", not '" + *format + "'");
        c.options.screen.table.give_format(*f);
    }
    if (ted_levels) {
        // The type needs its voral:: because the parameter of the same name hides it.
        const std::optional<voral::ted_levels> levels = parse_ted_levels(*ted_levels);
        if (!levels)
            raise_error("measure: ted_levels wants high, medium and low separated by ',', not '" + *ted_levels + "'");
        set_ted_levels(*levels, c.options.screen.table.reading);
    }
    return c;
}

// Holds all rows in memory before the columns are made; open_measure is the way to take them one
// by one.
py::dict measure_table(const fs::path& source, const std::string& kind, const std::optional<fs::path>& structures,
                       const std::optional<fs::path>& dssp, int jobs, bool kesto, bool mirel,
                       const std::optional<std::string>& format, const std::optional<std::string>& ted_levels) {
    const measure_call c = measure_call_of(kind, structures, dssp, jobs, kesto, mirel, format, ted_levels);
    std::vector<measure_row> rows;
    {
        py::gil_scoped_release unlocked;
        // Runs without the interpreter's lock, so the sink only moves C++ rows into the vector.
        // The vector has no guard of its own: the sink must not be called from two threads at
        // once.
        measure_sources({{c.kind, source.string()}}, c.options, c.jobs, {},
                        [&rows](measure_row&& r) { rows.push_back(std::move(r)); });
    }
    return measure_arrays(rows);
}

using measure_stream = row_stream<measure_row>;

std::unique_ptr<measure_stream> open_measure(const fs::path& source, const std::string& kind,
                                             const std::optional<fs::path>& structures,
                                             const std::optional<fs::path>& dssp, int jobs, bool kesto, bool mirel,
                                             const std::optional<std::string>& format,
                                             const std::optional<std::string>& ted_levels) {
    // Checked here rather than in the stream's function, so a bad keyword raises at the call and
    // not at the first row.
    measure_call call = measure_call_of(kind, structures, dssp, jobs, kesto, mirel, format, ted_levels);
    // The function given to the stream owns its source and options, since it outlives this call
    // and the caller's arguments. Turning a row into a Python record is left to measure_record.
    // The cast picks the held_bytes overload for a measure_row, which could not be deduced from
    // the bare name.
    return std::make_unique<measure_stream>(
        [source = source.string(), call = std::move(call)](const measure_stream::sink& sink) {
            measure_sources({{call.kind, source}}, call.options, call.jobs, {}, sink);
        },
        measure_record, static_cast<std::size_t (*)(const measure_row&)>(held_bytes));
}

}  // namespace

void bind_measures(py::module_& m) {
    // chain and jobs have no defaults here: the caller has to pass both by keyword, with None for
    // no chain.
    m.def("_measure_columns", &measure_columns, py::arg("structures"), py::arg("choppings"), py::kw_only(),
          py::arg("chain"), py::arg("jobs"));
    // The columns of a measure row, as `voral measure` writes them (measure_fields):
    // MeasureRow's fields and the keys of voral.measure's arrays follow them.
    py::tuple columns(measure_columns_table().size());
    // Index k is the same field here, in measure_record and in measure_arrays, as all three walk
    // measure_columns_table.
    for (std::size_t k = 0; k < columns.size(); ++k) columns[k] = py::str(std::string(measure_columns_table()[k].name));
    m.attr("MEASURE_COLUMNS") = columns;
    m.def("_measure_table", &measure_table, py::arg("source"), py::kw_only(), py::arg("kind"), py::arg("structures"),
          py::arg("dssp"), py::arg("jobs"), py::arg("kesto"), py::arg("mirel"), py::arg("format"),
          py::arg("ted_levels"));
    // Has no constructor for Python, so instances come only from _measure_rows, and Python then
    // owns them. It is registered before that function so that its return type is known.
    py::class_<measure_stream>(m, "_MeasureRows")
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", &measure_stream::next)
        .def("cancel", &measure_stream::cancel)
        .def("close", &measure_stream::close);
    m.def("_measure_rows", &open_measure, py::arg("source"), py::kw_only(), py::arg("kind"), py::arg("structures"),
          py::arg("dssp"), py::arg("jobs"), py::arg("kesto"), py::arg("mirel"), py::arg("format"),
          py::arg("ted_levels"));
}

}  // namespace voral::python
