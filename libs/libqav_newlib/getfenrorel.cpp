// Flags of the block lines whose value in one data row passes a cutoff.
#include "run_filter.h"
#include "voral/align_data.h"

namespace voral {

std::optional<std::vector<int>> QAV_getfenrorel(const std::vector<align_data>& data,
                                                int nlines, char kind, double cutoff,
                                                int window) {
    const align_data* row = nullptr;
    for (const auto& d : data)
        if (d.kind == kind) row = &d;  // the last row of the kind counts
    if (!row) {
        std::printf("error: specified FENRO type not found\n");
        return std::nullopt;
    }
    const float cut = static_cast<float>(cutoff);
    std::vector<int> flags(nlines > 0 ? static_cast<std::size_t>(nlines) : 0);
    for (std::size_t j = 0; j < flags.size() && j < row->values.size(); ++j) {
        const float v = row->values[j];
        flags[j] = v > 0 && (kind == 'A' ? v <= cut : v >= cut);
    }
    detail::keep_runs(flags.data(), flags.size(), window);
    return flags;
}

}  // namespace voral
