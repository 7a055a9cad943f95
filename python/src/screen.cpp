// voral.screen and voral.screen_many: the batch engine, with the interpreter's lock
// released while it works.

#include "bindings.h"
#include "voral/screen_batch.h"

namespace voral::python {

namespace {

screen_options options(const std::optional<fs::path>& dssp, const std::optional<fs::path>& dssp_dirs,
                       bool kesto, bool mirel, bool lenient) {
    if (!kesto && !mirel) raise_error("kesto and mirel are both False: run at least one screen");
    screen_options o;
    o.kesto = kesto;
    o.mirel = mirel;
    o.lenient = lenient;
    if (dssp) o.dssp_dir = dssp->string();
    if (dssp_dirs) o.dssp_dirs = dssp_dirs->string();
    return o;
}

py::object result(const screen_row& r) {
    return record("ScreenResult")(data_text(r.input), data_text(r.code), r.kesto, r.mirel,
                                  message_text(r.reason));
}

py::object screen(const fs::path& domain_file, const std::optional<fs::path>& dssp,
                  const std::optional<fs::path>& dssp_dirs, bool kesto, bool mirel, bool lenient) {
    const screen_options o = options(dssp, dssp_dirs, kesto, mirel, lenient);
    screen_row r;
    {
        py::gil_scoped_release unlocked;
        r = screen_file(domain_file.string(), o);
    }
    return result(r);
}

py::list screen_many_files(const std::vector<fs::path>& paths, int jobs,
                           const std::optional<fs::path>& dssp,
                           const std::optional<fs::path>& dssp_dirs, bool kesto, bool mirel,
                           bool lenient) {
    if (jobs < 0) raise_error("screen_many: jobs must be 0 (one per core) or more, not " +
                              std::to_string(jobs));
    const screen_options o = options(dssp, dssp_dirs, kesto, mirel, lenient);
    std::vector<std::string> inputs;
    for (const fs::path& p : paths) inputs.push_back(p.string());
    std::vector<screen_row> rows;
    {
        py::gil_scoped_release unlocked;
        rows = screen_many(inputs, o, static_cast<unsigned>(jobs));
    }
    py::list out;
    for (const screen_row& r : rows) out.append(result(r));
    return out;
}

}  // namespace

void bind_screen(py::module_& m) {
    m.def("screen", &screen, py::arg("domain_file"), py::kw_only(), py::arg("dssp") = py::none(),
          py::arg("dssp_dirs") = py::none(), py::arg("kesto") = true, py::arg("mirel") = true,
          py::arg("lenient") = false,
          R"(Screen one domain description file with kesto and mirel; a voral.ScreenResult.

The DSSP file of the protein (its code is the first four characters of the first
domain's identifier) is <code>.dssp in the folder dssp, or is found through the
directories file dssp_dirs, or else through $VORALDIR/dssp_files, as the screens find it.
kesto and mirel choose the screens to run (the other's verdict is '-'). A segment end
missing from the DSSP file makes the verdict ERROR, unless lenient, which gives the
verdict the screens give and names the boundaries in reason.

    r = voral.screen("1hpv_flap.domains", dssp="dssp")
    r.kesto, r.mirel, r.reason     # ('FAIL', 'PASS', '...')

Nothing is raised for a file that cannot be screened: the verdict is ERROR and reason
says why.)");

    m.def("screen_many", &screen_many_files, py::arg("paths"), py::kw_only(),
          py::arg("jobs") = 0, py::arg("dssp") = py::none(), py::arg("dssp_dirs") = py::none(),
          py::arg("kesto") = true, py::arg("mirel") = true, py::arg("lenient") = false,
          R"(Screen many domain description files; one voral.ScreenResult each, in input order.

jobs worker threads do the work (0: one per core), without holding the interpreter's
lock, so other Python threads run meanwhile. The other arguments are those of
voral.screen. A file that cannot be screened gives a row with the verdict ERROR.

    rows = voral.screen_many(glob.glob("assignments/*.domains"), jobs=4, dssp="dssp")
    failed = [r.input for r in rows if "FAIL" in (r.kesto, r.mirel)])");
}

}  // namespace voral::python
