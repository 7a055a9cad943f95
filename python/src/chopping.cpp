// voral.parse_chopping, voral.screen_chopping, voral.screen_chopping_many and
// voral._chopping_rows (behind voral.screen_choppings): chopping tables and strings,
// screened without the interpreter's lock.

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "bindings.h"
#include "voral/chopping.h"
#include "voral/input_kinds.h"
#include "voral/numbering.h"
#include "voral/screen_chopping.h"

namespace voral::python {

namespace {

// How a chopping string is written: TED form (',' between domains, '_' between
// segments) or one domain whose segments ',' separates (CATH-B, ECOD).
struct chopping_style {
    bool one_domain = false;
};

chopping_style style_named(const std::string& style, const char* function) {
    if (style == "ted") return {false};
    if (style == "cath-b" || style == "ecod") return {true};
    raise_error(std::string(function) + ": style must be 'ted', 'cath-b' or 'ecod', not '" + style + "'");
}

chopping_parse parse_with(std::string_view text, const std::string& chain_id, chopping_style style) {
    if (style.one_domain) return parse_chopping_domain(text, chain_id.empty() ? "01" : chain_id + "_01");
    return parse_chopping(text, chain_id);
}

// The chain of one chopping string, as a table's line would give it: its error, or its
// domains checked for overlaps.
chopping_chain chain_of(std::string_view text, const std::string& chain_id, std::optional<int> nres,
                        chopping_style style) {
    chopping_chain c;
    c.id = chain_id;
    c.nres = nres;
    c.line = 1;
    chopping_parse p = parse_with(text, chain_id, style);
    if (p.error.empty()) p.error = chopping_overlap(p.domains);
    if (!p.error.empty()) c.error = p.error;
    else c.domains = std::move(p.domains);
    c.long_chain = std::move(p.long_chain);
    return c;
}

py::list parse_chopping_text(const std::string& text, const std::string& style, const std::string& chain_id) {
    const chopping_parse p = parse_with(text, chain_id, style_named(style, "parse_chopping"));
    if (!p.error.empty()) raise_error("parse_chopping: " + p.error);
    // A Domain names a boundary's chain by one character: a longer one would be lost.
    if (!p.long_chain.empty())
        raise_error("parse_chopping: the chain '" + p.long_chain +
                    "' has more than one character, which a Domain's boundaries cannot hold");
    py::list out;
    for (const domain_loc& d : p.domains) out.append(domain_record(d));
    return out;
}

// A numbering given from Python: "sequential" (none needed), a path to read, or any
// object with a .residues RESIDUE_DTYPE array (voral.Numbering).
struct given_numbering {
    bool sequential = false;
    dssp_numbering numbering;
};

std::vector<brookn> residues_of(const py::object& residues, const char* function) {
    const py::object dtype = record("RESIDUE_DTYPE");
    py::array a;
    try {
        a = py::module_::import("numpy").attr("ascontiguousarray")(residues, dtype);
    } catch (const py::error_already_set& e) {
        throw py::type_error(std::string(function) + ": numbering.residues must be an array of voral.RESIDUE_DTYPE (" +
                             e.what() + ")");
    }
    if (a.ndim() != 1) throw py::type_error(std::string(function) + ": numbering.residues must be one-dimensional");
    std::vector<brookn> out(static_cast<std::size_t>(a.shape(0)));
    const auto* bytes = static_cast<const unsigned char*>(a.data());
    const auto size = static_cast<std::size_t>(a.itemsize());  // int32, then two UCS-4 characters
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::int32_t n;
        std::uint32_t chain, insertion;
        std::memcpy(&n, bytes + i * size, 4);
        std::memcpy(&chain, bytes + i * size + 4, 4);
        std::memcpy(&insertion, bytes + i * size + 8, 4);
        if (chain > 255 || insertion > 255)
            raise_error(std::string(function) + ": residue " + std::to_string(i) +
                        " of numbering.residues has a chain or insertion code beyond one byte");
        out[i] = {n, static_cast<unsigned char>(chain ? chain : ' '),
                  static_cast<unsigned char>(insertion ? insertion : ' ')};
    }
    return out;
}

given_numbering numbering_of(const py::object& numbering, const char* function) {
    given_numbering g;
    if (py::isinstance<py::str>(numbering) && numbering.cast<std::string>() == "sequential") {
        g.sequential = true;
        return g;
    }
    if (py::hasattr(numbering, "residues")) {
        g.numbering.path = py::hasattr(numbering, "path") ? std::string(py::str(numbering.attr("path"))) : "numbering";
        g.numbering.numbering = residues_of(numbering.attr("residues"), function);
        return g;
    }
    py::detail::make_caster<fs::path> path;
    if (!path.load(numbering, false))
        throw py::type_error(std::string(function) +
                             ": numbering must be 'sequential', a path, or a record with a .residues array, not " +
                             std::string(py::str(py::type::handle_of(numbering).attr("__name__"))));
    g.numbering.path = py::detail::cast_op<fs::path&>(path).string();
    py::gil_scoped_release unlocked;
    try {
        g.numbering.numbering = read_numbering_file(g.numbering.path);
    } catch (const read_error& e) {
        g.numbering.error = e.what();  // an ERROR row, as a missing DSSP file gives
    }
    return g;
}

int max_residues_of(long long max_residues, const char* function) {
    if (max_residues < 1 || max_residues > INT32_MAX)
        raise_error(std::string(function) + ": max_residues must be 1 to " + std::to_string(INT32_MAX) + ", not " +
                    std::to_string(max_residues));
    return static_cast<int>(max_residues);
}

screen_options screen_choice(bool kesto, bool mirel, bool lenient, const given_numbering& g, long long max_residues,
                             const char* function) {
    if (!kesto && !mirel) raise_error("kesto and mirel are both False: run at least one screen");
    screen_options o;
    o.kesto = kesto;
    o.mirel = mirel;
    o.lenient = lenient;
    o.numbering = g.sequential ? numbering_kind::sequential : numbering_kind::files;
    o.max_residues = max_residues_of(max_residues, function);
    return o;
}

std::optional<int> nres_of(const std::optional<long long>& nres, const char* function) {
    if (!nres) return std::nullopt;
    if (*nres < 1 || *nres > INT32_MAX)
        raise_error(std::string(function) + ": nres must be 1 or more, not " + std::to_string(*nres));
    return static_cast<int>(*nres);
}

py::object screen_one_chopping(const std::string& chopping, const py::object& numbering,
                               const std::optional<long long>& nres, const std::string& chain_id,
                               const std::string& style, bool kesto, bool mirel, bool lenient, bool keep_map,
                               long long max_residues) {
    const chopping_style s = style_named(style, "screen_chopping");
    const std::optional<int> count = nres_of(nres, "screen_chopping");
    const given_numbering g = numbering_of(numbering, "screen_chopping");
    screen_options o = screen_choice(kesto, mirel, lenient, g, max_residues, "screen_chopping");
    o.keep_map = keep_map;
    screen_row r;
    {
        py::gil_scoped_release unlocked;
        r = screen_chopping(chain_of(chopping, chain_id, count, s), g.numbering, o);
    }
    return screen_result(r);
}

// Strings of any sequence (a list, a pandas Series, a NumPy array of str) as UTF-8,
// without a copy: the views point into the str objects, which the tuple holds while they
// are read (the caller's sequence may change meanwhile).
struct text_views {
    py::tuple items;
    std::vector<std::string_view> views;
};

text_views texts_of(const py::handle& items, const char* what) {
    if (py::isinstance<py::str>(items))
        throw py::type_error(std::string("screen_chopping_many: ") + what + " is one string; give a sequence of them");
    text_views out;
    out.items = py::reinterpret_steal<py::tuple>(PySequence_Tuple(items.ptr()));
    if (!out.items) throw py::error_already_set();
    out.views.reserve(out.items.size());
    for (const py::handle item : out.items) {
        if (!PyUnicode_Check(item.ptr()))
            throw py::type_error(std::string("screen_chopping_many: ") + what + " must be str, not " +
                                 std::string(py::str(py::type::handle_of(item).attr("__name__"))) + " (item " +
                                 std::to_string(out.views.size()) + ")");
        Py_ssize_t size = 0;
        const char* data = PyUnicode_AsUTF8AndSize(item.ptr(), &size);
        if (!data) throw py::error_already_set();
        out.views.emplace_back(data, static_cast<std::size_t>(size));
    }
    return out;
}

std::vector<std::optional<int>> counts_of(const py::object& nres, std::size_t n) {
    std::vector<std::optional<int>> out(n);
    if (nres.is_none()) return out;
    const py::array_t<long long, py::array::forcecast> a(nres);
    if (a.ndim() != 1 || static_cast<std::size_t>(a.shape(0)) != n)
        raise_error("screen_chopping_many: nres must hold one count per chopping (" + std::to_string(n) + ")");
    const auto v = a.unchecked<1>();
    for (std::size_t i = 0; i < n; ++i) {
        const long long c = v(static_cast<py::ssize_t>(i));
        if (c > INT32_MAX) raise_error("screen_chopping_many: nres " + std::to_string(c) + " is too large");
        if (c > 0) out[i] = static_cast<int>(c);  // 0 or less: not known
    }
    return out;
}

// Rows a thread runs in a go; block k holds rows [k * row_block, (k + 1) * row_block).
constexpr std::size_t row_block = 256;

// Runs work(i) for i in [0, n) on jobs threads, a block at a time (each block on one thread).
template <class F>
void parallel_for(std::size_t n, unsigned jobs, F work) {
    if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
    jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, std::max<std::size_t>(n / row_block, 1)));
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    const auto run = [&] {
        try {
            for (std::size_t at; (at = next.fetch_add(row_block)) < n;)
                for (std::size_t i = at; i < std::min(n, at + row_block); ++i) work(i);
        } catch (...) {
            std::lock_guard<std::mutex> hold(failure_lock);
            failure = std::current_exception();
            next = n;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(run);
    run();
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

// The texts of a block's rows that are not empty, by row: most rows have none, and a
// million whole rows held for the arrays would take some hundred megabytes.
struct block_texts {
    std::vector<std::pair<std::size_t, std::string>> reason, insertion, host;
};

// A NumPy array of Python str: the empty string where texts name none, shared; equal
// texts next to each other (a table's reasons repeat) share one str.
py::array texts_array(std::size_t n, const std::vector<block_texts>& blocks,
                      std::vector<std::pair<std::size_t, std::string>> block_texts::*texts, bool message) {
    py::array a(py::dtype("O"), std::vector<py::ssize_t>{static_cast<py::ssize_t>(n)});
    auto* out = static_cast<PyObject**>(a.mutable_data());
    const py::str empty("");
    for (std::size_t i = 0; i < n; ++i) out[i] = empty.inc_ref().ptr();
    py::str last;
    const std::string* last_text = nullptr;
    for (const block_texts& b : blocks)
        for (const auto& [i, t] : b.*texts) {
            if (!last_text || *last_text != t) {
                last = message ? message_text(t) : data_text(t);
                last_text = &t;
            }
            Py_DECREF(out[i]);
            out[i] = last.inc_ref().ptr();
        }
    return a;
}

// Fixed-width NumPy strings ('<U5') of short ASCII words, written by any thread.
void put_word(std::uint32_t* out, std::size_t i, const std::string& w) {
    constexpr std::size_t width = 5;
    for (std::size_t k = 0; k < width; ++k) out[i * width + k] = k < w.size() ? static_cast<unsigned char>(w[k]) : 0u;
}

py::dict screen_many_choppings(const py::object& choppings, const py::object& numbering, const py::object& nres,
                               const py::object& chain_ids, const std::string& style, int jobs, bool kesto,
                               bool mirel, bool lenient, long long max_residues) {
    const chopping_style s = style_named(style, "screen_chopping_many");
    if (jobs < 0 || static_cast<unsigned>(jobs) > max_jobs)
        raise_error("screen_chopping_many: jobs must be 0 (one per core) to " + std::to_string(max_jobs) + ", not " +
                    std::to_string(jobs));
    const given_numbering g = numbering_of(numbering, "screen_chopping_many");
    const screen_options o = screen_choice(kesto, mirel, lenient, g, max_residues, "screen_chopping_many");
    const text_views texts = texts_of(choppings, "a chopping");
    const std::size_t n = texts.views.size();
    text_views ids;
    if (!chain_ids.is_none()) {
        ids = texts_of(chain_ids, "a chain id");
        if (ids.views.size() != n)
            raise_error("screen_chopping_many: chain_ids must hold one id per chopping (" + std::to_string(n) +
                        "), not " + std::to_string(ids.views.size()));
    }
    const std::vector<std::optional<int>> counts = counts_of(nres, n);
    // The arrays of words and numbers are filled by the threads; the texts after them.
    const auto shape = std::vector<py::ssize_t>{static_cast<py::ssize_t>(n)};
    py::array kesto_words(py::dtype("<U5"), shape), mirel_words(py::dtype("<U5"), shape);
    py::array_t<std::int64_t> insertion_size(shape), host_size(shape);
    py::array_t<float> ratio(shape);
    py::array_t<std::int32_t> segments(shape);
    auto* kesto_out = static_cast<std::uint32_t*>(kesto_words.mutable_data());
    auto* mirel_out = static_cast<std::uint32_t*>(mirel_words.mutable_data());
    std::int64_t* insertion_size_out = insertion_size.mutable_data();
    std::int64_t* host_size_out = host_size.mutable_data();
    float* ratio_out = ratio.mutable_data();
    std::int32_t* segments_out = segments.mutable_data();
    std::vector<block_texts> blocks((n + row_block - 1) / row_block);
    {
        py::gil_scoped_release unlocked;
        parallel_for(n, static_cast<unsigned>(jobs), [&](std::size_t i) {
            std::string id = ids.views.empty() ? std::string() : std::string(ids.views[i]);
            screen_row r = screen_chopping(chain_of(texts.views[i], id, counts[i], s), g.numbering, o);
            put_word(kesto_out, i, r.kesto);
            put_word(mirel_out, i, r.mirel);
            insertion_size_out[i] = r.insertion_size.value_or(-1);
            host_size_out[i] = r.host_size.value_or(-1);
            ratio_out[i] = r.ratio.value_or(NAN);
            segments_out[i] = r.segments.value_or(-1);
            block_texts& b = blocks[i / row_block];
            if (!r.reason.empty()) b.reason.emplace_back(i, std::move(r.reason));
            if (!r.insertion.empty()) b.insertion.emplace_back(i, std::move(r.insertion));
            if (!r.host.empty()) b.host.emplace_back(i, std::move(r.host));
        });
    }
    py::dict out;
    // A row's input is its chain id.
    py::array input(py::dtype("O"), shape);
    auto* input_out = static_cast<PyObject**>(input.mutable_data());
    const py::str empty("");
    for (std::size_t i = 0; i < n; ++i) {
        py::str id = ids.views.empty() || ids.views[i].empty() ? empty : data_text(ids.views[i]);
        input_out[i] = id.release().ptr();
    }
    out["input"] = input;
    out["kesto"] = kesto_words;
    out["mirel"] = mirel_words;
    out["reason"] = texts_array(n, blocks, &block_texts::reason, true);
    out["insertion"] = texts_array(n, blocks, &block_texts::insertion, false);
    out["insertion_size"] = insertion_size;
    out["host"] = texts_array(n, blocks, &block_texts::host, false);
    out["host_size"] = host_size;
    out["ratio"] = ratio;
    out["segments"] = segments;
    return out;
}

// The rows of a table screened by a thread of its own, handed over in order through a
// bounded queue, so that Python takes them one by one while the table streams.
class chopping_rows {
public:
    chopping_rows(std::string path, screen_options options, unsigned jobs)
        : options_(std::move(options)), path_(std::move(path)) {
        worker_ = std::thread([this, jobs] { run(jobs); });
    }
    ~chopping_rows() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopped_ = true;
        }
        changed_.notify_all();
        if (worker_.joinable()) worker_.join();
    }
    chopping_rows(const chopping_rows&) = delete;
    chopping_rows& operator=(const chopping_rows&) = delete;

    // The next row, waiting without the interpreter's lock; StopIteration at the end.
    py::object next() {
        std::optional<screen_row> row;
        std::exception_ptr failure;
        {
            py::gil_scoped_release unlocked;
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return !rows_.empty() || ended_; });
            if (!rows_.empty()) {
                rows_bytes_ -= row_bytes_.front();
                row_bytes_.pop_front();
                row = std::move(rows_.front());
                rows_.pop_front();
            } else {
                failure = std::exchange(failure_, nullptr);
            }
        }
        changed_.notify_all();
        if (row) return screen_result(*row);
        if (failure) std::rethrow_exception(failure);
        throw py::stop_iteration();
    }

