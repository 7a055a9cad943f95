// The uniform generator, the Metropolis test, the random-bit generator and the
// annealing schedule reader.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "test_support.h"
#include "voral/qav_random.h"

using namespace voral;
using voral::test::run_captured;
using voral::test::TempDir;

namespace {

struct Deviate {
    int mj;
    float value;
};

// Values recorded from the separate reference implementation (see the README beside them).
std::vector<Deviate> reference(const std::string& name) {
    std::ifstream in(voral::test::data_path("numerics/" + name));
    std::vector<Deviate> out;
    std::string mj, value;
    while (in >> mj >> value) out.push_back({std::stoi(mj), std::strtof(value.c_str(), nullptr)});
    return out;
}

}  // namespace

TEST(Ran3, MatchesTheReferenceForSeveralSeeds) {
    for (auto [seed_value, file] :
         {std::pair{-1, "ran3_seed_minus1.txt"}, std::pair{1000000000, "ran3_seed_1000000000.txt"},
          std::pair{INT_MIN, "ran3_seed_int_min.txt"}}) {
        std::vector<Deviate> ref = reference(file);
        ASSERT_GE(ref.size(), 10u) << file;
        ran3_state state;
        int seed = seed_value;
        for (std::size_t i = 0; i < ref.size(); i++) {
            EXPECT_EQ(ran3(state, seed), ref[i].value) << file << " value " << i;
            EXPECT_EQ(state.ma[state.inext], ref[i].mj) << file << " value " << i;
            EXPECT_EQ(seed, 1);
        }
    }
}

TEST(Ran3, AFreshGeneratorSeedsItselfFromAPositiveSeed) {
    std::vector<Deviate> ref = reference("ran3_seed_minus1.txt");
    ran3_state state;
    int seed = 1;
    EXPECT_EQ(ran3(state, seed), ref[0].value);
    EXPECT_EQ(ran3(state, seed), ref[1].value);
    // Once seeded, a positive seed only continues the sequence and is left alone.
    int other = 77;
    EXPECT_EQ(ran3(state, other), ref[2].value);
    EXPECT_EQ(other, 77);
}

TEST(Ran3, ANegativeSeedRestartsTheProcessWideSequence) {
    std::vector<Deviate> ref = reference("ran3_seed_minus1.txt");
    int seed = -1;
    EXPECT_EQ(ran3(seed), ref[0].value);
    EXPECT_EQ(seed, 1);
    EXPECT_EQ(ran3(seed), ref[1].value);
    EXPECT_EQ(ran3(seed), ref[2].value);
    seed = -1;
    EXPECT_EQ(ran3(seed), ref[0].value);
    EXPECT_EQ(ran3(seed), ref[1].value);
}

TEST(Ran3, DeviatesCoverZeroToOneBothIncluded) {
    ran3_state state;
    state.initialised = true;
    state.inext = 0;
    state.inextp = 30;  // the next draws use ma[1] - ma[31], ma[2] - ma[32], ...
    state.ma[1] = 999999999;
    state.ma[31] = 0;
    state.ma[2] = 5;
    state.ma[32] = 5;
    state.ma[3] = 0;
    state.ma[33] = 1;  // -1 wraps to MBIG - 1
    int seed = 1;
    EXPECT_EQ(ran3(state, seed), 1.0f);
    EXPECT_EQ(ran3(state, seed), 0.0f);
    EXPECT_EQ(ran3(state, seed), 1.0f);
    EXPECT_EQ(state.ma[3], 999999999);

    // Seeds above 161803398 keep the deviates in range.
    for (int s : {161803399, 1000000000, INT_MAX, INT_MIN}) {
        ran3_state fresh;
        int seed2 = s;
        for (int i = 0; i < 20000; i++) {
            float u = ran3(fresh, seed2);
            ASSERT_TRUE(u >= 0.0f && u <= 1.0f) << "seed " << s << " draw " << i;
        }
    }
}

TEST(Metrop, AcceptsDownhillWithoutDrawing) {
    std::vector<Deviate> ref = reference("ran3_seed_minus1.txt");
    int seed = -1;
    EXPECT_EQ(ran3(seed), ref[0].value);
    EXPECT_EQ(metrop(-0.5f, 1.0f), 1);
    EXPECT_EQ(ran3(seed), ref[1].value);  // no deviate was used
}

TEST(Metrop, UphillComparesADeviateWithTheBoltzmannFactor) {
    std::vector<Deviate> ref = reference("ran3_seed_minus1.txt");
    int seed = -1;
    ran3(seed);  // restart; the next deviate metrop draws is ref[1]
    double u = ref[1].value;
    float t = 1.0f;
    // exp(-de / t) just above u: accepted; just below the next deviate: rejected.
    EXPECT_EQ(metrop(static_cast<float>(-std::log(u)) - 1e-4f, t), 1);
    double u2 = ref[2].value;
    EXPECT_EQ(metrop(static_cast<float>(-std::log(u2)) + 1e-4f, t), 0);
    EXPECT_EQ(ran3(seed), ref[3].value);  // each uphill test drew exactly one
    // A cold system refuses any rise.
    EXPECT_EQ(metrop(1.0f, 1e-30f), 0);
    EXPECT_EQ(metrop(0.0f, 1.0f), 1);  // exp(0) = 1 exceeds every deviate but 1.0
}

