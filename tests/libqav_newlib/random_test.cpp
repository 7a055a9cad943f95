// The newer library's generator, Metropolis test and schedule reader, which share
// their implementation with the older library's.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "test_support.h"
#include "voral/qav_random.h"

using namespace voral;
using voral::test::run_captured;

namespace {

// Reads pairs of words and keeps the second, parsed with strtof so that the tests can compare
// floats exactly. A file that does not open gives an empty vector.
std::vector<float> reference_minus1() {
    std::ifstream in(voral::test::data_path("numerics/ran3_seed_minus1.txt"));
    std::vector<float> out;
    std::string mj, value;
    while (in >> mj >> value) out.push_back(std::strtof(value.c_str(), nullptr));
    return out;
}

}  // namespace

TEST(QavRan3, SameSequenceAsRan3) {
    std::vector<float> ref = reference_minus1();
    ASSERT_EQ(ref.size(), 60u);
    int seed = -1;
    for (std::size_t i = 0; i < ref.size(); i++) EXPECT_EQ(QAV_ran3(seed), ref[i]) << i;
    // The first call sees a negative seed, restarts the sequence and sets seed to 1, so the later
    // calls continue it.
    EXPECT_EQ(seed, 1);
}

TEST(QavRan3, KeepsItsOwnStateApartFromRan3) {
    std::vector<float> ref = reference_minus1();
    int a = -1;
    int b = -1;
    EXPECT_EQ(ran3(a), ref[0]);
    EXPECT_EQ(ran3(a), ref[1]);
    EXPECT_EQ(QAV_ran3(b), ref[0]);  // restarting one leaves the other where it was
    EXPECT_EQ(ran3(a), ref[2]);
    EXPECT_EQ(QAV_ran3(b), ref[1]);
    a = -1;
    EXPECT_EQ(ran3(a), ref[0]);
    EXPECT_EQ(QAV_ran3(b), ref[2]);
}

TEST(QavMetrop, DrawsFromRan3AndNotFromQavRan3) {
    std::vector<float> ref = reference_minus1();
    int a = -1;
    int b = -1;
    ran3(a);
    QAV_ran3(b);
    // A negative change is accepted without a draw, so ref[1] is left for the next call.
    EXPECT_EQ(QAV_metrop(-0.5f, 1.0f), 1);
    // This change lies just below -ln(ref[1]), so its acceptance probability is just above the
    // draw. The next lies just above -ln(ref[2]) and is refused. A draw of 0.5 would put the limit
    // at 0.6931.
    EXPECT_EQ(QAV_metrop(static_cast<float>(-std::log(static_cast<double>(ref[1]))) - 1e-4f, 1.0f), 1);
    EXPECT_EQ(QAV_metrop(static_cast<float>(-std::log(static_cast<double>(ref[2]))) + 1e-4f, 1.0f), 0);
    EXPECT_EQ(ran3(a), ref[3]);
    EXPECT_EQ(QAV_ran3(b), ref[1]);
}

TEST(QavReadSaSched, ReadsLikeReadSaSched) {
    voral::test::TempDir dir;
    std::string good = dir.write("good", "10.0 100\n1.0 50\n");
    std::string bad = dir.write("bad", "10.0 100\n1.0 x\n");
    auto r = run_captured([&] {
        auto g = QAV_read_sa_sched(good);
        std::printf("%zu %g %d %g %d\n", g->size(), static_cast<double>((*g)[0].value), (*g)[0].count,
                    static_cast<double>((*g)[1].value), (*g)[1].count);
        // A bad entry ends the reading but keeps the entries before it, here one. A file that
        // cannot be opened gives no value.
        std::printf("%zu\n", QAV_read_sa_sched(bad)->size());
        std::printf("%d\n", QAV_read_sa_sched(dir.file("none")).has_value());
    });
    EXPECT_EQ(r.out,
              "2 10 100 1 50\n"
              "error: bad schedule entry in " +
                  bad +
                  " at line 2\n1\n"
                  "error: unable to open " +
                  dir.file("none") + "\n0\n");
}
