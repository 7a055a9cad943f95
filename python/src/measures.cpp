// Per-domain measures of a column of choppings, each against its structure: every
// structure read once, however many of the rows name it, on threads without the
// interpreter's lock.

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bindings.h"
#include "parallel.h"
#include "voral/chopping.h"
#include "voral/measures.h"

namespace voral::python {

namespace {

bool missing(const py::handle& item) {
    return item.is_none() || (PyFloat_Check(item.ptr()) && std::isnan(PyFloat_AS_DOUBLE(item.ptr())));
}

// The items of a sequence as texts; None or NaN as none.
std::vector<std::optional<std::string>> texts_of(const py::handle& items, const char* what) {
    if (py::isinstance<py::str>(items))
        throw py::type_error(std::string("measure_domains: ") + what + " is one string; give a sequence of them");
    std::vector<std::optional<std::string>> out;
    for (const py::handle item : py::reinterpret_borrow<py::iterable>(items)) {
        if (missing(item)) {
            out.emplace_back();
        } else if (py::isinstance<py::str>(item) || py::hasattr(item, "__fspath__")) {
            out.emplace_back(py::cast<fs::path>(item).string());
        } else {
            throw py::type_error(std::string("measure_domains: ") + what + " must be str, None or NaN, not " +
                                 std::string(py::str(py::type::handle_of(item).attr("__name__"))));
        }
    }
    return out;
}

// One row's domain: a chopping of one domain, its segments split by '_' (or ',').
struct row_domain {
    std::optional<domain_loc> domain;
    std::string reason;
};

row_domain domain_of(const std::optional<std::string>& text) {
    row_domain out;
    if (!text) {
        out.reason = "no chopping";
        return out;
    }
    chopping_parse p = parse_chopping(*text, "d");
    if (!p.error.empty()) {
        out.reason = p.error;
    } else if (p.domains.size() != 1) {
        out.reason = "the chopping holds " + std::to_string(p.domains.size()) + " domains; a row measures one";
    } else {
        out.domain = std::move(p.domains.front());
    }
    return out;
}

struct row_values {
    std::optional<domain_measures> m;
    std::string reason;
};

double or_nan(const std::optional<double>& v) { return v ? *v : std::nan(""); }

}  // namespace

py::dict measure_columns(const py::object& structures, const py::object& choppings,
                         const std::optional<std::string>& chain, int jobs) {
    const unsigned workers = jobs_of(jobs, "measure_domains");
    const auto texts = texts_of(choppings, "a chopping");
    const std::size_t n = texts.size();
    std::vector<std::optional<std::string>> paths;
    if (py::isinstance<py::str>(structures) || py::hasattr(structures, "__fspath__"))
        paths.assign(n, py::cast<fs::path>(structures).string());
    else
        paths = texts_of(structures, "a structure path");
    if (paths.size() != n)
        raise_error("measure_domains: structures must be one path or one per chopping (" + std::to_string(n) +
                    "), not " + std::to_string(paths.size()));
    // The rows of each structure, so that each is read once.
    std::map<std::string, std::vector<std::size_t>> by_path;
    std::vector<row_values> rows(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (paths[i]) by_path[*paths[i]].push_back(i);
        else rows[i].reason = "no structure";
    }
    std::vector<const std::pair<const std::string, std::vector<std::size_t>>*> files;
    for (const auto& entry : by_path) files.push_back(&entry);
    {
        py::gil_scoped_release unlocked;
        parallel_for(files.size(), threads_for(files.size(), workers, 1), 1, [&](std::size_t f, unsigned) {
            const auto& [path, indices] = *files[f];
            std::optional<chain_atoms> atoms;
            std::string failure;
            try {
                atoms = read_chain_atoms_file(path, chain.value_or(""));
            } catch (const read_error& e) {
                failure = e.what();
            }
            for (const std::size_t i : indices) {
                row_domain d = domain_of(texts[i]);
                if (!atoms) rows[i].reason = failure;
                else if (!d.domain) rows[i].reason = d.reason;
                else rows[i].m = measure_domain(*atoms, *d.domain);
                if (rows[i].m) rows[i].reason = rows[i].m->remark;
            }
        });
    }
    const auto shape = std::vector<py::ssize_t>{static_cast<py::ssize_t>(n)};
    py::array_t<double> nres(shape), segments(shape), residues(shape), packing(shape), normed(shape), plddt(shape),
        compactness(shape), radius(shape);
    py::array md5(py::dtype("O"), shape), globular(py::dtype("O"), shape), reason(py::dtype("O"), shape);
    auto* md5_items = static_cast<PyObject**>(md5.mutable_data());
    auto* globular_items = static_cast<PyObject**>(globular.mutable_data());
    auto* reason_items = static_cast<PyObject**>(reason.mutable_data());
    const auto put = [](PyObject** slot, py::object value) {
        Py_XDECREF(*slot);
        *slot = value.release().ptr();
    };
    for (std::size_t i = 0; i < n; ++i) {
        const auto k = static_cast<py::ssize_t>(i);
        const row_values& r = rows[i];
        const domain_measures empty;
        const domain_measures& m = r.m ? *r.m : empty;
        nres.mutable_at(k) = r.m ? m.nres_domain : std::nan("");
        segments.mutable_at(k) = r.m ? m.num_segments : std::nan("");
        residues.mutable_at(k) = r.m ? m.residues : std::nan("");
        packing.mutable_at(k) = or_nan(m.packing_density);
        normed.mutable_at(k) = or_nan(m.normed_radius_gyration);
        // As TED's tables write it: four decimals.
        plddt.mutable_at(k) = m.avg_plddt ? std::strtod(plddt_text(*m.avg_plddt).c_str(), nullptr) : std::nan("");
        compactness.mutable_at(k) = or_nan(m.compactness);
        radius.mutable_at(k) = or_nan(m.radius_gyration);
        put(md5_items + i, m.md5_domain.empty() ? py::none() : py::object(py::str(m.md5_domain)));
        const std::optional<bool> g = ted_globular(m);
        put(globular_items + i, g ? py::object(py::bool_(*g)) : py::none());
        put(reason_items + i, r.reason.empty() ? py::none() : py::object(message_text(r.reason)));
    }
    py::dict out;
    out["nres_domain"] = nres;
    out["num_segments"] = segments;
    out["residues"] = residues;
    out["md5_domain"] = md5;
    out["packing_density"] = packing;
    out["normed_radius_gyration"] = normed;
    out["avg_plddt"] = plddt;
    out["globular"] = globular;
    out["compactness"] = compactness;
    out["radius_gyration"] = radius;
    out["reason"] = reason;
    return out;
}

void bind_measures(py::module_& m) {
    m.def("_measure_columns", &measure_columns, py::arg("structures"), py::arg("choppings"), py::kw_only(),
          py::arg("chain"), py::arg("jobs"));
}

}  // namespace voral::python
