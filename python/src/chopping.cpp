// voral.parse_chopping, voral.screen_chopping, voral._chopping_columns (behind
// voral.screen_chopping_many) and voral._chopping_rows (behind voral.screen_choppings):
// chopping tables and strings, screened without the interpreter's lock.

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "bindings.h"
#include "parallel.h"
#include "row_stream.h"
#include "voral/chopping.h"
#include "voral/input_kinds.h"
#include "voral/numbering.h"
#include "voral/screen_chopping.h"

namespace voral::python {

namespace {

// How a chopping string is written: TED form (domains, then segments, split by the two
// separators: ',' and '_' unless given) or one domain whose segments one separator
// splits (CATH-B, ECOD: ',' unless given).
struct chopping_style {
    bool one_domain = false;
    char domain_separator = ',';
    char segment_separator = '_';
};

char separator_of(const std::optional<std::string>& given, char otherwise, const char* name, const char* function) {
    if (!given) return otherwise;
    if (given->size() != 1)
        raise_error(std::string(function) + ": " + name + " must be one character, not '" + *given + "'");
    return (*given)[0];
}

chopping_style style_named(const std::string& style, const std::optional<std::string>& domain_sep,
                           const std::optional<std::string>& segment_sep, const char* function) {
    chopping_style s;
    if (style == "cath-b" || style == "ecod") {
        if (domain_sep)
            raise_error(std::string(function) + ": a " + style + " chopping is one domain: domain_sep does not apply");
        s.one_domain = true;
        s.segment_separator = separator_of(segment_sep, ',', "segment_sep", function);
        // The domain separator is unused; one that differs lets the check below judge the other.
        s.domain_separator = s.segment_separator == ',' ? '_' : ',';
    } else if (style == "ted") {
        s.domain_separator = separator_of(domain_sep, ',', "domain_sep", function);
        s.segment_separator = separator_of(segment_sep, '_', "segment_sep", function);
    } else {
        raise_error(std::string(function) + ": style must be 'ted', 'cath-b' or 'ecod', not '" + style + "'");
    }
    // The rule a generic table's separators keep.
    chopping_options o;
    o.format = chopping_format::generic;
    o.id_column = 1;
    o.chopping_column = 2;
    o.domain_separator = s.domain_separator;
    o.segment_separator = s.segment_separator;
    if (const std::string why = chopping_options_error(o); !why.empty())
        raise_error(std::string(function) + ": " + why);
    return s;
}

chopping_parse parse_with(std::string_view text, const std::string& chain_id, const chopping_style& style) {
    if (style.one_domain)
        return parse_chopping_domain(text, chain_id.empty() ? "01" : chain_id + "_01", style.segment_separator);
    return parse_chopping(text, chain_id, style.domain_separator, style.segment_separator);
}

// The chain of one chopping string, as a table's line would give it but with no line to
// name (line 0): its error, or its domains, whose overlaps the screen judges on the
// numbering's positions.
chopping_chain chain_of(std::string_view text, const std::string& chain_id, std::optional<int> nres,
                        const chopping_style& style) {
    chopping_chain c;
    c.id = chain_id;
    c.nres = nres;
    c.line = 0;
    chopping_parse p = parse_with(text, chain_id, style);
    if (!p.error.empty())
        c.error = p.error;
    else
        c.domains = std::move(p.domains);
    c.long_chain = std::move(p.long_chain);
    return c;
}

py::list parse_chopping_text(const std::string& text, const std::string& style, const std::string& chain_id,
                             const std::optional<std::string>& domain_sep,
                             const std::optional<std::string>& segment_sep) {
    const chopping_parse p = parse_with(text, chain_id, style_named(style, domain_sep, segment_sep, "parse_chopping"));
    if (!p.error.empty()) raise_error("parse_chopping: " + p.error);
    // A Domain names a boundary's chain by one character: a longer one would be lost.
    if (!p.long_chain.empty())
        raise_error("parse_chopping: the chain '" + p.long_chain +
                    "' has more than one character, which a Domain's boundaries cannot hold");
    py::list out;
    for (const domain_loc& d : p.domains) out.append(domain_record(d));
    return out;
}

// A numbering given from Python: "sequential" (none needed), "files" (each chain's own,
// found by its id as a table's chains are), a path to read, or any object with a
// .residues RESIDUE_DTYPE array (voral.Numbering).
struct given_numbering {
    numbering_kind kind = numbering_kind::sequential;
    bool files = false;
    dssp_numbering numbering;
};

// Copies the array into brookn records, after which the screening needs no Python object and can
// run without the interpreter's lock.
std::vector<brookn> residues_of(const py::object& residues, const char* function) {
    const py::object dtype = record("RESIDUE_DTYPE");
    py::array a;
    try {
        // Brings lists, strided arrays and other convertible input to one packed layout, which the
        // fixed offsets below depend on. A failed conversion becomes a TypeError that names the
        // calling function and keeps NumPy's own text.
        a = py::module_::import("numpy").attr("ascontiguousarray")(residues, dtype);
    } catch (const py::error_already_set& e) {
        throw py::type_error(std::string(function) + ": numbering.residues must be an array of voral.RESIDUE_DTYPE (" +
                             e.what() + ")");
    }
    if (a.ndim() != 1) throw py::type_error(std::string(function) + ": numbering.residues must be one-dimensional");
    std::vector<brookn> out(static_cast<std::size_t>(a.shape(0)));
    const auto* bytes = static_cast<const unsigned char*>(a.data());
    const auto size = static_cast<std::size_t>(a.itemsize());  // int32, then two UCS-4 characters
    // Each 12-byte element holds the number at offset 0, the chain at 4 and the insertion code at
    // 8, so element 2 starts at byte 24. memcpy reads them without needing the bytes to be
    // aligned.
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::int32_t n;
        std::uint32_t chain, insertion;
        std::memcpy(&n, bytes + i * size, 4);
        std::memcpy(&chain, bytes + i * size + 4, 4);
        std::memcpy(&insertion, bytes + i * size + 8, 4);
        // brookn keeps both codes in one byte. Without this test a code point such as 256 would be
        // cut to 0 and taken for a blank.
        if (chain > 255 || insertion > 255)
            raise_error(std::string(function) + ": residue " + std::to_string(i) +
                        " of numbering.residues has a chain or insertion code beyond one byte");
        // NumPy stores an empty string as code 0, which becomes the space that stands for a blank.
        out[i] = {n, static_cast<unsigned char>(chain ? chain : ' '),
                  static_cast<unsigned char>(insertion ? insertion : ' ')};
    }
    return out;
}

given_numbering numbering_of(const py::object& numbering, const char* function) {
    given_numbering g;
    if (py::isinstance<py::str>(numbering) && numbering.cast<std::string>() == "sequential") return g;
    g.kind = numbering_kind::files;
    if (py::isinstance<py::str>(numbering) && numbering.cast<std::string>() == "files") {
        g.files = true;
        return g;
    }
    if (py::hasattr(numbering, "residues")) {
        g.numbering.path = py::hasattr(numbering, "path") ? std::string(py::str(numbering.attr("path"))) : "numbering";
        g.numbering.numbering = residues_of(numbering.attr("residues"), function);
        return g;
    }
    py::detail::make_caster<fs::path> path;
    if (!path.load(numbering, false))
        throw py::type_error(std::string(function) +
                             ": numbering must be 'sequential', 'files', a path, or a record with a .residues array, "
                             "not " +
                             std::string(py::str(py::type::handle_of(numbering).attr("__name__"))));
    g.numbering.path = py::detail::cast_op<fs::path&>(path).string();
    // A word mistyped ('seq') is no file either: one error, not an ERROR row for each chain.
    std::error_code no_matter;
    if (!fs::exists(g.numbering.path, no_matter))
        raise_error(std::string(function) + ": numbering '" + g.numbering.path +
                    "' is neither 'sequential' nor 'files' nor a file that exists");
    py::gil_scoped_release unlocked;
    try {
        g.numbering.numbering = read_numbering_file(g.numbering.path);
    } catch (const read_error& e) {
        g.numbering.error = e.what();  // an ERROR row, as a DSSP file that cannot be read gives
    }
    return g;
}

// The places of DSSP and structure files, which only numbering='files' looks in.
struct file_places {
    std::optional<fs::path> dssp, dssp_dirs, structures;
};

int max_residues_of(long long max_residues, const char* function) {
    if (max_residues < 1 || max_residues > INT32_MAX)
        raise_error(std::string(function) + ": max_residues must be 1 to " + std::to_string(INT32_MAX) + ", not " +
                    std::to_string(max_residues));
    return static_cast<int>(max_residues);
}

screen_options screen_choice(bool kesto, bool mirel, bool lenient, bool keep_map, const given_numbering& g,
                             const file_places& places, long long max_residues, const char* function) {
    if (!g.files && (places.dssp || places.dssp_dirs || places.structures))
        raise_error(std::string(function) +
                    ": dssp, dssp_dirs and structures are where numbering='files' finds each chain's numbering; "
                    "with another numbering they are not used");
    screen_options o = options(places.dssp, places.dssp_dirs, places.structures, kesto, mirel, lenient, keep_map);
    o.numbering.kind = g.kind;
    o.numbering.max_residues = max_residues_of(max_residues, function);
    return o;
}

// A residue count as Python gives it: None or NaN (pandas' missing value) is not known; a
// number that is not whole is refused, not cut.
std::optional<int> count_of(double nres, const std::string& where) {
    if (std::isnan(nres)) return std::nullopt;
    if (nres != std::floor(nres) || std::isinf(nres))
        raise_error(where + ": nres " + std::string(py::str(py::float_(nres))) + " is not a whole number");
    if (nres < 1) raise_error(where + ": nres must be 1 or more, not " + std::string(py::str(py::float_(nres))));
    if (nres > INT32_MAX) raise_error(where + ": nres " + std::string(py::str(py::float_(nres))) + " is too large");
    return static_cast<int>(nres);
}

std::optional<int> nres_of(const py::object& nres, const char* function) {
    if (nres.is_none()) return std::nullopt;
    const std::string where(function);
    if (!py::isinstance<py::bool_>(nres) && PyIndex_Check(nres.ptr())) {  // int, NumPy's integers: exact
        const auto n = py::reinterpret_steal<py::object>(PyNumber_Index(nres.ptr()));
        if (!n) throw py::error_already_set();
        int overflow = 0;
        const long long v = PyLong_AsLongLongAndOverflow(n.ptr(), &overflow);
        if (overflow > 0 || v > INT32_MAX) raise_error(where + ": nres " + std::string(py::str(n)) + " is too large");
        if (overflow < 0 || v < 1) raise_error(where + ": nres must be 1 or more, not " + std::string(py::str(n)));
        return static_cast<int>(v);
    }
    if (!py::isinstance<py::bool_>(nres) && py::hasattr(nres, "__float__")) {  // float, NaN, NumPy's floats
        const double v = PyFloat_AsDouble(nres.ptr());
        if (v == -1.0 && PyErr_Occurred()) throw py::error_already_set();
        return count_of(v, where);
    }
    throw py::type_error(where + ": nres must be a number or None, not " +
                         std::string(py::str(py::type::handle_of(nres).attr("__name__"))));
}

py::object screen_one_chopping(const std::string& chopping, const py::object& numbering, const py::object& nres,
                               const std::string& chain_id, const std::string& style,
                               const std::optional<std::string>& domain_sep,
                               const std::optional<std::string>& segment_sep, const std::optional<fs::path>& dssp,
                               const std::optional<fs::path>& dssp_dirs, const std::optional<fs::path>& structures,
                               bool kesto, bool mirel, bool lenient, bool keep_map, long long max_residues) {
    const chopping_style s = style_named(style, domain_sep, segment_sep, "screen_chopping");
    const std::optional<int> count = nres_of(nres, "screen_chopping");
    const given_numbering g = numbering_of(numbering, "screen_chopping");
    const screen_options o = screen_choice(kesto, mirel, lenient, keep_map, g, {dssp, dssp_dirs, structures},
                                           max_residues, "screen_chopping");
    if (g.files && chain_id.empty())
        raise_error("screen_chopping: numbering='files' finds the chain's numbering by its id: give chain_id");
    screen_row r;
    {
        py::gil_scoped_release unlocked;
        chopping_chain c = chain_of(chopping, chain_id, count, s);
        r = g.files ? screen_chopping(std::move(c), numbering_lookups(o, 1)[0], o)
                    : screen_chopping(std::move(c), g.numbering, o);
    }
    return screen_result(r);
}

// Strings of any sequence (a list, a NumPy array of str) as UTF-8, without a copy: the
// views point into the str objects, which the tuple holds while they are read (the
// caller's sequence may change meanwhile). None and NaN, pandas' missing values, are no
// text: an empty view.
struct text_views {
    py::tuple items;
    std::vector<std::string_view> views;
};

bool missing(const py::handle& item) {
    return item.is_none() || (PyFloat_Check(item.ptr()) && std::isnan(PyFloat_AS_DOUBLE(item.ptr())));
}

text_views texts_of(const py::handle& items, const char* what) {
    if (py::isinstance<py::str>(items))
        throw py::type_error(std::string("screen_chopping_many: ") + what + " is one string; give a sequence of them");
    text_views out;
    out.items = py::reinterpret_steal<py::tuple>(PySequence_Tuple(items.ptr()));
    if (!out.items) throw py::error_already_set();
    out.views.reserve(out.items.size());
    for (const py::handle item : out.items) {
        if (missing(item)) {
            out.views.emplace_back();
            continue;
        }
        if (!PyUnicode_Check(item.ptr()))
            throw py::type_error(std::string("screen_chopping_many: ") + what + " must be str, None or NaN, not " +
                                 std::string(py::str(py::type::handle_of(item).attr("__name__"))) + " (item " +
                                 std::to_string(out.views.size()) + ")");
        Py_ssize_t size = 0;
        const char* data = PyUnicode_AsUTF8AndSize(item.ptr(), &size);
        if (!data) throw py::error_already_set();
        out.views.emplace_back(data, static_cast<std::size_t>(size));
    }
    return out;
}

std::vector<std::optional<int>> counts_of(const py::object& nres, std::size_t n) {
    std::vector<std::optional<int>> out(n);
    if (nres.is_none()) return out;
    if (py::isinstance<py::str>(nres)) throw py::type_error("screen_chopping_many: nres must be numbers, not a str");
    // As floats: None and NaN are counts not known, and 9.9 stays 9.9 to be refused.
    py::array_t<double> a;
    try {
        a = py::module_::import("numpy").attr("asarray")(nres, "float64");
    } catch (const py::error_already_set& e) {
        throw py::type_error(std::string("screen_chopping_many: nres must be numbers, None or NaN (") + e.what() + ")");
    }
    if (a.ndim() != 1 || static_cast<std::size_t>(a.shape(0)) != n)
        raise_error("screen_chopping_many: nres must hold one count per chopping (" + std::to_string(n) + ")");
    const auto v = a.unchecked<1>();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = count_of(v(static_cast<py::ssize_t>(i)), "screen_chopping_many: item " + std::to_string(i));
    return out;
}

// Rows a thread runs in a go; block k holds rows [k * row_block, (k + 1) * row_block).
constexpr std::size_t row_block = 256;

// What screen_chopping_many screens: the choppings, each with its chain id (no views
// when none are given) and its residue count.
struct chopping_batch {
    text_views texts, ids;
    std::vector<std::optional<int>> counts;
};

chopping_batch batch_of(const py::object& choppings, const py::object& chain_ids, const py::object& nres) {
    chopping_batch b;
    b.texts = texts_of(choppings, "a chopping");
    const std::size_t n = b.texts.views.size();
    if (!chain_ids.is_none()) {
        b.ids = texts_of(chain_ids, "a chain id");
        if (b.ids.views.size() != n)
            raise_error("screen_chopping_many: chain_ids must hold one id per chopping (" + std::to_string(n) +
                        "), not " + std::to_string(b.ids.views.size()));
    }
    b.counts = counts_of(nres, n);
    return b;
}

// The columns of screen_chopping_many: a row's fields (row_fields), but the code, which
// a chain's row repeats from its input, and those written only when asked for.
bool chopping_column(const row_field<screen_row>& field) { return !field.when_asked && field.name != "code"; }

bool text_kind(field_kind kind) { return kind == field_kind::text || kind == field_kind::text_or_null; }

// A column as a NumPy array of its field's kind: verdicts '<U5', counts and decimals
// float64, the ratio float32, texts Python objects. The threads write the words and
// numbers, each row its own entry; the texts are made afterwards, under the interpreter's
// lock.
struct column {
    const row_field<screen_row>* field;
    py::array array;
    void* entries;
};

py::dtype dtype_of(field_kind kind) {
    switch (kind) {
        case field_kind::verdict: return py::dtype("<U5");
        case field_kind::count:
        case field_kind::decimal: return py::dtype::of<double>();
        case field_kind::ratio: return py::dtype::of<float>();
        case field_kind::text:
        case field_kind::text_or_null: break;
        // A flag would need an object the threads cannot make; a screened row has none.
        case field_kind::flag: throw std::logic_error("screen_chopping_many: no column for a flag");
    }
    return py::dtype("O");
}

std::vector<column> chopping_columns(std::size_t n) {
    std::vector<column> out;
    for (const row_field<screen_row>& f : row_fields) {
        if (!chopping_column(f)) continue;
        py::array a(dtype_of(f.kind), std::vector<py::ssize_t>{static_cast<py::ssize_t>(n)});
        void* entries = a.mutable_data();
        out.push_back({&f, std::move(a), entries});
    }
    return out;
}

// The texts of a block's rows that are not empty, by column and row: most rows have
// none, and a million whole rows held for the arrays would take some hundred megabytes.
struct block_texts {
    std::vector<std::vector<std::pair<std::size_t, std::string>>> columns;
};

// A verdict's name as a fixed-width NumPy string ('<U5'), written by any thread.
void put_word(std::uint32_t* out, std::size_t i, std::string_view w) {
    constexpr std::size_t width = 5;
    for (std::size_t k = 0; k < width; ++k) out[i * width + k] = k < w.size() ? static_cast<unsigned char>(w[k]) : 0u;
}

// Row i into the columns: its words and numbers (NaN: none) in their entries, its texts
// that are not empty into its block's.
void put_row(const screen_row& r, std::size_t i, const std::vector<column>& columns, block_texts& texts) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const field_value v = columns[c].field->value(r);
        switch (columns[c].field->kind) {
            case field_kind::verdict: put_word(static_cast<std::uint32_t*>(columns[c].entries), i, v.text); break;
            case field_kind::count:
                static_cast<double*>(columns[c].entries)[i] = v.number ? static_cast<double>(*v.number) : NAN;
                break;
            case field_kind::ratio: static_cast<float*>(columns[c].entries)[i] = v.ratio.value_or(NAN); break;
            case field_kind::decimal: static_cast<double*>(columns[c].entries)[i] = v.decimal.value_or(NAN); break;
            case field_kind::flag: break;  // none: dtype_of refuses them
            case field_kind::text:
            case field_kind::text_or_null:
                if (!v.text.empty()) texts.columns[c].emplace_back(i, std::string(v.text));
                break;
        }
    }
}

