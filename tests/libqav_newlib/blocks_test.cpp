// Tidying blocks: re-packing between core runs and removing empty columns, with the
// per-position value arrays kept in step.
#include <gtest/gtest.h>

#include <algorithm>

#include "voral/array.h"

using namespace voral;

namespace {

std::string blanks(std::string s) {
    std::replace(s.begin(), s.end(), '.', ' ');
    return s;
}

// A 1-based block of the given rows (a dot is a gap), with identifiers s1, s2, ...
std::vector<seqdat> block(const std::vector<std::string>& rows, const std::vector<std::string>& ids = {}) {
    std::vector<seqdat> b(rows.size() + 1);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        b[k + 1].id = k < ids.size() ? ids[k] : "s" + std::to_string(k + 1);
        b[k + 1].seq = " " + blanks(rows[k]);
        b[k + 1].slen = static_cast<int>(b[k + 1].seq.size());
    }
    return b;
}

std::vector<std::string> rows_of(const std::vector<seqdat>& b) {
    std::vector<std::string> r;
    for (std::size_t k = 1; k < b.size(); ++k) {
        EXPECT_EQ(b[k].seq[0], ' ');
        r.push_back(b[k].seq.substr(1));
    }
    return r;
}

const std::vector<std::string> kExample = {"MKVA..LLSTGAQ..WY", "MKVPE.LLRT...DEWY", "M.V...LLSTG....WY"};

TEST(CleanBlock, RepacksBetweenCoresByWindow) {
    struct Case {
        int window;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // The worked example: cores LLST and WY; M and V alone are too short.
        {2, {".MKVALLSTGAQWY", "MKVPELLRTD.EWY", "...MVLLST..GWY"}},
        // Every core column stays: K, A and PE become stretches of their own.
        {1, {"MKV.ALLSTGAQWY", "MKVPELLRTD.EWY", "M.V..LLST..GWY"}},
        {0, {"MKV.ALLSTGAQWY", "MKVPELLRTD.EWY", "M.V..LLST..GWY"}},
        // No run is long enough: one stretch, everything to the left.
        {5, {"MKVALLSTGAQWY", "MKVPELLRTDEWY", "MVLLSTGWY...."}},
    };
    for (const auto& c : cases) {
        auto b = block(kExample);
        EXPECT_EQ(QAV_clean_block(b, 3, c.window), 0);
        std::vector<std::string> expected;
        for (const auto& e : c.expected) expected.push_back(blanks(e));
        EXPECT_EQ(rows_of(b), expected) << "window " << c.window;
        EXPECT_EQ(b[1].slen, 18) << "slen is left as it was";
    }
}

TEST(CleanBlock, SpacersStayOutAndAreCutToTheNewLength) {
    auto b = block({kExample[0], "XXXXXXXXXXXXXXXXX", kExample[1], kExample[2]}, {"s 1", "spa ce 9", "s 2", "s 3"});
    QAV_clean_block(b, 4, 2);
    EXPECT_EQ(b[2].id, "space9");
    EXPECT_EQ(b[1].id, "s1");  // every identifier loses its blanks
    EXPECT_EQ(rows_of(b), (std::vector<std::string>{blanks(".MKVALLSTGAQWY"), "XXXXXXXXXXXXXX", "MKVPELLRTD EWY",
                                                    blanks("...MVLLST..GWY")}));

    auto spacers = block({"AB.C", "D..E"}, {"space1", "spacer"});
    QAV_clean_block(spacers, 2, 2);
    EXPECT_EQ(spacers[1].seq, " ");
    EXPECT_EQ(spacers[2].seq, " ");
}

TEST(FenroCleanBlock, ValuesFollowTheColumns) {
    auto b = block(kExample);
    std::vector<align_data> data(2);
    for (int p = 0; p <= 17; ++p) {
        data[0].values.push_back(static_cast<float>(p));
        data[1].values.push_back(static_cast<float>(100 + p));
    }
    EXPECT_EQ(QAV_fenro_clean_block(b, 3, 2, data), 0);
    EXPECT_EQ(rows_of(b)[0], blanks(".MKVALLSTGAQWY"));
    // Columns 5, 13 and 14 went; only the first record is marked outside the cores.
    const std::vector<float> first = {-1, -1, -1, -1, -1, 6, 7, 8, 9, -1, -1, -1, 15, 16};
    const std::vector<float> second = {100, 101, 102, 103, 104, 106, 107, 108, 109, 110, 111, 112, 115, 116};
    EXPECT_EQ(std::vector<float>(data[0].values.begin(), data[0].values.begin() + 14), first);
    EXPECT_EQ(std::vector<float>(data[1].values.begin(), data[1].values.begin() + 14), second);
    EXPECT_EQ(data[1].values.size(), 18u);  // not shortened
}

TEST(FenroCleanBlock, SameResultAsTheBlockTidyingWithoutRecords) {
    auto a = block(kExample);
    auto b = block(kExample);
    std::vector<align_data> none;
    QAV_clean_block(a, 3, 2);
    QAV_fenro_clean_block(b, 3, 2, none);
    EXPECT_EQ(rows_of(a), rows_of(b));
}

}  // namespace
