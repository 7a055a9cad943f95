// The numerical error report and the index-range allocators.

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include "voral/fatal_error.h"

#include "voral/qav_nr.h"

namespace voral {

// Does not return: the exception carries the same text, and the allocators below rely on it to
// leave them after a failed check.
void nrerror(std::string_view error_text) {
    std::fprintf(stderr, "Numerical Recipes run-time error...\n");
    std::fprintf(stderr, "%.*s\n", static_cast<int>(error_text.size()), error_text.data());
    std::fprintf(stderr, "...now exiting to system...\n");
    throw fatal_error(std::string(error_text), 1);
}

namespace nr {

namespace {

// Number of elements lo ... hi, counted wide so that no bounds overflow; negative
// for a reversed range.
long long count_of(int lo, int hi) { return static_cast<long long>(hi) - lo + 1; }

// Zeroed storage for the elements lo ... hi, or null when it cannot be had. An empty
// range needs no storage; it is given as null and ok stays true.
template <class T>
T* elements(int lo, int hi, bool& ok) {
    // Bounds 1 and 10 give 10 elements; 5 and 4 give 0, a valid empty range; 5 and 3 give -1,
    // which clears ok.
    long long n = count_of(lo, hi);
    ok = n >= 0;
    if (n <= 0) return nullptr;
    // calloc both zeroes the block and fails if the byte count would overflow. Memory obtained
    // this way has to go back through free, not delete.
    T* p = static_cast<T*>(std::calloc(static_cast<std::size_t>(n), sizeof(T)));
    ok = p != nullptr;
    return p;
}

template <class T>
Vector<T> make_vector(int nl, int nh, std::string_view failure) {
    bool ok = false;
    T* v = elements<T>(nl, nh, ok);
    if (!ok) nrerror(failure);
    return Vector<T>(v, nl, nh);
}

// A row array for the rows rlo ... rhi, each row constructed empty.
template <class T>
Row<T>* row_array(int rlo, int rhi, bool& ok) {
    Row<T>* rows = elements<Row<T>>(rlo, rhi, ok);
    // calloc constructs no objects, so each Row is built in place. Testing ok keeps the loop from
    // writing through null when the allocation failed.
    for (long long k = 0; k < count_of(rlo, rhi) && ok; ++k) new (rows + k) Row<T>();
    return rows;
}

// Each row gets its own allocation, so consecutive rows need not be adjacent in memory and the
// elements cannot be walked as one block.
template <class T>
Matrix<T> make_matrix(int nrl, int nrh, int ncl, int nch, std::string_view failure1,
                      std::string_view failure2) {
    bool ok = false;
    Row<T>* rows = row_array<T>(nrl, nrh, ok);
    if (!ok) nrerror(failure1);
    // Owned from here, so that a row that fails frees the rows made before it.
    Matrix<T> m(rows, nrl, nrh, true);
    for (long long k = 0; k < count_of(nrl, nrh); ++k) {
        T* r = elements<T>(ncl, nch, ok);
        if (!ok) nrerror(failure2);
        // Written through the raw pointer, yet m sees the row because it already holds this array.
        rows[k] = Row<T>(r, ncl, nch);
    }
    return m;
}

// Guards the narrowing of bounds that were computed in long long.
bool fits_int(long long x) {
    return x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max();
}

}  // namespace

// Elements are indexed from nl to nh inclusive and start at zero; the same holds for the other
// typed allocators below.
Vector<float> vector(int nl, int nh) {
    return make_vector<float>(nl, nh, "allocation failure in vector()");
}

Vector<int> ivector(int nl, int nh) {
    return make_vector<int>(nl, nh, "allocation failure in ivector()");
}

Vector<double> dvector(int nl, int nh) {
    return make_vector<double>(nl, nh, "allocation failure in dvector()");
}

Matrix<float> matrix(int nrl, int nrh, int ncl, int nch) {
    return make_matrix<float>(nrl, nrh, ncl, nch, "allocation failure 1 in matrix()",
                              "allocation failure 2 in matrix()");
}

Matrix<double> dmatrix(int nrl, int nrh, int ncl, int nch) {
    return make_matrix<double>(nrl, nrh, ncl, nch, "allocation failure 1 in dmatrix()",
                               "allocation failure 2 in dmatrix()");
}

Matrix<int> imatrix(int nrl, int nrh, int ncl, int nch) {
    return make_matrix<int>(nrl, nrh, ncl, nch, "allocation failure 1 in imatrix()",
                            "allocation failure 2 in imatrix()");
}

// Builds a renumbered view: only a new row array is allocated, and its rows point into the
// elements of a. Writes through the view therefore change a, and the view must not be used once
// those elements are freed.
Matrix<float> submatrix(Matrix<float>& a, int oldrl, int oldrh, int oldcl, int oldch,
                        int newrl, int newcl) {
    long long nrows = count_of(oldrl, oldrh);
    if (nrows < 0) nrerror("allocation failure in submatrix()");
    long long ncols = count_of(oldcl, oldch);
    // Rows 2 to 4 renumbered from 1 give 1 + 3 - 1 = 3 as the new upper bound. nrows is long long,
    // so the sum is computed wide.
    long long newrh = newrl + nrows - 1;
    long long newch = newcl + ncols - 1;
    // A view reaching outside a would point outside its storage: refuse it.
    bool inside = ncols >= 0 && fits_int(newrh) && fits_int(newch) &&
                  (nrows == 0 || (a.row_lo() <= oldrl && oldrh <= a.row_hi()));
    // Every row carries its own column bounds, so each one is checked. The row range was tested
    // first, which keeps the index into a valid here.
    for (long long k = 0; inside && k < nrows; ++k) {
        Row<float> r = a[static_cast<int>(oldrl + k)];
        inside = r.lo() <= oldcl && oldch <= r.hi();
    }
    if (!inside) nrerror("bad range in submatrix()");
    bool ok = false;
    Row<float>* rows = row_array<float>(newrl, static_cast<int>(newrh), ok);
    if (!ok) nrerror("allocation failure in submatrix()");
    for (long long k = 0; k < nrows; ++k) {
        Row<float> r = a[static_cast<int>(oldrl + k)];
        // The pointer moves to column oldcl of the old row: with r.lo() 1 and oldcl 3 it advances
        // by 2, and that element becomes column newcl.
        rows[k] = Row<float>(r.data() + (oldcl - r.lo()), newcl, static_cast<int>(newch));
    }
    return Matrix<float>(rows, newrl, static_cast<int>(newrh), false);
}

// Lays a matrix over the caller's block, row after row, without copying; the block must outlive
// the matrix. With rows 1 to 2 and columns 1 to 3, element [2][1] is a[3].
Matrix<float> convert_matrix(std::span<float> a, int nrl, int nrh, int ncl, int nch) {
    long long nrows = count_of(nrl, nrh);
    if (nrows < 0) nrerror("allocation failure in convert_matrix()");
    // The size test below divides instead of multiplying, so a huge row count cannot overflow it:
    // 7 floats with 3 columns allow 7 / 3 = 2 rows. Zero columns are let through before the
    // division.
    long long ncols = count_of(ncl, nch);
    // The rows must lie inside the block the caller gave.
    bool inside = ncols >= 0 &&
                  (ncols == 0 || static_cast<unsigned long long>(nrows) <=
                                     a.size() / static_cast<unsigned long long>(ncols));
    if (!inside) nrerror("bad range in convert_matrix()");
    bool ok = false;
    Row<float>* rows = row_array<float>(nrl, nrh, ok);
    if (!ok) nrerror("allocation failure in convert_matrix()");
    for (long long k = 0; k < nrows; ++k) rows[k] = Row<float>(a.data() + k * ncols, ncl, nch);
    return Matrix<float>(rows, nrl, nrh, false);
}

namespace {

// The bounds serve only the assertion, which vanishes when NDEBUG is defined; they must repeat the
// ones the vector was made with.
template <class T>
void release(Vector<T>& v, [[maybe_unused]] int nl, [[maybe_unused]] int nh) {
    assert(v.lo() == nl && v.hi() == nh);
    v.release();
}

template <class T>
void release(Matrix<T>& m, [[maybe_unused]] int nrl, [[maybe_unused]] int nrh,
             [[maybe_unused]] int ncl, [[maybe_unused]] int nch, [[maybe_unused]] bool owns) {
    // The ownership flag tells matrices with their own elements from views, so each kind has to go
    // to its matching free function.
    assert(m.row_lo() == nrl && m.row_hi() == nrh && m.owns_elements() == owns);
    // An empty row range has no row nrl to look at, hence the first test. Only the first row's
    // column bounds are compared.
    assert(nrh < nrl || (m[nrl].lo() == ncl && m[nrl].hi() == nch));
    m.release();
}

}  // namespace

void free_vector(Vector<float>& v, int nl, int nh) { release(v, nl, nh); }
void free_ivector(Vector<int>& v, int nl, int nh) { release(v, nl, nh); }
void free_dvector(Vector<double>& v, int nl, int nh) { release(v, nl, nh); }

void free_matrix(Matrix<float>& m, int nrl, int nrh, int ncl, int nch) {
    release(m, nrl, nrh, ncl, nch, true);
}
void free_dmatrix(Matrix<double>& m, int nrl, int nrh, int ncl, int nch) {
    release(m, nrl, nrh, ncl, nch, true);
}
void free_imatrix(Matrix<int>& m, int nrl, int nrh, int ncl, int nch) {
    release(m, nrl, nrh, ncl, nch, true);
}
// Takes only a view whose elements belong to another matrix, hence the false; that matrix is
// released separately.
void free_submatrix(Matrix<float>& b, int nrl, int nrh, int ncl, int nch) {
    release(b, nrl, nrh, ncl, nch, false);
}
void free_convert_matrix(Matrix<float>& b, int nrl, int nrh, int ncl, int nch) {
    release(b, nrl, nrh, ncl, nch, false);
}

}  // namespace nr

}  // namespace voral