// A text column's entries: Python str, None where a row has no text; equal texts next to
// each other (a table's reasons repeat) share one str.
void put_texts(const column& col, std::size_t c, std::size_t n, const std::vector<block_texts>& blocks) {
    auto* out = static_cast<PyObject**>(col.entries);
    for (std::size_t i = 0; i < n; ++i) out[i] = py::none().inc_ref().ptr();
    py::str last;
    const std::string* last_text = nullptr;
    for (const block_texts& b : blocks)
        for (const auto& [i, t] : b.columns[c]) {
            if (!last_text || *last_text != t) {
                last = field_text(col.field->name, t);
                last_text = &t;
            }
            Py_DECREF(out[i]);
            out[i] = last.inc_ref().ptr();
        }
}

// Screens every chopping of batch into the columns, by threads without the interpreter's
// lock; the texts they find are returned by block.
std::vector<block_texts> screen_into(const chopping_batch& batch, const chopping_style& s, const given_numbering& g,
                                     const screen_options& o, unsigned workers, const std::vector<column>& columns) {
    const std::size_t n = batch.texts.views.size();
    const unsigned threads = threads_for(n, workers, row_block);
    const std::vector<numbering_lookup> lookups =
        g.files ? numbering_lookups(o, threads) : std::vector<numbering_lookup>{};
    block_texts none;
    none.columns.resize(columns.size());
    std::vector<block_texts> blocks((n + row_block - 1) / row_block, none);
    py::gil_scoped_release unlocked;
    parallel_for(n, threads, row_block, [&](std::size_t i, unsigned t) {
        std::string id = batch.ids.views.empty() ? std::string() : std::string(batch.ids.views[i]);
        chopping_chain c = chain_of(batch.texts.views[i], id, batch.counts[i], s);
        const screen_row r =
            g.files ? screen_chopping(std::move(c), lookups[t], o) : screen_chopping(std::move(c), g.numbering, o);
        put_row(r, i, columns, blocks[i / row_block]);
    });
    return blocks;
}

