// The NumPy arrays that more than one reader returns.

#include <cstdint>

#include "bindings.h"

namespace voral::python {

namespace {

// One element of voral.RESIDUE_DTYPE: "<i4", "<U1", "<U1", packed (NumPy's 'U' is UCS-4).
struct residue_entry {
    std::int32_t number;
    char32_t chain;
    char32_t insertion;
};
// The structs are written straight into NumPy's buffer, so padding would put fields at the wrong
// offsets.
static_assert(sizeof(residue_entry) == 12);

char32_t blank_of(unsigned char c, bool underscore_blank) {
    return underscore_blank && c == '_' ? U' ' : static_cast<char32_t>(c);
}

}  // namespace

py::array numbering_array(std::span<const brookn> numbering, bool underscore_blank) {
    py::dtype dtype = py::dtype::from_args(record("RESIDUE_DTYPE"));
    // The dtype comes from the Python package; with a smaller item size the loop below would write
    // past the buffer. Only the size is compared, not the field order.
    if (dtype.itemsize() != sizeof(residue_entry))
        throw std::logic_error("voral.RESIDUE_DTYPE does not match the extension");
    py::array out(dtype, std::vector<py::ssize_t>{static_cast<py::ssize_t>(numbering.size())});
    auto* e = static_cast<residue_entry*>(out.mutable_data());
    for (const brookn& b : numbering) *e++ = {b.n, blank_of(b.cid, underscore_blank), blank_of(b.in, underscore_blank)};
    return out;
}

py::array chars_array(std::string_view chars) {
    py::array out(py::dtype("<U1"), std::vector<py::ssize_t>{static_cast<py::ssize_t>(chars.size())});
    auto* c = static_cast<char32_t*>(out.mutable_data());
    // Going through unsigned char makes byte 0xE9 code point 233; where char is signed, a direct
    // conversion would sign-extend it to a value beyond Unicode.
    for (char ch : chars) *c++ = static_cast<unsigned char>(ch);
    return out;
}

}  // namespace voral::python
