// Agreement of a predicted per-residue state string with the observed one.
#include "voral/scoring.h"

namespace voral {

namespace {

// A count of zero or less in the denominator gives 0, so a wholly blank or empty prediction never
// divides by zero.
float percent(int count, int of) {
    if (of <= 0) return 0.0f;
    return static_cast<float>(static_cast<float>(count) * 100.0 / static_cast<float>(of));
}

}  // namespace

comp_counts get_comp(std::string_view predicted, std::string_view observed, char state) {
    if (predicted.size() != observed.size())
        std::printf("error: lengths of predicted and actual sequences disagree\n");
    comp_counts r;
    for (std::size_t i = 0; i < predicted.size(); ++i) {
        const char p = predicted[i];
        // After a length mismatch the count still runs over the predicted length: missing observed
        // positions read as blanks, and surplus observed ones are ignored.
        const char o = i < observed.size() ? observed[i] : ' ';
        r.blanks_predicted += p == ' ';
        r.blanks_observed += o == ' ';
        if (p == ' ' || o == ' ') {
            ++r.blanks_either;
            continue;
        }
        if (p == state && o == state) ++r.both;
        else if (p == state) ++r.predicted_only;
        else if (o == state) ++r.observed_only;
        else ++r.neither;
    }
    // Positions blank only in the observed string stay in the denominator, so the four percentages
    // can total less than 100. Predicted "HHE " against observed "H EE" for state H gives 4 - 1 =
    // 3, with both and neither at 33.3 each.
    const int of = static_cast<int>(predicted.size()) - r.blanks_predicted;
    r.both_pct = percent(r.both, of);
    r.neither_pct = percent(r.neither, of);
    r.observed_only_pct = percent(r.observed_only, of);
    r.predicted_only_pct = percent(r.predicted_only, of);
    return r;
}

float Qn(std::string_view predicted, std::string_view observed, std::string_view states) {
    float sum = 0;
    // Each state letter should appear once in states, since a repeat adds its share again.
    for (char s : states) sum += get_comp(predicted, observed, s).both_pct;
    return sum;
}

}  // namespace voral