py::dict screen_many_choppings(const py::object& choppings, const py::object& numbering, const py::object& nres,
                               const py::object& chain_ids, const std::string& style,
                               const std::optional<std::string>& domain_sep,
                               const std::optional<std::string>& segment_sep, int jobs,
                               const std::optional<fs::path>& dssp, const std::optional<fs::path>& dssp_dirs,
                               const std::optional<fs::path>& structures, bool kesto, bool mirel, bool lenient,
                               long long max_residues) {
    const chopping_style s = style_named(style, domain_sep, segment_sep, "screen_chopping_many");
    const unsigned workers = jobs_of(jobs, "screen_chopping_many");
    const given_numbering g = numbering_of(numbering, "screen_chopping_many");
    const screen_options o = screen_choice(kesto, mirel, lenient, false, g, {dssp, dssp_dirs, structures}, max_residues,
                                           "screen_chopping_many");
    if (g.files && chain_ids.is_none())
        raise_error("screen_chopping_many: numbering='files' finds each chain's numbering by its id: give chain_ids");
    const chopping_batch batch = batch_of(choppings, chain_ids, nres);
    const std::vector<column> columns = chopping_columns(batch.texts.views.size());
    const std::vector<block_texts> blocks = screen_into(batch, s, g, o, workers, columns);
    py::dict out;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (text_kind(columns[c].field->kind)) put_texts(columns[c], c, batch.texts.views.size(), blocks);
        out[py::str(std::string(columns[c].field->name))] = columns[c].array;
    }
    return out;
}

