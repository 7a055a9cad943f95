// voral.screen, voral.screen_many and voral.screen_source: the batch engine, with the
// interpreter's lock released while it works; voral.input_kinds: the engine's table of
// input kinds, the one `voral screen` makes its options of.

#include "bindings.h"
#include "voral/domain_map.h"
#include "voral/input_kinds.h"
#include "voral/row_text.h"
#include "voral/screen_batch.h"
#include "voral/viewer_scripts.h"

namespace voral::python {

// Carries a screen from Python to the batch engine and back. The arguments are first turned into
// plain C++ values (options, jobs_of, paths_of, kind_named) with the interpreter's lock held,
// since a bad one raises a Python error there. The engine then fills screen_row values without the
// lock, and screen_result makes Python objects of them after the lock is taken again. Row fields
// are passed by position, so row_fields, ROW_COLUMNS and the parameters of voral.ScreenResult must
// keep one order, with the map last.
screen_options options(const std::optional<fs::path>& dssp, const std::optional<fs::path>& dssp_dirs,
                       const std::optional<fs::path>& structures, bool kesto, bool mirel, bool lenient, bool keep_map) {
    screen_options o;
    // Filled by position from three bools, so a changed order would still compile and would switch
    // the wrong check.
    o.checks = {kesto, mirel, lenient};
    o.output.keep_map = keep_map;
    if (dssp) o.numbering.dssp_dir = dssp->string();
    if (dssp_dirs) o.numbering.dssp_dirs = dssp_dirs->string();
    if (structures) o.numbering.structures_dir = structures->string();
    // As `voral screen` checks them, each named by its argument: a place that is not there
    // is one error, not a row each.
    if (const auto fault = screen_options_problem(o)) {
        const auto named = [&](const char* name) { return std::string(name) + " " + fault->place + ": " + fault->why; };
        // The cases need no break because raise_error throws each time; a case that came back
        // would run on into the next one's message.
        switch (fault->option) {
            case screen_option::screens: raise_error("kesto and mirel are both False: " + fault->why);
            case screen_option::dssp_and_dssp_dirs: raise_error("dssp and dssp_dirs exclude each other: " + fault->why);
            case screen_option::dssp_dir: raise_error(named("dssp"));
            case screen_option::dssp_dirs: raise_error(named("dssp_dirs"));
            case screen_option::structures_dir: raise_error(named("structures"));
            case screen_option::max_residues: raise_error("max_residues " + fault->why);
        }
    }
    return o;
}

// The worker threads asked for, in the command's range (0: one per core).
unsigned jobs_of(int jobs, const char* function) {
    // 0 passes and is left for the engine to resolve. The sign is tested first, so the cast only
    // ever sees a value that unsigned can hold.
    if (jobs < 0 || static_cast<unsigned>(jobs) > max_jobs)
        raise_error(std::string(function) + ": jobs must be 0 (one per core) to " + std::to_string(max_jobs) +
                    ", not " + std::to_string(jobs));
    return static_cast<unsigned>(jobs);
}

namespace {

// Makes a voral.DomainMap of the engine's map. The lists only gather the items; the record gets
// tuples made from them, so its domains and segments cannot be changed in place.
py::object domain_map_record(const domain_map& m) {
    py::list domains;
    for (const std::string& d : m.domains) domains.append(data_text(d));
    py::list segments;
    for (const map_segment& s : m.segments)
        segments.append(record("MapSegment")(s.domain, residue(s.first), residue(s.last), s.start, s.end, s.matched,
                                             segment_kind(s.type)));
    return record("DomainMap")(py::tuple(domains), py::tuple(segments), numbering_array(numbering_of(m)),
                               data_text(m.numbering_path), data_text(m.structure_path));
}

}  // namespace

// The two decoders treat bytes that are not UTF-8 differently. A byte 0xFF in a reason becomes the
// four readable characters \xff, while in an input's name it becomes the lone surrogate U+DCFF,
// which os.fsencode can turn back into the same byte, so the name still finds its file.
py::str field_text(std::string_view name, std::string_view text) {
    // A reason is the library's message; the other texts come from the inputs.
    return name == "reason" ? message_text(text) : data_text(text);
}

namespace {

// A field of a screened row as ScreenResult holds it: texts as str, verdicts by name,
// numbers as numbers; None for a text_or_null or a number that is empty.
py::object field_object(const row_field<screen_row>& field, const screen_row& r) {
    // The field's kind decides which member of the value is read below; the others are not looked
    // at.
    const field_value v = field.value(r);
    switch (field.kind) {
        case field_kind::text: return field_text(field.name, v.text);
        // Here an empty text means no value and gives None, whereas a plain text field gives the
        // empty str.
        case field_kind::text_or_null: return v.text.empty() ? py::object(py::none()) : field_text(field.name, v.text);
        case field_kind::verdict: return py::str(v.text.data(), v.text.size());
        // The test is for presence, not for size: a count of 0 that is present gives the int 0,
        // not None.
        case field_kind::count: return v.number ? py::object(py::int_(*v.number)) : py::none();
        // The ratio as kesto compared it: the single-precision quotient, widened exactly.
        case field_kind::ratio: return v.ratio ? py::object(py::float_(static_cast<double>(*v.ratio))) : py::none();
        case field_kind::decimal: return v.decimal ? py::object(py::float_(*v.decimal)) : py::none();
        // As with counts, a flag that is present and false gives False; None is kept for a flag
        // without a value.
        case field_kind::flag: return v.flag ? py::object(py::bool_(*v.flag)) : py::none();
    }
    // Reached only for a kind that the switch does not name, which then shows as None in Python.
    return py::none();
}

}  // namespace

// Calls voral.ScreenResult with one positional argument per column and the map after them. It
// needs the interpreter's lock.
py::object screen_result(const screen_row& r) {
    // One slot more than there are columns, for the map. With 3 columns the tuple would have 4
    // slots: the loop fills 0 to 2, as k + 1 < 4 ends it there, and slot 3 takes the map or None.
    // A slot left unfilled would be a null pointer inside the tuple.
    py::tuple fields(row_field_count(false) + 1);
    for (std::size_t k = 0; k + 1 < fields.size(); ++k) fields[k] = field_object(row_fields[k], r);
    fields[fields.size() - 1] = r.map ? domain_map_record(*r.map) : py::none();
    // The argument count is known only at run time, so the ready tuple is handed over whole. The
    // call returns a new reference, which reinterpret_steal below takes over without counting it
    // again, or null with the Python exception already set.
    PyObject* result = PyObject_Call(record("ScreenResult").ptr(), fields.ptr(), nullptr);
    if (!result) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(result);
}

namespace {

py::list results(const std::vector<screen_row>& rows) {
    py::list out;
    for (const screen_row& r : rows) out.append(screen_result(r));
    return out;
}

py::object screen(const fs::path& domain_file, const std::optional<fs::path>& dssp,
                  const std::optional<fs::path>& dssp_dirs, const std::optional<fs::path>& structures, bool kesto,
                  bool mirel, bool lenient, bool keep_map) {
    // Has to come before the lock is released, because a refused option makes a Python exception.
    const screen_options o = options(dssp, dssp_dirs, structures, kesto, mirel, lenient, keep_map);
    screen_row r;
    {
        // The block ends the release before screen_result touches Python. If the engine throws,
        // unwinding takes the lock back first, so the exception translator also runs with it held.
        py::gil_scoped_release unlocked;
        r = screen_file(domain_file.string(), o);
    }
    return screen_result(r);
}

// The paths of any iterable (a list, a generator, ...) as the engine takes them. A
// single path is refused: iterating over a string would screen its letters.
std::vector<std::string> paths_of(const py::handle& paths) {
    // Without this test 'a.domains' would be taken as nine paths of one character each. A
    // pathlib.Path is not iterable, so testing __fspath__ here gives it this message rather than
    // the vaguer one below.
    if (py::isinstance<py::str>(paths) || py::isinstance<py::bytes>(paths) || py::hasattr(paths, "__fspath__"))
        throw py::type_error("screen_many: paths is one path; give an iterable of paths");
    // The check only asks for an iterator and takes nothing from it, so a generator loses no item.
    if (!py::isinstance<py::iterable>(paths))
        throw py::type_error("screen_many: paths must be an iterable of paths, not " +
                             std::string(py::str(py::type::handle_of(paths).attr("__name__"))));
    std::vector<std::string> out;
    // The iterable is read to its end before any screening starts, so one bad item raises
    // TypeError and no file is screened.
    for (const py::handle item : paths) {
        // pybind11's own converter for path arguments, driven by hand so that a failure can name
        // the type of the item. It owns the converted path, which lasts for this pass of the loop
        // only; string() below copies the text out in time.
        py::detail::make_caster<fs::path> path;
        if (!path.load(item, false))
            throw py::type_error("screen_many: a path must be str or os.PathLike, not " +
                                 std::string(py::str(py::type::handle_of(item).attr("__name__"))));
        out.push_back(py::detail::cast_op<fs::path&>(path).string());
    }
    return out;
}

// Jobs and options are checked before the paths are taken, so a bad argument leaves a generator
// unread. The inputs are then plain strings, which the worker threads can read without the
// interpreter's lock.
py::list screen_many_files(const py::object& paths, int jobs, const std::optional<fs::path>& dssp,
                           const std::optional<fs::path>& dssp_dirs, const std::optional<fs::path>& structures,
                           bool kesto, bool mirel, bool lenient, bool keep_map) {
    const unsigned workers = jobs_of(jobs, "screen_many");
    const screen_options o = options(dssp, dssp_dirs, structures, kesto, mirel, lenient, keep_map);
    const std::vector<std::string> inputs = paths_of(paths);
    std::vector<screen_row> rows;
    {
        py::gil_scoped_release unlocked;
        rows = screen_many(inputs, o, workers);
    }
    return results(rows);
}

// Returns a reference to the kind that the lookup found, whose address screen_source passes on to
// the engine. For an unknown name the lookup gives null and the function ends in raise_error,
// which throws, so no return follows.
const input_kind& kind_named(const std::string& name) {
    if (const input_kind* kind = input_kind_named(name)) return *kind;
    std::string known;
    // The first name gets no comma before it: kinds a and b would read 'a', 'b'.
    for (const input_kind& k : input_kinds()) known += (known.empty() ? "'" : ", '") + std::string(k.name) + "'";
    raise_error("unknown input kind '" + name + "': the kinds are " + known);
}

py::list screen_source(const fs::path& source, const std::string& kind, int jobs, const std::optional<fs::path>& dssp,
                       const std::optional<fs::path>& dssp_dirs, const std::optional<fs::path>& structures, bool kesto,
                       bool mirel, bool lenient, bool null_separated, bool keep_map) {
    const input_kind& k = kind_named(kind);
    const unsigned workers = jobs_of(jobs, "screen_source");
    // Not const, unlike in the other screens: null_separated is no parameter of options and is set
    // afterwards, so the check inside options does not see it.
    screen_options o = options(dssp, dssp_dirs, structures, kesto, mirel, lenient, keep_map);
    o.null_separated = null_separated;
    std::vector<screen_row> rows;
    {
        py::gil_scoped_release unlocked;
        // The sink runs while the interpreter's lock is released, so it may only move C++ rows and
        // must make no Python object. Nothing guards rows here, so calls to the sink must not
        // overlap.
        screen_sources({{&k, source.string()}}, o, workers,
                       [&rows](screen_row&& row) { rows.push_back(std::move(row)); });
    }
    return results(rows);
}

py::list kinds() {
    py::list out;
    for (const input_kind& k : input_kinds()) out.append(record("InputKind")(std::string(k.name), std::string(k.help)));
    return out;
}

// Sets two constants on the module when it is initialised. They are tuples, so Python code cannot
// alter them in place.
void add_tables(py::module_& m) {
    // The colours of domains in every picture of a row, for voral.plot_domains.
    py::tuple palette(domain_palette.size());
    for (std::size_t k = 0; k < domain_palette.size(); ++k) palette[k] = py::str(std::string(domain_palette[k]));
    m.attr("DOMAIN_PALETTE") = palette;
    // The columns of a row, as `voral screen` writes them (row_fields): ScreenResult's
    // fields and the keys of screen_chopping_many's arrays follow them.
    py::tuple columns(row_field_count(false));
    // The same count and order as the loop in screen_result, so ROW_COLUMNS[k] names the k-th
    // argument of ScreenResult.
    for (std::size_t k = 0; k < columns.size(); ++k) columns[k] = py::str(std::string(row_fields[k].name));
    m.attr("ROW_COLUMNS") = columns;
}

void def_screen(py::module_& m) {
    // pybind11 pairs each py::arg with a C++ parameter by position, not by name. Swapping two of
    // the bool names would compile and silently swap their meaning, so the list must follow the
    // signature of screen. Everything after kw_only must be named by the caller.
    m.def("screen", &screen, py::arg("domain_file"), py::kw_only(), py::arg("dssp") = py::none(),
          py::arg("dssp_dirs") = py::none(), py::arg("structures") = py::none(), py::arg("kesto") = true,
          py::arg("mirel") = true, py::arg("lenient") = false, py::arg("keep_map") = false,
          R"(Screen one domain description file with kesto and mirel; a voral.ScreenResult.

The DSSP file of the protein (its code is the first four characters of the first
domain's identifier) is <code>.dssp (or .dssp.gz, or mkdssp's mmCIF as .cif, .cif.gz,
.mmcif) in the folder dssp, or is found through the directories file dssp_dirs, or else
through $VORALDIR/dssp_files, as the screens find it; dssp and dssp_dirs exclude each
other. structures is a folder of structure files (<code>.cif, .pdb, .ent, pdb<code>.ent,
each also .gz) numbered as mkdssp would number them: alone, the only place looked in;
with dssp or dssp_dirs, the place for proteins without a DSSP file. kesto and mirel choose the screens to run (the
other's verdict is '-'). A segment end missing from the DSSP file makes the verdict
ERROR, unless lenient, which gives the verdict the screens give and names the
boundaries in reason. keep_map gives the result a voral.DomainMap in its map field
(the domains placed on the numbering they were screened against, for voral.plot_domains
and the like) whenever the screen got as far as that numbering; otherwise map is None.

    r = voral.screen("1hpv_flap.domains", dssp="dssp")
    r.kesto, r.mirel, r.reason     # ('FAIL', 'PASS', '...')
    r.insertion, r.host, r.ratio   # ('1hpv-A2', '1hpv-A1', 5.1875)

Nothing is raised for a file that cannot be screened: the verdict is ERROR and reason
says why. Bad arguments raise voral.Error (both screens off, dssp with dssp_dirs, a
dssp or structures that is not a directory, a dssp_dirs that cannot be opened) or TypeError (a path
that is not str or os.PathLike, a flag that is not bool).)");
}

void def_screen_many(py::module_& m) {
    // Bound to screen_many_files, the wrapper that takes Python objects; inside it, screen_many is
    // the engine's function. As above, the names follow the wrapper's parameters in order.
    m.def("screen_many", &screen_many_files, py::arg("paths"), py::kw_only(), py::arg("jobs") = 0,
          py::arg("dssp") = py::none(), py::arg("dssp_dirs") = py::none(), py::arg("structures") = py::none(),
          py::arg("kesto") = true, py::arg("mirel") = true, py::arg("lenient") = false, py::arg("keep_map") = false,
          R"(Screen many domain description files; one voral.ScreenResult each, in input order.

paths is any iterable of paths (a list, a generator); voral.iter_screen gives the rows
one by one for more paths than fit in memory. jobs worker threads do the work (0: one
per core, at most 1024), without holding the interpreter's lock, so other Python
threads run meanwhile. The other arguments are those of voral.screen. A file that
cannot be screened gives a row with the verdict ERROR.

    rows = voral.screen_many(glob.glob("assignments/*.domains"), jobs=4, dssp="dssp")
    failed = [r.input for r in rows if "FAIL" in (r.kesto, r.mirel)]

jobs out of range raises voral.Error; paths that is one path or not iterable, or an
item that is not str or os.PathLike, raises TypeError.)");
}

void def_screen_source(py::module_& m) {
    // kind stands before kw_only, so it may be given by position. null_separated comes before
    // keep_map here, as in the signature of screen_source.
    m.def("screen_source", &screen_source, py::arg("source"), py::arg("kind") = "cath-domall", py::kw_only(),
          py::arg("jobs") = 0, py::arg("dssp") = py::none(), py::arg("dssp_dirs") = py::none(),
          py::arg("structures") = py::none(), py::arg("kesto") = true, py::arg("mirel") = true,
          py::arg("lenient") = false, py::arg("null_separated") = false, py::arg("keep_map") = false,
          R"(Screen every input of one source of a kind of voral.input_kinds(); the rows in order.

kind 'cath-domall' (the default) screens each chain of a CathDomall file, 'files-from'
each domain file a list names (one per line, or NUL-terminated with null_separated),
'domain-file' one domain file: the rows `voral screen` writes for that source. The
other arguments are those of voral.screen_many.

    rows = voral.screen_source("CathDomall.txt", dssp="dssp", jobs=4)

A source that cannot be read, an unknown kind (the message names the known ones), or
jobs out of range raises voral.Error; a line of the source that cannot be screened is an
ERROR row naming its line. Arguments of the wrong type raise TypeError.)");
}

}  // namespace

// Nothing run here calls record, which looks its name up in voral when a bound function is called.
// The module can therefore be initialised before voral has defined its classes.
void bind_screen(py::module_& m) {
    add_tables(m);
    def_screen(m);
    def_screen_many(m);
    def_screen_source(m);
    m.def("input_kinds", &kinds,
          R"(The kinds of input the screens take, as voral.InputKind (name, help), in the order
`voral screen --help` lists them; name is screen_source's kind=.)");
}

}  // namespace voral::python
