// The extension voral._voral: the readers and the screens, each topic in a file of its
// own, and the translation of the library's exceptions into voral.Error.

#include "bindings.h"
#include "voral/fatal_error.h"
#include "voral/input.h"

namespace voral::python {

py::object record(const char* name) { return py::module_::import("voral").attr(name); }

py::object residue(const brookn& b) {
    static const auto chars = [](unsigned char c) { return std::string(1, static_cast<char>(c)); };
    return record("Residue")(b.n, chars(b.cid), chars(b.in));
}

void raise_error(const std::string& message) {
    PyErr_SetObject(record("Error").ptr(), py::str(message).ptr());
    throw py::error_already_set();
}

void pass_on(const py::object& log, const std::string& text) {
    if (!log.is_none() && !text.empty()) log.attr("write")(text);
}

}  // namespace voral::python

PYBIND11_MODULE(_voral, m) {
    using namespace voral::python;
    m.doc() = "The C++ half of the voral package; import voral, not this.";

    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const voral::fatal_error& e) {
            py::object err = record("Error")(e.what());
            err.attr("status") = e.status();
            PyErr_SetObject(record("Error").ptr(), err.ptr());
        } catch (const voral::read_error& e) {
            PyErr_SetString(record("Error").ptr(), e.what());
        }
    });

    bind_pdb(m);
    bind_dssp(m);
    bind_domains(m);
    bind_screen(m);
}
