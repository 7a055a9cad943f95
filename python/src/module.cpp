// The extension voral._voral: the readers and the screens, each topic in a file of its
// own, and the translation of the library's exceptions into voral.Error (voral.FileError
// for a file the system could not open or read).

#include <optional>

#include "bindings.h"
#include "voral/fatal_error.h"
#include "voral/input.h"
#include "voral/version.h"

namespace voral::python {

// Looks the class up at call time because voral may still be importing this extension while the
// module initialises. Later imports come from Python's module cache.
py::object record(const char* name) { return py::module_::import("voral").attr(name); }

namespace {

// A null result means Python has already set an exception, which error_already_set picks up.
// Otherwise the call returns a new reference, and reinterpret_steal takes it over without adding
// another.
py::str decoded(std::string_view s, const char* errors) {
    PyObject* o = PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), errors);
    if (!o) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(o);
}

// Sets voral.Error as the pending Python exception.
void set_error(const std::string& message, std::optional<int> status = std::nullopt) {
    // Only leaves the exception pending: raise_error must throw afterwards, while the translator
    // simply returns to pybind11.
    py::object error = record("Error");
    py::object e = error(message_text(message));
    if (status) e.attr("status") = *status;
    PyErr_SetObject(error.ptr(), e.ptr());
}

// Sets voral.FileError, the OSError of e's errno, as the pending Python exception.
void set_file_error(const read_error& e) {
    py::object error = record("_file_error")(e.error_number(), data_text(e.path()));
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
}

}  // namespace

// Keeps undecodable bytes recoverable: 0xFF becomes U+DCFF, which the same error handler encodes
// back to 0xFF. message_text writes the four characters \xff instead, which can be printed.
py::str data_text(std::string_view s) { return decoded(s, "surrogateescape"); }
py::str message_text(std::string_view s) { return decoded(s, "backslashreplace"); }

// Maps the byte to the code point of equal value, so 0xE9 gives U+00E9, where decoding it alone as
// UTF-8 would fail.
py::str char_text(unsigned char c) {
    PyObject* o = PyUnicode_FromOrdinal(c);
    if (!o) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(o);
}

py::object residue(const brookn& b) { return record("Residue")(b.n, char_text(b.cid), char_text(b.in)); }

void raise_error(const std::string& message) {
    set_error(message);
    throw py::error_already_set();
}

void pass_on(const py::object& log, const std::string& text) {
    if (!log.is_none() && !text.empty()) log.attr("write")(message_text(text));
}

}  // namespace voral::python

PYBIND11_MODULE(_voral, m) {
    using namespace voral::python;
    m.doc() = "The C++ half of the voral package; import voral, not this.";

    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const voral::fatal_error& e) {
            set_error(e.what(), e.status());
        } catch (const voral::read_error& e) {
            if (e.error_number() != 0)
                set_file_error(e);
            else
                set_error(e.what());
        }
    });
    m.attr("__version__") = voral::version();

    bind_pdb(m);
    bind_dssp(m);
    bind_numbering(m);
    bind_domains(m);
    bind_screen(m);
    bind_chopping(m);
    bind_measures(m);
}
