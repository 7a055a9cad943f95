// voral.read_ca: the Cα atoms of a PDB file through the library's read_ca_trace.

#include <optional>

#include "bindings.h"
#include "voral/ca_trace.h"

namespace voral::python {

namespace {

// Reads the Cα atoms of a PDB file into a voral.CaTrace. The chain argument is checked first,
// while the interpreter's lock is held, because raise_error makes Python objects; None passes
// through as no choice of chain, and '_' becomes a blank. The file is then read into a plain C++
// trace without the lock, and the arrays are built from it once the lock is back.
std::optional<char> chain_argument(const std::optional<std::string>& chain) {
    if (!chain) return std::nullopt;
    if (chain->size() != 1 || static_cast<unsigned char>((*chain)[0]) > 127)
        raise_error("read_ca: chain must be one character, not '" + *chain + "'");
    // Domain files write a blank chain as '_'; both name it here.
    return (*chain)[0] == '_' ? ' ' : (*chain)[0];
}

py::object read_ca(const fs::path& file, const std::optional<std::string>& chain) {
    const std::string path = file.string();
    const std::optional<char> c = chain_argument(chain);
    ca_trace r;
    {
        py::gil_scoped_release unlocked;
        r = read_ca_trace(path, c);
    }
    py::array_t<double> xyz({static_cast<py::ssize_t>(r.coords.size()), py::ssize_t{3}});
    auto x = xyz.mutable_unchecked<2>();
    // The unchecked view tests no index, so these loops must keep to the shape given to xyz above.
    // The divisor is a double, so the quotient keeps its fraction whatever type the coordinates
    // are stored in.
    for (std::size_t i = 0; i < r.coords.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k) x(i, k) = r.coords[i][k] / double{ca_trace_precision};
    return record("CaTrace")(xyz, numbering_array(r.numb, true), data_text(r.aa));
}

}  // namespace

void bind_pdb(py::module_& m) {
    m.def("read_ca", &read_ca, py::arg("path"), py::arg("chain") = py::none(),
          R"(Read the Calpha atoms of a PDB file (plain or gzip) as a voral.CaTrace.

Takes ATOM records only, skips ACE and FOR caps, and of alternate locations keeps
blank, 'A' and '1'. chain=None reads every chain; a one-character chain (' ' or '_'
for a blank one) reads that chain from its first Calpha to the next chain's.

    trace = voral.read_ca("1hpv.pdb", chain="B")
    trace.xyz.shape          # (99, 3)
    trace.numbering[0]       # (1, 'B', ' ')

Raises voral.Error when the file cannot be read, a coordinate line is malformed, or
the file (or chain) has no Calpha atom.)");
}

}  // namespace voral::python
