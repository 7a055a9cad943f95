// Tidying a block: the residues between well aligned cores are re-packed against the
// cores and the columns no sequence uses are removed. QAV_fenro_clean_block is the
// same algorithm keeping the per-position value arrays in step with the columns.
#include <algorithm>

#include "run_filter.h"
#include "voral/array.h"
#include "voral/text_util.h"

namespace voral {

namespace {

struct Stretch {
    std::size_t begin, end;
};

bool is_spacer(const std::string& id) { return id.compare(0, 5, "space") == 0; }

// The stretches between core runs, in order: before the first run, between runs and
// after the last; the whole block when nothing is core.
std::vector<Stretch> stretches_between(const std::vector<int>& core) {
    std::vector<Stretch> out;
    std::size_t from = 0;
    for (std::size_t p = 0; p < core.size();) {
        if (!core[p]) {
            ++p;
            continue;
        }
        out.push_back({from, p});
        while (p < core.size() && core[p]) ++p;
        from = p;
    }
    out.push_back({from, core.size()});
    return out;
}

std::size_t residues_in(const std::string& row, Stretch s) {
    return static_cast<std::size_t>(
        std::count_if(row.begin() + static_cast<std::ptrdiff_t>(s.begin),
                      row.begin() + static_cast<std::ptrdiff_t>(s.end),
                      [](char c) { return c != ' '; }));
}

// Writes the stretch's residues as: the left part, the blanks that make the stretch
// `width` wide, the right part; `left` residues go to the left part.
void repack(std::string& row, Stretch s, std::size_t width, bool all_left, bool all_right) {
    std::string residues;
    for (std::size_t p = s.begin; p < s.end; ++p)
        if (row[p] != ' ') residues.push_back(row[p]);
    const std::size_t t = residues.size();
    const std::size_t left = all_left ? t : all_right ? 0 : t / 2;
    std::fill(row.begin() + static_cast<std::ptrdiff_t>(s.begin),
              row.begin() + static_cast<std::ptrdiff_t>(s.end), ' ');
    row.replace(s.begin, left, residues, 0, left);
    row.replace(s.begin + width - (t - left), t - left, residues, left, t - left);
}

// Values after the removed column move one place left, up to the block's current end;
// the entry at that end and any spares after it keep their values.
void remove_value_column(std::vector<align_data>& data, std::size_t p, std::size_t length) {
    for (auto& d : data)
        for (std::size_t q = p; q + 1 < length && q + 1 < d.values.size(); ++q)
            d.values[q] = d.values[q + 1];
}

int tidy(std::vector<seqdat>& seqs, int nseq, int window, std::vector<align_data>* data) {
    const std::size_t n = std::min<std::size_t>(nseq > 0 ? static_cast<std::size_t>(nseq) : 0,
                                                seqs.empty() ? 0 : seqs.size() - 1);
    if (n == 0) return 0;

    std::vector<std::size_t> members;
    for (std::size_t k = 1; k <= n; ++k) {
        QAV_rmsp(seqs[k].id);
        if (!is_spacer(seqs[k].id)) members.push_back(k);
    }

    // The block length comes from sequence 1; a shorter sequence reads as gaps beyond
    // its end.
    std::size_t length = seqs[1].seq.empty() ? 0 : seqs[1].seq.size() - 1;
    std::vector<std::string> rows;
    for (std::size_t k : members) {
        std::string row = seqs[k].seq.size() > 1 ? seqs[k].seq.substr(1) : std::string();
        row.resize(length, ' ');
        rows.push_back(std::move(row));
    }

    std::vector<int> core(length);
    for (std::size_t p = 0; p < length; ++p)
        core[p] = std::all_of(rows.begin(), rows.end(), [p](const std::string& r) { return r[p] != ' '; });
    detail::keep_runs(core.data(), core.size(), window);
    if (data && !data->empty()) {
        auto& first = (*data)[0].values;
        for (std::size_t p = 0; p < length && p < first.size(); ++p)
            if (!core[p]) first[p] = -1.0f;
    }

    const auto stretches = stretches_between(core);
    for (std::size_t g = 0; g < stretches.size(); ++g) {
        std::size_t width = 0;
        for (const auto& r : rows) width = std::max(width, residues_in(r, stretches[g]));
        const bool last = g + 1 == stretches.size();
        for (auto& r : rows) repack(r, stretches[g], width, last, g == 0);
    }

    for (std::size_t p = 0; p < length;) {
        const bool empty = std::all_of(rows.begin(), rows.end(), [p](const std::string& r) { return r[p] == ' '; });
        if (!empty) {
            ++p;
            continue;
        }
        for (auto& r : rows) r.erase(p, 1);
        if (data) remove_value_column(*data, p, length);
        --length;
    }

    for (std::size_t m = 0; m < members.size(); ++m) seqs[members[m]].seq = ' ' + rows[m];
    for (std::size_t k = 1; k <= n; ++k)
        if (seqs[k].seq.size() > length + 1) seqs[k].seq.resize(length + 1);
    return 0;
}

}  // namespace

int QAV_clean_block(std::vector<seqdat>& seqs, int nseq, int window) {
    return tidy(seqs, nseq, window, nullptr);
}

int QAV_fenro_clean_block(std::vector<seqdat>& seqs, int nseq, int window,
                          std::vector<align_data>& data) {
    return tidy(seqs, nseq, window, &data);
}

}  // namespace voral