using chopping_rows = row_stream<screen_row>;

// format= and ted_levels=: the table's format, given or recognised, and the TED levels taken.
void set_format(table_options& table, const std::optional<std::string>& format,
                const std::optional<std::string>& ted_levels) {
    if (format) {
        const std::optional<chopping_format> f = chopping_format_named(*format);
        if (!f) raise_error("screen_choppings: format must be " + chopping_format_names() + ", not '" + *format + "'");
        table.give_format(*f);
    }
    if (ted_levels) {
        const std::optional<voral::ted_levels> levels = parse_ted_levels(*ted_levels);
        if (!levels)
            raise_error("screen_choppings: ted_levels wants high, medium and low separated by ',', not '" +
                        *ted_levels + "'");
        set_ted_levels(*levels, table.reading);
    }
}

// sep=: the fields' separator of format='generic', by itself or by name.
void set_field_separator(table_options& table, const std::string& sep) {
    if (sep == "," || sep == "comma")
        table.reading.field_separator = ',';
    else if (sep == "\t" || sep == "tab")
        table.reading.field_separator = '\t';
    else if (sep == " " || sep == "whitespace")
        table.reading.field_separator = ' ';
    else
        raise_error("screen_choppings: sep must be ',', '\\t' or ' ' (comma, tab, whitespace), not '" + sep + "'");
    if (table.given_format() != chopping_format::generic)
        raise_error("screen_choppings: sep describes format='generic'");
}