private:
    struct stop_run {};
    // Rows waiting for Python: at most window of them, and while they hold less than
    // window_bytes (a row repeats its chain's id, and an id may be of megabytes).
    static constexpr std::size_t window = 4096;
    static constexpr std::size_t window_bytes = 4u << 20;

    void run(unsigned jobs) {
        try {
            screen_sources({{input_kind_named("choppings"), path_}}, options_, jobs, [this](screen_row&& r) {
                std::unique_lock<std::mutex> hold(lock_);
                changed_.wait(hold, [this] {
                    return (rows_.size() < window && (rows_bytes_ < window_bytes || rows_.empty())) || stopped_;
                });
                if (stopped_) throw stop_run{};
                row_bytes_.push_back(held_bytes(r));
                rows_bytes_ += row_bytes_.back();
                rows_.push_back(std::move(r));
                hold.unlock();
                changed_.notify_all();
            });
        } catch (const stop_run&) {
        } catch (...) {
            std::lock_guard<std::mutex> hold(lock_);
            failure_ = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            ended_ = true;
        }
        changed_.notify_all();
    }

    screen_options options_;
    std::string path_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<screen_row> rows_;
    std::deque<std::size_t> row_bytes_;  // each row's, as counted when it came
    std::size_t rows_bytes_ = 0;
    std::exception_ptr failure_;
    bool ended_ = false;
    bool stopped_ = false;
    std::thread worker_;
};

