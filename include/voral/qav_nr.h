#pragma once
// Numerical support: vectors and matrices over arbitrary index ranges, the fatal
// numerical error report, LU decomposition with back-substitution, a 3 x 3 inverse,
// and two rigid-body helpers.
//
// A vector made with bounds nl, nh is indexed v[nl] ... v[nh]; a matrix made with
// bounds nrl, nrh, ncl, nch is indexed m[nrl ... nrh][ncl ... nch]. The handles keep
// the lower bound beside the storage and subtract it on access, so no pointer ever
// points outside its storage. Debug builds assert every index against the bounds.
//
// The allocators fail through nrerror when storage cannot be had. Each has
// a release function taking the same bounds; a handle that is never released frees
// its storage when it goes out of scope. Elements start at zero.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <span>
#include <string_view>
#include <utility>

#include "voral/fatal_error.h"
#include "voral/rdssp.h"

namespace voral {

// Writes the three-line numerical error report to standard error and throws
// fatal_error carrying error_text, with status 1. Every failure in this header (the
// allocators, bad ranges, a singular matrix) ends here.
[[noreturn]] void nrerror(std::string_view error_text);

namespace nr {

// A view of the elements lo ... hi of a row stored elsewhere; first points at
// element lo. Copies share the elements, as the row pointers they replace did.
template <class T>
class Row {
public:
    Row() = default;
    Row(T* first, int lo, int hi) noexcept : first_(first), lo_(lo), hi_(hi) {}

    T& operator[](int i) const noexcept {
        assert(lo_ <= i && i <= hi_);
        return first_[static_cast<std::ptrdiff_t>(i) - lo_];
    }
    int lo() const noexcept { return lo_; }
    int hi() const noexcept { return hi_; }
    // Address of element lo (null for an empty row).
    T* data() const noexcept { return first_; }

private:
    T* first_ = nullptr;
    int lo_ = 1;
    int hi_ = 0;
};

// An index-range vector owning its elements.
template <class T>
class Vector {
public:
    Vector() = default;
    // Takes over storage obtained with std::malloc or std::calloc holding the
    // elements lo ... hi; only the allocators below make vectors this way.
    Vector(T* storage, int lo, int hi) noexcept : row_(storage, lo, hi) {}
    Vector(Vector&& other) noexcept : row_(std::exchange(other.row_, Row<T>{})) {}
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            release();
            row_ = std::exchange(other.row_, Row<T>{});
        }
        return *this;
    }
    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;
    ~Vector() { release(); }

    T& operator[](int i) noexcept { return row_[i]; }
    const T& operator[](int i) const noexcept { return row_[i]; }
    int lo() const noexcept { return row_.lo(); }
    int hi() const noexcept { return row_.hi(); }
    Row<T> row() noexcept { return row_; }

    // Frees the elements and leaves an empty vector.
    void release() noexcept {
        std::free(row_.data());
        row_ = Row<T>{};
    }

private:
    Row<T> row_;
};

// An index-range matrix: an owned array of row views, and for the matrices made by
// matrix, dmatrix and imatrix also the rows' elements. Views made by submatrix and
// convert_matrix own only their row array.
template <class T>
class Matrix {
public:
    Matrix() = default;
    // Takes over a row array obtained with std::malloc holding the rows rlo ... rhi;
    // with owns_elements the rows' elements (each from std::malloc or std::calloc)
    // go with it. Only the allocators below make matrices this way.
    Matrix(Row<T>* rows, int rlo, int rhi, bool owns_elements) noexcept
        : rows_(rows), rlo_(rlo), rhi_(rhi), owns_elements_(owns_elements) {}
    Matrix(Matrix&& other) noexcept { take(other); }
    Matrix& operator=(Matrix&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;
    ~Matrix() { release(); }

    Row<T> operator[](int i) noexcept { return rows_[offset(i)]; }
    Row<const T> operator[](int i) const noexcept {
        const Row<T>& r = rows_[offset(i)];
        return Row<const T>(r.data(), r.lo(), r.hi());
    }
    int row_lo() const noexcept { return rlo_; }
    int row_hi() const noexcept { return rhi_; }
    bool owns_elements() const noexcept { return owns_elements_; }

    // Frees what the matrix owns (the rows from the last down to the first, then the
    // row array) and leaves an empty matrix.
    void release() noexcept {
        if (owns_elements_) {
            for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(rhi_) - rlo_; k >= 0; --k)
                std::free(rows_[k].data());
        }
        std::free(rows_);
        rows_ = nullptr;
        rlo_ = 1;
        rhi_ = 0;
        owns_elements_ = false;
    }

private:
    std::ptrdiff_t offset(int i) const noexcept {
        assert(rlo_ <= i && i <= rhi_);
        return static_cast<std::ptrdiff_t>(i) - rlo_;
    }
    void take(Matrix& other) noexcept {
        rows_ = std::exchange(other.rows_, nullptr);
        rlo_ = std::exchange(other.rlo_, 1);
        rhi_ = std::exchange(other.rhi_, 0);
        owns_elements_ = std::exchange(other.owns_elements_, false);
    }

