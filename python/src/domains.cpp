// voral.read_domains: a domain description file through the loader that does not end the
// process, parse_domain_stream (through load_domain_file).

#include "bindings.h"
#include "voral/domain_file.h"
#include "voral/input.h"
#include "voral/vzs_fenro_utils.h"

namespace voral::python {

// Any code other than SEG_ALL and SEG_CHAIN comes out as "range", so a new segment type needs its
// own case here or it passes for one. The results are string literals, so the caller frees
// nothing.
const char* segment_kind(int type) {
    switch (type) {
        case SEG_ALL: return "all";
        case SEG_CHAIN: return "chain";
        default: return "range";
    }
}

namespace {

py::tuple row(const std::array<float, 3>& v) { return py::make_tuple(v[0], v[1], v[2]); }

}  // namespace

// Builds Python objects, so the caller must hold the interpreter's lock. The start, end, reverse
// and type arrays run in parallel: entry k of each describes segment k. With nobj 2, k takes 0 and
// 1; with nobj 0 the tuple of segments is empty.
py::object domain_record(const domain_loc& d) {
    py::list segments;
    for (int i = 0; i < d.nobj; ++i) {
        const auto k = static_cast<std::size_t>(i);
        segments.append(
            record("Segment")(residue(d.start[k]), residue(d.end[k]), d.reverse[k] != 0, segment_kind(d.type[k])));
    }
    py::object transformation =
        record("Transformation")(py::make_tuple(row(d.R[0]), row(d.R[1]), row(d.R[2])), row(d.V));
    return record("Domain")(data_text(d.id), data_text(d.filename), py::tuple(segments), transformation);
}

namespace {

py::list read_domains(const fs::path& file, const py::object& log) {
    // Declared outside the block so that the result outlives the unlocked section; inside it no
    // Python object may be touched.
    domain_file loaded;
    {
        py::gil_scoped_release unlocked;
        loaded = load_domain_file(file.string());
    }
    // Comes before the check of ok, so that log gets the parser's messages for a failed load too.
    pass_on(log, loaded.messages);
    if (!loaded.load.ok) raise_error(loaded.error);
    py::list out;
    for (const domain_loc& d : loaded.load.domains) out.append(domain_record(d));
    return out;
}

}  // namespace

void bind_domains(py::module_& m) {
    m.def("read_domains", &read_domains, py::arg("path"), py::kw_only(), py::arg("log") = py::none(),
          R"(Read a domain description file (plain or gzip) as a list of voral.Domain.

Each line names a structure file, a domain identifier and segments in braces:

    pdb/1hpv.pdb 1hpv-A1 { A 1 _ to A 42 _ A 59 _ to A 99 _ }

Structure files must exist: as named, relative to the domain file's folder, or found
through the parser's directories lookup; structure_file is the name that opened.
The parser's messages (two domains sharing an identifier, for instance) are written to
log, any object with a write method such as sys.stderr, when given; they are never
printed otherwise.

Raises voral.Error, with the parser's messages, when the file cannot be read or a
domain in it cannot be parsed.)");
}

}  // namespace voral::python