std::unique_ptr<chopping_rows> open_rows(const fs::path& path, const std::optional<std::string>& format,
                                         const std::optional<std::string>& ted_levels,
                                         std::optional<int> id_column, std::optional<int> chopping_column,
                                         const std::string& domain_sep, const std::string& segment_sep,
                                         const std::string& numbering, int jobs, const std::optional<fs::path>& dssp,
                                         const std::optional<fs::path>& dssp_dirs, bool kesto, bool mirel,
                                         bool lenient, long long max_residues) {
    jobs_of(jobs, "screen_choppings");
    screen_options o = options(dssp, dssp_dirs, std::nullopt, kesto, mirel, lenient, false);
    o.max_residues = max_residues_of(max_residues, "screen_choppings");
    if (numbering != "files" && numbering != "sequential")
        raise_error("screen_choppings: numbering must be 'files' or 'sequential', not '" + numbering + "'");
    o.numbering = numbering == "sequential" ? numbering_kind::sequential : numbering_kind::files;
    if (format) {
        o.choppings_format = chopping_format_named(*format);
        if (!o.choppings_format)
            raise_error("screen_choppings: format must be ted, ted-consensus, ted-domains, cath-b, ecod or generic, "
                        "not '" + *format + "'");
        o.choppings.format = *o.choppings_format;
    }
    if (ted_levels) {
        o.choppings.high = o.choppings.medium = o.choppings.low = false;
        std::string_view t = *ted_levels;
        for (std::size_t at = 0; at <= t.size();) {
            const std::size_t comma = std::min(t.find(',', at), t.size());
            const std::string_view level = t.substr(at, comma - at);
            if (level == "high") o.choppings.high = true;
            else if (level == "medium" || level == "med") o.choppings.medium = true;
            else if (level == "low") o.choppings.low = true;
            else raise_error("screen_choppings: ted_levels wants high, medium and low separated by ',', not '" +
                             *ted_levels + "'");
            at = comma + 1;
        }
    }
    if (id_column) o.choppings.id_column = *id_column;
    if (chopping_column) o.choppings.chopping_column = *chopping_column;
    if (domain_sep.size() != 1 || segment_sep.size() != 1)
        raise_error("screen_choppings: domain_sep and segment_sep must be one character each");
    o.choppings.domain_separator = domain_sep[0];
    o.choppings.segment_separator = segment_sep[0];
    if (const std::string why = chopping_options_error(o.choppings); !why.empty())
        raise_error("screen_choppings: " + why);
    return std::make_unique<chopping_rows>(path.string(), std::move(o), static_cast<unsigned>(jobs));
}

}  // namespace

