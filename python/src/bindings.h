#pragma once
// What the binding files share: the functions that add each topic to the module, the
// Python records they build, and how errors and the library's messages reach Python.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "voral/qav_domain.h"
#include "voral/rdssp.h"
#include "voral/row_text.h"
#include "voral/screen_batch.h"

namespace voral::python {

namespace py = pybind11;
namespace fs = std::filesystem;  // paths: Python str or any os.PathLike

void bind_domains(py::module_& m);
void bind_dssp(py::module_& m);
void bind_numbering(py::module_& m);
void bind_pdb(py::module_& m);
void bind_screen(py::module_& m);
void bind_chopping(py::module_& m);
void bind_measures(py::module_& m);

// A record type of the voral package (Residue, Domain, ...), defined in Python.
py::object record(const char* name);

// Text from files as Python strings. Files need not be UTF-8: names and identifiers keep
// undecodable bytes as surrogates (as os does for paths, so they round-trip), messages show
// them as escapes, and single characters (chains, codes) are taken byte for code point.
py::str data_text(std::string_view s);
py::str message_text(std::string_view s);
py::str char_text(unsigned char c);

// A residue number as a voral.Residue; chain and insertion code are one-character strings.
py::object residue(const brookn& b);

// Residue numbers as a NumPy array of voral.RESIDUE_DTYPE (number, chain, insertion).
// underscore_blank: the reader wrote blanks as '_'; they become blanks, as every other
// reader gives them.
py::array numbering_array(std::span<const brookn> numbering, bool underscore_blank = false);

// One character per entry, as a NumPy array of one-character strings.
py::array chars_array(std::string_view chars);

// A domain as a voral.Domain.
py::object domain_record(const domain_loc& d);

// The kind of a segment of that type (SEG_ALL, SEG_CHAIN, SEG_RANGE): "all", "chain",
// "range", as Segment and MapSegment say it.
const char* segment_kind(int type);

// A row of the screens as a voral.ScreenResult: its fields those of row_fields, then its map.
py::object screen_result(const screen_row& r);

// The text of a row's field of that name as a str: a reason as a message, the others as
// data (message_text, data_text).
py::str field_text(std::string_view name, std::string_view text);

// The run's options from the screening functions' keywords, checked as `voral screen`
// checks its options: voral.Error for both screens off, dssp with dssp_dirs, or a place
// that cannot serve.
screen_options options(const std::optional<fs::path>& dssp, const std::optional<fs::path>& dssp_dirs,
                       const std::optional<fs::path>& structures, bool kesto, bool mirel, bool lenient, bool keep_map);

// jobs as the engine takes it, 0 (one per core) to max_jobs; else voral.Error naming function.
unsigned jobs_of(int jobs, const char* function);

// Raises voral.Error with the message.
[[noreturn]] void raise_error(const std::string& message);

// Writes text to log (any object with a write method) unless log is None or text empty.
void pass_on(const py::object& log, const std::string& text);

}  // namespace voral::python
