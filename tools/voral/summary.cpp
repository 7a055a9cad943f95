/*
 * Counts the rows of a run by verdict and puts the counts into one line of text. Rows go through
 * tally::add first, and summary then reads the finished tally without changing it.
 */
#include "summary.h"

#include <cstdio>
#include <initializer_list>

namespace voral::cli {

// A row adds at most one to errors, even when both screens gave ERROR, so errors can be less than
// the two screens' ERROR counts together.
void tally::add(const screen_row& row) {
    ++inputs;
    if (row.error()) ++errors;
    ++kesto[verdict_index(row.kesto)];
    ++mirel[verdict_index(row.mirel)];
}

namespace {

// "; kesto 5 PASS, 1 FAIL, 0 ERROR": a screen's count of each verdict it gives.
std::string counts_text(std::string_view screen, const std::array<std::size_t, verdict_count>& counts,
                        std::initializer_list<verdict> given) {
    std::string out = "; " + std::string(screen);
    // Becomes a comma after the first verdict, giving " 5 PASS, 1 FAIL".
    const char* between = " ";
    for (const verdict v : given) {
        out.append(between).append(std::to_string(counts[verdict_index(v)])).append(" ").append(verdict_name(v));
        between = ", ";
    }
    return out;
}

}  // namespace

std::string summary(const tally& t, bool kesto, bool mirel, double seconds) {
    char text[256];
    std::snprintf(text, sizeof text, "voral: %zu input%s in %.2f s", t.inputs, t.inputs == 1 ? "" : "s", seconds);
    std::string out = text;
    if (kesto) out += counts_text("kesto", t.kesto, {verdict::pass, verdict::fail, verdict::error});
    if (mirel) out += counts_text("mirel", t.mirel, {verdict::pass, verdict::fail, verdict::none, verdict::error});
    return out + "\n";
}

}  // namespace voral::cli
