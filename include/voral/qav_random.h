#pragma once
// Random numbers and combinatorics: the subtractive uniform generator, the Metropolis
// acceptance test and annealing schedules of simulated annealing, a random-bit
// generator, factorials, binomial coefficients and the enumeration of combinations.

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace voral {

// The state of one subtractive generator: the table ma[1 ... 55] (ma[0] unused), the
// two positions and whether it has been seeded. A state set by hand keeps the table in
// 0 ... 999999999 and the positions in 0 ... 55.
struct ran3_state {
    std::array<int, 56> ma{};
    int inext = 0;
    int inextp = 0;
    bool initialised = false;
};

// A uniform deviate in [0.0, 1.0] from the given generator. A negative idum, or a
// generator not yet seeded, seeds it from idum and sets idum to 1.
float ran3(ran3_state& state, int& idum);

// The same generator over two process-wide states, one each: drawing from one never
// moves the other.
float ran3(int& idum);
float QAV_ran3(int& idum);

// Metropolis acceptance: 1 when de < 0, else 1 when a deviate of ran3 (process-wide
// state) is below exp(-de / t), else 0.
int metrop(float de, float t);
int QAV_metrop(float de, float t);

// The next bit of the shift register with primitive polynomial x^18 + x^5 + x^2 + x + 1;
// iseed is advanced.
int irbit1(std::uint32_t& iseed);

// n!, formed in double precision; 1.0 for n <= 0 (and +infinity from n = 171 on).
double QAV_factorial(int n);

// The binomial coefficient n over r: exact whenever it fits an int, 0 outside
// 0 <= r <= n, and INT_MAX (saturated) when it is larger than an int holds.
int QAV_nCr(int n, int r);

// Enumerates the k-element subsets of {1, ..., n} in lexicographic order, appending
// each to list as its k members in order, and returns the list. The caller starts at
// level 1 with cur[1] = 0; cur is indexed 1 ... k (entry 0 unused) and is extended
// with zeros when it has fewer than k + 1 entries.
std::vector<std::vector<int>> QAV_comb(int k, int level, int n, std::vector<int>& cur,
                                       std::vector<std::vector<int>> list);

// One step of an annealing schedule: a temperature and the number of steps at it.
struct sched_entry {
    float value = 0.0f;
    int count = 0;
};

// Reads the annealing schedule in the file fname: pairs read as "%f %d" reads them (a
// float then an int, white space and line ends skipped before each), to the end of the
// file. A float beyond the float range reads as infinity, an int beyond the int range
// as INT_MAX or INT_MIN. A file that cannot be opened gives "error: unable to open %s\n"
// on standard output and no result. An entry that does not convert ends the reading
// with "error: bad schedule entry in %s at line %d\n" on standard output, naming the
// line where the entry begins; the entries before it are returned.
std::optional<std::vector<sched_entry>> read_sa_sched(std::string_view fname);
std::optional<std::vector<sched_entry>> QAV_read_sa_sched(std::string_view fname);

// The same over an open stream; name stands for it in messages.
std::vector<sched_entry> read_sa_sched(std::FILE* fp, std::string_view name);

}  // namespace voral
