// voral.read_dssp: the residue table of a DSSP file as NumPy columns, through
// read_dssp_file. The columns keep the reader's single precision.

#include "bindings.h"
#include "voral/dssp_text.h"

namespace voral::python {

namespace {

// The length of numbering stands for the whole table: table() reads acc, phipsi, ca, aa, ss and
// is_break by the same index, so they must hold as many entries.
py::ssize_t rows(const dssp_table& t) { return static_cast<py::ssize_t>(t.numbering.size()); }

py::object table(const dssp_table& t) {
    const py::ssize_t n = rows(t);
    // These arrays start uninitialised; the loop below has to write every element of each.
    py::array_t<std::int32_t> acc(n);
    py::array_t<float> phi(n), psi(n);
    py::array_t<float> ca({n, py::ssize_t{3}});
    py::array_t<bool> is_break(n);
    // The unchecked views test the number of dimensions once, here, and then skip bounds checks on
    // each access, so i must stay below n.
    auto a = acc.mutable_unchecked<1>();
    auto f = phi.mutable_unchecked<1>();
    auto s = psi.mutable_unchecked<1>();
    auto c = ca.mutable_unchecked<2>();
    auto b = is_break.mutable_unchecked<1>();
    for (py::ssize_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        a(i) = t.acc[k];
        f(i) = t.phipsi[k].phi;
        s(i) = t.phipsi[k].psi;
        c(i, 0) = t.ca[k].x;
        c(i, 1) = t.ca[k].y;
        c(i, 2) = t.ca[k].z;
        b(i) = t.is_break[k];
    }
    // The columns go in by position, so their order has to match the fields of DsspTable.
    return record("DsspTable")(numbering_array(t.numbering), chars_array(t.aa), chars_array(t.ss), acc, phi, psi, ca,
                               is_break);
}

py::object read_dssp(const fs::path& path) {
    dssp_table t;
    {
        // Other Python threads run while the file is read. If the reader throws, leaving the block
        // takes the lock back before the exception goes on.
        py::gil_scoped_release unlocked;
        t = read_dssp_file(path.string());
    }
    return table(t);
}

}  // namespace

void bind_dssp(py::module_& m) {
    m.def("read_dssp", &read_dssp, py::arg("path"),
          R"(Read the residue table of a DSSP file (classic form, plain or gzip).

Returns a voral.DsspTable of NumPy columns with one entry per residue line, chain
break lines ('!') included and marked in is_break.

    t = voral.read_dssp("1ubi.dssp")
    t.ss[t.numbering["number"] == 23]    # array(['H'], dtype='<U1')
    t.ca[~t.is_break]                    # Calpha coordinates of the residues

Raises voral.Error when the file cannot be read, holds the mmCIF form (write the
classic one with `mkdssp --output-format dssp`) or has no residue table.)");
}

}  // namespace voral::python