TEST(Irbit1, TapsBitsSeventeenFourOneAndZero) {
    struct Case {
        std::uint32_t seed;
        int bit;
        std::uint32_t after;
    };
    const Case cases[] = {
        {1u, 1, 3u},
        {1u << 17, 1, (1u << 18) | 1u},
        {1u << 4, 1, (1u << 5) | 1u},
        {1u << 1, 1, (1u << 2) | 1u},
        {1u << 2, 0, 1u << 3},  // not a tap
        {1u << 5, 0, 1u << 6},  // not a tap
        {(1u << 17) | (1u << 4), 0, (1u << 18) | (1u << 5)},
        {0x80000000u, 0, 0u},  // the top bit shifts out
        {0u, 0, 0u},
    };
    for (const Case& c : cases) {
        std::uint32_t s = c.seed;
        EXPECT_EQ(irbit1(s), c.bit) << std::hex << c.seed;
        EXPECT_EQ(s, c.after) << std::hex << c.seed;
    }
}

TEST(Irbit1, TheRegisterHasTheFullPeriodOfAPrimitivePolynomial) {
    std::uint32_t s = 1;
    std::uint32_t period = 0;
    do {
        irbit1(s);
        period++;
    } while ((s & 0x3ffffu) != 1u && period < (1u << 18));
    EXPECT_EQ(period, (1u << 18) - 1);
}

TEST(ReadSaSched, ReadsPairsToTheEndOfTheFile) {
    struct Case {
        std::string text;
        std::vector<std::pair<float, int>> entries;
    };
    const Case cases[] = {
        {"10.0 100\n1.0 50\n", {{10.0f, 100}, {1.0f, 50}}},
        {"10.0 100\n1.0 50", {{10.0f, 100}, {1.0f, 50}}},  // no final line end
        {"  5 7   2.5e-1\t-3\n\n0.125\n  9\r\n", {{5.0f, 7}, {0.25f, -3}, {0.125f, 9}}},
        {"", {}},
        {"\n \n", {}},
        // One number may end where the next begins, as the conversions read them.
        {"10.0 100.5\n1.0 50\n", {{10.0f, 100}, {0.5f, 1}, {0.0f, 50}}},
        {"1.5 2.5 7", {{1.5f, 2}, {0.5f, 7}}},
        {"1e99 3\n-1E+99 4\n1e-99 5\n", {{INFINITY, 3}, {-INFINITY, 4}, {0.0f, 5}}},
        {"1.0 99999999999\n2 -99999999999\n", {{1.0f, INT_MAX}, {2.0f, INT_MIN}}},
        {"inf 1 -Infinity 2 0x1.8p1 3 .5e1 4 +7. 5", {{INFINITY, 1}, {-INFINITY, 2}, {3.0f, 3}, {5.0f, 4}, {7.0f, 5}}},
        {"nan 1 NAN(x_1) 2", {{NAN, 1}, {NAN, 2}}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string path = dir.write("sched", c.text);
        auto r = run_captured([&] {
            auto got = read_sa_sched(path);
            if (!got) return;
            for (const sched_entry& e : *got) std::printf("%a %d\n", static_cast<double>(e.value), e.count);
        });
        std::string expected;
        char buf[64];
        for (auto [v, n] : c.entries) {
            std::snprintf(buf, sizeof buf, "%a %d\n", static_cast<double>(v), n);
            expected += buf;
        }
        EXPECT_EQ(r.out, expected) << c.text;
        EXPECT_EQ(r.status, 0);
    }
}

TEST(ReadSaSched, AMissingFileGivesAMessageAndNoResult) {
    TempDir dir;
    std::string path = dir.file("absent");
    auto r = run_captured([&] { std::printf("%d", read_sa_sched(path).has_value()); });
    EXPECT_EQ(r.out, "error: unable to open " + path + "\n0");
    // A directory opens but cannot be read: no schedule, not an empty one.
    auto d = run_captured([&] { std::printf("%d", read_sa_sched(dir.path.string()).has_value()); });
    EXPECT_EQ(d.out, "error: unable to open " + dir.path.string() + "\n0");
}

TEST(ReadSaSched, StopsAtAMalformedEntryNamingItsLine) {
    struct Case {
        std::string text;
        std::size_t kept;
        int line;
    };
    const Case cases[] = {
        {"10.0 100\n1.0 fifty\n0.5 10\n", 1, 2},
        {"10.0 100\nhot 5\n", 1, 2},
        {"10.0 100 2.0\n", 1, 1},  // a value without its count
        {"10.0 100\n2.0\n\n", 1, 2},
        {"10.0 100\n2.0\nx\n", 1, 2},  // the entry begins on line 2
        {"1.5 2.5\n", 1, 1},           // 2, then .5 without a count
        {"1e 3\n", 0, 1},              // no exponent after the e
        {"0x 3\n", 0, 1},
        {"infin 3\n", 0, 1},
        {"nan(x 3)\n", 0, 1},
        {"- 3\n", 0, 1},
        {"1.0 +\n", 0, 1},
        {std::string("1.0 5\n2.0\0 6\n", 13), 1, 2},  // a NUL byte inside a word
        {"1.0 5 # comment\n", 1, 1},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string path = dir.write("sched", c.text);
        auto r = run_captured([&] {
            auto got = read_sa_sched(path);
            std::printf("%zu", got ? got->size() : 999u);
        });
        EXPECT_EQ(r.out, "error: bad schedule entry in " + path + " at line " + std::to_string(c.line) + "\n" +
                             std::to_string(c.kept))
            << c.text;
    }
}

TEST(ReadSaSched, ReadsLongLinesWhole) {
    std::string text;
    for (int i = 0; i < 5000; i++) text += "1.5 " + std::to_string(i) + "    ";
    text += "\n2.0 7\n";
    std::FILE* fp = voral::test::text_stream(text);
    auto r = run_captured([&] {
        std::vector<sched_entry> got = read_sa_sched(fp, "long");
        std::printf("%zu %d %g", got.size(), got[4999].count, static_cast<double>(got.back().value));
    });
    std::fclose(fp);
    EXPECT_EQ(r.out, "5001 4999 2");
}