// chainsaw_set=: which set of format='chainsaw-benchmark' is read.
void set_chainsaw_set(table_options& table, const std::string& set) {
    if (set != "true" && set != "pred")
        raise_error("screen_choppings: chainsaw_set must be 'true' or 'pred', not '" + set + "'");
    if (table.given_format() != chopping_format::chainsaw_benchmark)
        raise_error("screen_choppings: chainsaw_set chooses the set of format='chainsaw-benchmark'");
    table.reading.chainsaw_true = set == "true";
}

std::unique_ptr<chopping_rows> open_rows(const fs::path& path, const std::optional<std::string>& format,
                                         const std::optional<std::string>& ted_levels, std::optional<int> id_column,
                                         std::optional<int> chopping_column, const std::string& domain_sep,
                                         const std::string& segment_sep, const std::optional<std::string>& sep,
                                         std::optional<bool> header, std::optional<int> numbers_from,
                                         const std::optional<std::string>& chainsaw_set, const std::string& numbering,
                                         int jobs, const std::optional<fs::path>& dssp,
                                         const std::optional<fs::path>& dssp_dirs,
                                         const std::optional<fs::path>& structures, bool kesto, bool mirel,
                                         bool lenient, bool keep_map, long long max_residues) {
    jobs_of(jobs, "screen_choppings");
    screen_options o = options(dssp, dssp_dirs, structures, kesto, mirel, lenient, keep_map);
    o.numbering.max_residues = max_residues_of(max_residues, "screen_choppings");
    const std::optional<numbering_kind> kind = numbering_kind_named(numbering);
    if (!kind) raise_error("screen_choppings: numbering must be 'files' or 'sequential', not '" + numbering + "'");
    o.numbering.kind = *kind;
    set_format(o.table, format, ted_levels);
    if (id_column) o.table.reading.id_column = *id_column;
    if (chopping_column) o.table.reading.chopping_column = *chopping_column;
    if (domain_sep.size() != 1 || segment_sep.size() != 1)
        raise_error("screen_choppings: domain_sep and segment_sep must be one character each");
    o.table.reading.domain_separator = domain_sep[0];
    o.table.reading.segment_separator = segment_sep[0];
    if (sep) set_field_separator(o.table, *sep);
    o.table.reading.header = header;
    o.table.reading.numbers_from = numbers_from;
    if (chainsaw_set) set_chainsaw_set(o.table, *chainsaw_set);
    if (const std::string why = chopping_options_error(o.table.reading); !why.empty())
        raise_error("screen_choppings: " + why);
    return std::make_unique<chopping_rows>(
        [path = path.string(), o = std::move(o), jobs](const chopping_rows::sink& sink) {
            screen_sources({{&choppings_kind(), path}}, o, static_cast<unsigned>(jobs), sink);
        },
        screen_result, static_cast<std::size_t (*)(const screen_row&)>(held_bytes));
}

}  // namespace