    Row<T>* rows_ = nullptr;
    int rlo_ = 1;
    int rhi_ = 0;
    bool owns_elements_ = false;
};

// New vectors indexed nl ... nh. An empty range (nh = nl - 1) gives an empty vector;
// a reversed one (nh < nl - 1) is an allocation failure.
Vector<float> vector(int nl, int nh);
Vector<int> ivector(int nl, int nh);
Vector<double> dvector(int nl, int nh);

// New matrices indexed [nrl ... nrh][ncl ... nch], each row stored on its own.
Matrix<float> matrix(int nrl, int nrh, int ncl, int nch);
Matrix<double> dmatrix(int nrl, int nrh, int ncl, int nch);
Matrix<int> imatrix(int nrl, int nrh, int ncl, int nch);

// A view of rows oldrl ... oldrh and columns oldcl ... oldch of a, indexed from newrl
// and newcl: new row newrl + k is old row oldrl + k. Writes through it change a, and
// it must not outlive a. Bounds outside a fail through nrerror with "bad range in
// submatrix()".
Matrix<float> submatrix(Matrix<float>& a, int oldrl, int oldrh, int oldcl, int oldch,
                        int newrl, int newcl);

// A view of the row-major block a as a matrix indexed [nrl ... nrh][ncl ... nch];
// row nrl + k starts at a[k * (nch - ncl + 1)]. A block too small for the bounds fails
// through nrerror with "bad range in convert_matrix()".
Matrix<float> convert_matrix(std::span<float> a, int nrl, int nrh, int ncl, int nch);

// Release functions. The bounds must be those the handle was made with (asserted in
// debug builds); each releases what its handle owns and leaves it empty.
void free_vector(Vector<float>& v, int nl, int nh);
void free_ivector(Vector<int>& v, int nl, int nh);
void free_dvector(Vector<double>& v, int nl, int nh);
void free_matrix(Matrix<float>& m, int nrl, int nrh, int ncl, int nch);
void free_dmatrix(Matrix<double>& m, int nrl, int nrh, int ncl, int nch);
void free_imatrix(Matrix<int>& m, int nrl, int nrh, int ncl, int nch);
void free_submatrix(Matrix<float>& b, int nrl, int nrh, int ncl, int nch);
void free_convert_matrix(Matrix<float>& b, int nrl, int nrh, int ncl, int nch);

}  // namespace nr

// Replaces a[1 ... n][1 ... n] by its LU decomposition (Crout, partial pivoting with
// implicit row scaling); indx[1 ... n] receives the row permutation and d the parity,
// +1 or -1. A row of zeros fails through nrerror with "Singular matrix in routine LUDCMP";
// a pivot that is exactly zero after elimination becomes 1.0e-20.
void ludcmp(nr::Matrix<float>& a, int n, nr::Vector<int>& indx, float& d);

// Solves A x = b with the decomposition from ludcmp; b[1 ... n] is replaced by x.
void lubksb(const nr::Matrix<float>& a, int n, const nr::Vector<int>& indx,
            nr::Vector<float>& b);

// y[1 ... 3][1 ... 3] receives the inverse of a[1 ... 3][1 ... 3], which is destroyed;
// indx[1 ... 3] is work space. d only receives the parity inside the call: it is taken
// by value and the caller never sees it.
void matinv(nr::Matrix<float>& a, nr::Matrix<float>& y, float d, nr::Vector<int>& indx);

// Composes the rigid-body motion (R2, V2) with (R1, V1): R2 becomes R1 R2 and V2
// becomes R1 V2 + V1, all in single precision.
void update(const std::array<std::array<float, 3>, 3>& R1, const std::array<float, 3>& V1,
            std::array<std::array<float, 3>, 3>& R2, std::array<float, 3>& V2);

// The distance of two points: squares summed in single precision, the root taken in
// double precision and rounded to single.
float tdist(threed a, threed b);

}  // namespace voral