void bind_chopping(py::module_& m) {
    m.def("parse_chopping", &parse_chopping_text, py::arg("text"), py::arg("style") = "ted", py::kw_only(),
          py::arg("chain_id") = "",
          R"(Parse a chopping string into a list of voral.Domain.

style 'ted' (TED, Chainsaw, Merizo, UniDoc): ',' separates domains and '_' the segments
of one, "1-119_210-252,120-209"; 'cath-b' and 'ecod': one domain whose segments ','
separates, "2-78:A,187-208:A", "A:258-340,A:363-567". Domains are named
"<chain_id>_NN" from 01. NULL, NO_SS, na or '' give no domain. A malformed string raises
voral.Error saying what is wrong.

    [d.segments for d in voral.parse_chopping("7-40_95-193,42-91")])");

    m.def("screen_chopping", &screen_one_chopping, py::arg("chopping"), py::kw_only(),
          py::arg("numbering") = "sequential", py::arg("nres") = py::none(), py::arg("chain_id") = "",
          py::arg("style") = "ted", py::arg("kesto") = true, py::arg("mirel") = true, py::arg("lenient") = false,
          py::arg("keep_map") = false, py::arg("max_residues") = screen_options{}.max_residues,
          R"(Screen one chain's chopping with kesto and mirel; a voral.ScreenResult.

numbering places its residue numbers: 'sequential' (residue n at position n, no file
read: AlphaFold models and chains numbered 1..N; numbers below 1 or with insertion
codes, past nres when given, or past max_residues, make the verdict ERROR), a path of a numbering file
(classic DSSP, plain or gzip), or a record with a .residues voral.RESIDUE_DTYPE array
(voral.Numbering). Overlapping domains, a malformed chopping or a numbering file that
cannot be read make the verdict ERROR with the reason; a bad argument raises
voral.Error or TypeError. keep_map gives the result a voral.DomainMap in its map field
(for voral.plot_domains).

    voral.screen_chopping("1-50_71-150,51-70", nres=150).kesto    # 'FAIL': 51-70 fills the gap of 1-50_71-150)");

    m.def("screen_chopping_many", &screen_many_choppings, py::arg("choppings"), py::kw_only(),
          py::arg("numbering") = "sequential", py::arg("nres") = py::none(), py::arg("chain_ids") = py::none(),
          py::arg("style") = "ted", py::arg("jobs") = 0, py::arg("kesto") = true, py::arg("mirel") = true,
          py::arg("lenient") = false, py::arg("max_residues") = screen_options{}.max_residues,
          R"(Screen many choppings at once (a list, a pandas column): a dict of NumPy arrays.

Each chopping is screened as voral.screen_chopping screens it, against the one numbering
given (default 'sequential'), by jobs threads (0: one per core) without the
interpreter's lock. nres, optional, holds each chain's residue count (0 or less: not
known); chain_ids, optional, names the rows (input). The arrays, one entry per
chopping: input, kesto and mirel ('<U5': PASS, FAIL, ERROR, NONE, -), reason, insertion
and host (str objects, '' where none), insertion_size and host_size (int64, -1 where
kesto did not FAIL), ratio (float32, NaN) and segments (int32, -1 where mirel did not
FAIL).

    df = df.join(pandas.DataFrame(voral.screen_chopping_many(df.chopping, nres=df.nres))))");

    py::class_<chopping_rows>(m, "_ChoppingRows")
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", &chopping_rows::next);

    m.def("_chopping_rows", &open_rows, py::arg("path"), py::kw_only(), py::arg("format"), py::arg("ted_levels"),
          py::arg("id_column"), py::arg("chopping_column"), py::arg("domain_sep"), py::arg("segment_sep"),
          py::arg("numbering"), py::arg("jobs"), py::arg("dssp"), py::arg("dssp_dirs"), py::arg("kesto"),
          py::arg("mirel"), py::arg("lenient"), py::arg("max_residues"));
}

}  // namespace voral::python