void bind_chopping(py::module_& m) {
    // The library's names, which the stub's Literals and the docstrings are checked against.
    py::list formats;
    for (std::size_t k = 0; k < chopping_format_count; ++k)
        formats.append(std::string(chopping_format_name(static_cast<chopping_format>(k))));
    m.attr("_CHOPPING_FORMATS") = py::tuple(formats);
    m.attr("_NUMBERING_KINDS") = py::tuple(py::cast(numbering_kind_names()));
    m.def("parse_chopping", &parse_chopping_text, py::arg("text"), py::arg("style") = "ted", py::kw_only(),
          py::arg("chain_id") = "", py::arg("domain_sep") = py::none(), py::arg("segment_sep") = py::none(),
          R"(Parse a chopping string into a list of voral.Domain.

style 'ted' (TED, Chainsaw, Merizo, UniDoc): domain_sep (',') separates domains and
segment_sep ('_') the segments of one, "1-119_210-252,120-209"; 'cath-b' and 'ecod': one
domain whose segments segment_sep (',') separates, "2-78:A,187-208:A",
"A:258-340,A:363-567". Domains are named "<chain_id>_NN" from 01. NULL, NO_SS, na or ''
give no domain. A malformed string raises voral.Error saying what is wrong, and so do
separators that a range could hold (a digit, a letter, '-', ':').

    [d.segments for d in voral.parse_chopping("7-40_95-193,42-91")])");

    m.def("screen_chopping", &screen_one_chopping, py::arg("chopping"), py::kw_only(),
          py::arg("numbering") = "sequential", py::arg("nres") = py::none(), py::arg("chain_id") = "",
          py::arg("style") = "ted", py::arg("domain_sep") = py::none(), py::arg("segment_sep") = py::none(),
          py::arg("dssp") = py::none(), py::arg("dssp_dirs") = py::none(), py::arg("structures") = py::none(),
          py::arg("kesto") = true, py::arg("mirel") = true, py::arg("lenient") = false, py::arg("keep_map") = false,
          py::arg("max_residues") = screen_options{}.numbering.max_residues,
          R"(Screen one chain's chopping with kesto and mirel; a voral.ScreenResult.

numbering places its residue numbers: 'sequential' (residue n at position n, no file
read: AlphaFold models and chains numbered 1..N; numbers below 1 or with insertion
codes, past nres when given, or past max_residues, make the verdict ERROR), 'files' (the chain's DSSP or
structure file found by chain_id through dssp, dssp_dirs, structures or $VORALDIR, as
voral.screen finds a protein's), a path of a numbering file (classic DSSP, plain or
gzip), or a record with a .residues voral.RESIDUE_DTYPE array (voral.Numbering). style,
domain_sep and segment_sep are parse_chopping's. Overlapping domains, a malformed
chopping or a numbering file that cannot be read make the verdict ERROR with the
reason; a bad argument raises voral.Error (a numbering that is no file, dssp and the like
without numbering='files', nres not a whole number) or TypeError. keep_map gives the
result a voral.DomainMap in its map field (for voral.plot_domains).

    voral.screen_chopping("1-50_71-150,51-70", nres=150).kesto    # 'FAIL': 51-70 fills the gap of 1-50_71-150)");

    m.def("_chopping_columns", &screen_many_choppings, py::arg("choppings"), py::kw_only(), py::arg("numbering"),
          py::arg("nres"), py::arg("chain_ids"), py::arg("style"), py::arg("domain_sep"), py::arg("segment_sep"),
          py::arg("jobs"), py::arg("dssp"), py::arg("dssp_dirs"), py::arg("structures"), py::arg("kesto"),
          py::arg("mirel"), py::arg("lenient"), py::arg("max_residues"));

    py::class_<chopping_rows>(m, "_ChoppingRows")
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", &chopping_rows::next)
        .def("cancel", &chopping_rows::cancel)
        .def("close", &chopping_rows::close);

    m.def("_chopping_rows", &open_rows, py::arg("path"), py::kw_only(), py::arg("format"), py::arg("ted_levels"),
          py::arg("id_column"), py::arg("chopping_column"), py::arg("domain_sep"), py::arg("segment_sep"),
          py::arg("sep"), py::arg("header"), py::arg("numbers_from"), py::arg("chainsaw_set"), py::arg("numbering"),
          py::arg("jobs"), py::arg("dssp"), py::arg("dssp_dirs"), py::arg("structures"), py::arg("kesto"),
          py::arg("mirel"), py::arg("lenient"), py::arg("keep_map"), py::arg("max_residues"));
}

}  // namespace voral::python
