// The batch engine's parts that work on data alone: shards, the ordered worker run,
// the DSSP cache, and screening domains against a numbering.

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "../screens/screen_domains.h"
#include "chopping_units.h"
#include "dssp_cache.h"
#include "ordered_run.h"
#include "record_reader.h"
#include "reasons.h"
#include "screen_one.h"
#include "shard.h"
#include "test_support.h"
#include "voral/detail/usable_cores.h"

namespace voral::batch {
namespace {

TEST(Shard, SlicesAreEqualAndAddUpToTheWhole) {
    for (std::size_t total : {0u, 1u, 5u, 6u, 7u, 100u, 10001u}) {
        for (unsigned n : {1u, 2u, 3u, 7u, 16u}) {
            // Carries the end of one slice to the next, so a gap or an overlap between neighbours
            // shows at once.
            std::size_t next = 0;
            for (unsigned k = 1; k <= n; ++k) {
                const slice s = shard_slice(total, k, n);
                EXPECT_EQ(s.begin, next) << total << " " << k << "/" << n;
                // Sizes differ by at most one: 7 items in 3 shards give slices of 2 or 3, and 5
                // items in 16 shards give slices of 0 or 1.
                EXPECT_LE(s.size(), total / n + 1);
                EXPECT_GE(s.size(), total / n);
                next = s.end;
            }
            EXPECT_EQ(next, total) << total << " in " << n;
        }
    }
    // Shards are numbered from 1, so both 0 and n + 1 are refused.
    EXPECT_THROW(shard_slice(10, 0, 3), std::invalid_argument);
    EXPECT_THROW(shard_slice(10, 4, 3), std::invalid_argument);
    // Long lists: no product overflows.
    const slice last = shard_slice(SIZE_MAX, 4000000000u, 4000000000u);
    // An end computed as total * k / n would wrap before the division. The last slice must still
    // reach the exact total.
    EXPECT_EQ(last.end, SIZE_MAX);
}

TEST(Shard, ParsesKOfN) {
    struct Case {
        const char* text;
        bool ok;
        unsigned k = 0, n = 0;
    };
    // Both numbers must be plain digits with 1 <= k <= n. Signs, blanks, a missing half and
    // trailing text are refused, and so is 99999999999, which does not fit a 32-bit unsigned.
    for (const Case c : {Case{"1/1", true, 1, 1}, Case{"3/10", true, 3, 10}, Case{"10/10", true, 10, 10},
                         Case{"0/3", false}, Case{"4/3", false}, Case{"1/0", false}, Case{"1", false},
                         Case{"/3", false}, Case{"1/", false}, Case{"-1/3", false}, Case{"+1/3", false},
                         Case{"1 /3", false}, Case{"1/3x", false}, Case{"1/99999999999", false}}) {
        const auto got = parse_shard(c.text);
        // Stops the test when acceptance differs. Refused cases leave k and n at 0, and those are
        // not compared.
        ASSERT_EQ(got.has_value(), c.ok) << c.text;
        if (got) {
            EXPECT_EQ((std::pair{got->shard, got->shards}), (std::pair{c.k, c.n})) << c.text;
        }
    }
}

screen_row numbered(std::string name) {
    // Just the input is set: the run tests read the order of delivery off the names.
    screen_row row;
    row.input = std::move(name);
    return row;
}

// Claims units 0..count-1, the text of each its number, each of input_bytes bytes.
claim_fn numbers(std::size_t count, std::size_t input_bytes = 0) {
    // The counter lives inside the mutable lambda, so each copy of the returned function goes on
    // counting by itself. Once i reaches count it stays there, and further calls keep returning
    // false.
    return [count, input_bytes, i = std::size_t{0}](claimed_unit& next) mutable {
        if (i == count) return false;
        next.unit.text = std::to_string(i);
        // Text and place carry the same number. rows_by turns the text back into the index it
        // hands to work.
        next.at.place = i++;
        // What the unit declares as its input size, which the byte bound tests set to a megabyte
        // while the text itself stays a few characters.
        next.input_bytes = input_bytes;
        return true;
    };
}

// A run whose unit i yields the rows work(i, worker) gives, to sink.
engine::run<screen_row> rows_by(std::function<std::vector<screen_row>(std::size_t, unsigned)> work,
                                std::function<void(screen_row&&)> sink) {
    engine::run<screen_row> run;
    // work is captured by value because the run is returned and used after this function's
    // parameters are gone.
    run.work = [work](input_unit&& unit, const engine::unit_context& at, std::vector<screen_row>& out) {
        for (screen_row& r : work(std::stoul(unit.text), at.worker)) out.push_back(std::move(r));
    };
    run.sink = std::move(sink);
    // Gives the run the size of each row, without which large rows could not be weighed against
    // the byte bound.
    run.bytes = [](const screen_row& r) { return held_bytes(r); };
    return run;
}

void run_rows(const claim_fn& claim, unsigned jobs, const engine::run<screen_row>& run,
              const std::function<void()>& unit_done = {}, std::size_t byte_bound = default_byte_bound) {
    // typed_rows turns the run of screen_row into the form run_ordered takes. The tests call
    // run_ordered through here, so they share one byte bound unless they pass their own.
    run_ordered(claim, jobs, engine::detail::typed_rows<screen_row>(run), unit_done, byte_bound);
}

// Unit i's rows: none for i % 10 == 3 (a comment line), three for i % 10 == 5 (a chain's
// domains), else one.
std::vector<screen_row> some_rows(std::size_t i) {
    if (i % 10 == 3) return {};
    if (i % 10 != 5) return {numbered(std::to_string(i))};
    // Unit 15 gives 15.0, 15.1 and 15.2, which shows whether a unit's own rows stay in order.
    std::vector<screen_row> rows;
    for (int k = 0; k < 3; ++k) rows.push_back(numbered(std::to_string(i) + "." + std::to_string(k)));
    return rows;
}

std::vector<std::string> expected_rows(std::size_t units) {
    // Made by a plain loop over some_rows, without the run under test. Ten consecutive units give
    // 8 + 0 + 3 = 11 rows, so 500 units give 550.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < units; ++i)
        for (const screen_row& r : some_rows(i)) names.push_back(r.input);
    return names;
}

TEST(OrderedRun, DeliversEveryUnitsRowsInInputOrderWhateverTheWorkers) {
    for (unsigned jobs : {1u, 2u, 4u}) {
        std::vector<std::string> seen;
        std::size_t units_done = 0;
        // Index i holds the number of rows seen when the unit at place i was reported done, which
        // ties the unit_done calls to the delivery of rows.
        std::vector<std::size_t> rows_at_unit_end;  // rows seen when each unit was done
        run_rows(numbers(500), jobs,
                 rows_by(
                     [](std::size_t i, unsigned) {
                         // Uneven work: late units often finish before early ones.
                         if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
                         // Units that give no rows still take a turn and must be counted as done.
                         return some_rows(i);
                     },
                     [&](screen_row&& row) { seen.push_back(row.input); }),
                 [&] {
                     ++units_done;
                     rows_at_unit_end.push_back(seen.size());
                 });
        EXPECT_EQ(seen, expected_rows(500)) << jobs << " jobs";
        ASSERT_EQ(units_done, 500u);
        // Units 0 to 5 give 1 + 1 + 1 + 0 + 1 + 3 = 7 rows, so the sixth report must come with 7
        // rows seen, neither before unit 5's three rows nor after unit 6's.
        EXPECT_EQ(rows_at_unit_end[5], expected_rows(6).size()) << "a unit is done once its rows are delivered";
    }
}

TEST(OrderedRun, FormatsRowsOnTheWorkersAndGivesTheTextBeforeTheRows) {
    // A failure in unit 2500's work, or in formatting the second of unit 2505's rows: the
    // texts and rows of the units before it, none of its own.
    for (const std::size_t fails_in_format : {0u, 1u})
        for (unsigned jobs : {1u, 2u, 4u}) {
            // Units count from 0, so the index of the failing unit is also the number of units
            // delivered before it.
            const std::size_t units_done = fails_in_format ? 2505 : 2500;
            std::string text;
            std::vector<std::string> rows;
            std::size_t text_rows = 0;  // rows whose text was given before them
            std::string second;
            // The value of text_rows at the second channel's latest call, that is, how many rows
            // both channels had been given by then.
            std::size_t second_rows = 0;
            engine::run<screen_row> run = rows_by(
                [&](std::size_t i, unsigned) {
                    if (i == 2500 && !fails_in_format) throw std::runtime_error("worker");
                    return some_rows(i);
                },
                [&](screen_row&& row) {
                    rows.push_back(row.input);
                    // The row has just been added to rows, so its text has been given when
                    // text_rows is at least rows.size().
                    EXPECT_GT(text_rows, rows.size() - 1) << "row " << row.input << " before its text";
                });
            // The first channel ends each row with a line feed and the second opens each with <,
            // so counting those marks in a text tells how many rows it covers.
            run.channels = {{[&](const screen_row& row, std::string& out) {
                                 // Unit 2505 has three rows and fails on the second, after 2505.0
                                 // has been formatted. That text must be dropped with the rest of
                                 // its unit.
                                 if (fails_in_format && row.input == "2505.1") throw std::runtime_error("format");
                                 out += row.input + "\n";
                             },
                             [&](std::string& t) {
                                 text += t;
                                 text_rows += static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
                             }},
                            {[](const screen_row& row, std::string& out) { out += "<" + row.input + ">"; },
                             [&](std::string& t) {
                                 // The second text of a run comes after the first.
                                 EXPECT_EQ(second_rows,
                                           text_rows - static_cast<std::size_t>(std::count(t.begin(), t.end(), '<')));
                                 second += t;
                                 // The next second text must then bring as many rows as the first
                                 // channel has gained since. If 11 rows were given to both and the
                                 // first channel now stands at 22, the second text must hold 11
                                 // marks.
                                 second_rows = text_rows;
                             }}};
            // The exception thrown on a worker reaches the caller of the run with its type kept.
            EXPECT_THROW(run_rows(numbers(3000), jobs, run), std::runtime_error);
            std::string expected, expected_second;
            for (const std::string& name : expected_rows(units_done)) {
                expected += name + "\n";
                expected_second += "<" + name + ">";
            }
            EXPECT_EQ(text, expected) << jobs << " jobs";
            EXPECT_EQ(second, expected_second) << jobs << " jobs";
            // The rows are those of whole units before the failure: no unit is delivered in part.
            EXPECT_EQ(rows, expected_rows(units_done));
        }
}

// The lines of a file, read with or without a thread ahead, and what stopped the reading.
std::pair<std::vector<std::string>, std::string> lines_of(const std::string& path, bool ahead) {
    std::vector<std::string> lines;
    try {
        // The stream is declared before the reader, so the reader, with its thread ahead, is
        // destroyed first and does not outlive what it reads.
        input_stream in(path, no_limits);
        record_reader reader(in, '\n', 1 << 20, ahead);
        // Each view is copied into a string at once, so the result does not depend on how long the
        // reader keeps its buffer.
        for (std::string_view line; reader.next(line);) lines.emplace_back(line);
    } catch (const read_error& e) {
        // Lines read before the failure are kept beside the message, so both ways of reading can
        // be compared up to the point where they stop.
        return {lines, e.what()};
    }
    return {lines, ""};
}

TEST(ReadAhead, GivesTheLinesAndTheFailureOfTheStreamItself) {
    test::TempDir dir;
    std::string text;
    // The multiplier scatters the numbers, so the lines differ and the compressed file is not one
    // short repetition. The largest product, 39999 * 7919, still fits an int.
    for (int i = 0; i < 40000; ++i) text += "line " + std::to_string(i * 7919 % 100003) + "\tof a table\n";
    const std::string member = test::gzip(text, 1);  // several blocks ahead, plain and inflated
    const std::string whole = dir.write("t.gz", member);
    // Half of the member keeps its header and part of its data but loses the end, so lines come
    // out before the error does.
    const std::string cut = dir.write("cut.gz", member.substr(0, member.size() / 2));
    for (const std::string& path : {whole, cut, dir.write("t.tsv", text), dir.write("empty", "")}) {
        const auto alone = lines_of(path, false);
        const auto ahead = lines_of(path, true);
        EXPECT_EQ(ahead.first, alone.first) << path;
        // The message must be the same too, which means that an error met on the thread ahead has
        // to reach the caller of next, after the lines that came before it.
        EXPECT_EQ(ahead.second, alone.second) << path;
    }
    // Comparing the two ways would also pass if both lost the same lines, so the count and the
    // failure are checked on their own.
    EXPECT_EQ(lines_of(whole, true).first.size(), 40000u);
    EXPECT_NE(lines_of(cut, true).second, "") << "a gzip file cut short is an error";
    // A reader dropped before the end stops its thread.
    input_stream in(whole, no_limits);
    // One line is taken and the rest left unread. The reader is destroyed at the end of the test,
    // which would hang if its thread were still waited for without being told to stop.
    record_reader reader(in, '\n', 1 << 20, true);
    std::string_view line;
    EXPECT_TRUE(reader.next(line));
}

// Rows of megabytes (a table of chains with 1 MB ids) are held to the byte bound, not to
// the window's rows: while the first unit is slow, the rows made ahead of it stop at
// what the bound holds.
TEST(OrderedRun, RowsOfLargeInputsWaitWithinTheByteBound) {
    const std::size_t mb = 1u << 20;
    for (unsigned jobs : {2u, 8u}) {
        std::mutex m;
        // Raised by work and lowered by the sink, which may run on different threads, hence the
        // mutex.
        std::size_t waiting = 0;  // rows made, not yet delivered
        std::size_t most = 0;
        std::size_t delivered = 0;
        run_rows(numbers(300, mb), jobs,
                 rows_by(
                     [&](std::size_t n, unsigned) {
                         // Rows are delivered in input order, so while unit 0 sleeps the finished
                         // rows of later units can only wait.
                         if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
                         screen_row row;
                         row.input.assign(mb, 'x');
                         // The second copy brings a row to 2 MB, twice the input size its unit
                         // declares.
                         row.code = row.input;
                         std::lock_guard lock(m);
                         // The row counts as waiting before work returns it, so rows still in a
                         // worker's hands are included in the peak.
                         most = std::max(most, ++waiting);
                         return std::vector<screen_row>{std::move(row)};
                     },
                     [&](screen_row&&) {
                         std::lock_guard lock(m);
                         --waiting;
                         ++delivered;
                     }),
                 {}, 16 * mb);
        EXPECT_EQ(delivered, 300u);
        // 2 MB a row: 16 MB hold eight, less what the slow unit is foreseen to take.
        EXPECT_LE(most, 8u) << jobs << " jobs";
    }
}

// A unit of a megabyte may make a row of a line (an ERROR row that shortens a long id):
// the units run, waiting for the calling thread to free them, are held to the byte
// bound too, not to the window's units (16 blocks a worker).
TEST(OrderedRun, InputsRunAndNotYetFreedWaitWithinTheByteBound) {
    const std::size_t mb = 1u << 20;
    // Counts the copies of it alive: a unit's input.
    struct counted {
        std::atomic<int>* live;
        std::atomic<int>* most;
        // Construction and copying both count up and destruction counts down, so live is the
        // number of objects in being. Assignment is deleted, as it would exchange the pointers
        // without touching the counts.
        explicit counted(std::atomic<int>* l, std::atomic<int>* m) : live(l), most(m) { up(); }
        counted(const counted& o) : live(o.live), most(o.most) { up(); }
        counted& operator=(const counted&) = delete;
        ~counted() { --*live; }
        void up() {
            const int n = ++*live;
            // A failed exchange loads the current peak into m, and the loop tests again. It ends
            // once the peak is raised to n or another thread has recorded at least n.
            for (int m = *most; n > m && !most->compare_exchange_weak(m, n);) {
            }
        }
    };
    for (unsigned jobs : {2u, 8u}) {
        std::atomic<int> live = 0, most = 0;
        std::size_t delivered = 0;
        // Calling a const std::function still advances the counter in the lambda it holds. The
        // claim below captures it by reference, so the numbering goes on from call to call.
        const claim_fn units = numbers(300, mb);
        run_rows(
            [&](claimed_unit& next) {
                // The pointer is null: what matters is the deleter, kept in the shared_ptr's
                // control block with its counted until the last owner is gone. It is attached only
                // when a unit was claimed.
                if (!units(next)) return false;
                // Held by the unit's payload, alive as long as the unit is.
                next.unit.block = std::shared_ptr<table_block>(nullptr, [c = counted(&live, &most)](table_block*) {});
                return true;
            },
            jobs,
            rows_by(
                [](std::size_t n, unsigned) {
                    // Later units run while this one sleeps, and their inputs pile up behind it
                    // even though their rows are small.
                    if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    return std::vector<screen_row>{numbered(std::to_string(n))};
                },
                [&](screen_row&&) { ++delivered; }),
            {}, 16 * mb);
        EXPECT_EQ(delivered, 300u);
        // Once the run has returned, no unit's payload may be held anywhere.
        EXPECT_EQ(live, 0);
        // 16 MB hold 16 units run, fewer with one claimed (foreseen at 8 MB).
        EXPECT_LE(most, 17) << jobs << " jobs";
    }
}

TEST(OrderedRun, StartsNoMoreWorkersThanUnitsAndNoneForOne) {
    for (std::size_t count : {0u, 1u, 3u, 8u}) {
        std::mutex m;
        // Thread ids tell which threads ran the work, and worker numbers are checked apart, as
        // they must stay below the 64 jobs asked for.
        std::set<std::thread::id> threads;
        std::set<unsigned> workers;
        std::size_t delivered = 0;
        run_rows(numbers(count), 64,
                 rows_by(
                     [&](std::size_t i, unsigned w) {
                         // The sleep comes before the lock, so that units on different workers
                         // overlap. Eight units sleep longer, to give the other workers time to
                         // start and take their share.
                         std::this_thread::sleep_for(std::chrono::milliseconds(count == 8 ? 50 : 2));
                         std::lock_guard lock(m);
                         workers.insert(w);
                         threads.insert(std::this_thread::get_id());
                         return std::vector<screen_row>{numbered(std::to_string(i))};
                     },
                     [&](screen_row&&) { ++delivered; }));
        EXPECT_EQ(delivered, count);
        // With no units the set must stay empty, since work is never called.
        EXPECT_LE(workers.size(), count);
        for (unsigned w : workers) EXPECT_LT(w, 64u);
        if (count == 1) {
            EXPECT_EQ(threads, std::set{std::this_thread::get_id()}) << "one unit runs on the calling thread";
        }
        // Slow units, all claimed before the first is done, still spread, as far as the
        // CPUs go.
        if (count == 8) {
            // Five of the eight units' possible workers are enough, or as many as there are usable
            // CPUs when that is fewer, so the check does not depend on exact scheduling.
            EXPECT_GE(workers.size(), std::min<std::size_t>(5, usable_cores()));
        }
    }
}

// Under `taskset -c 0`: a default -j is one worker, and -j64 starts no second one, for
// slow units too. The mask is the calling thread's, which the workers inherit.
TEST(OrderedRun, CountsTheCpusItMayRunOn) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    // CPU 0 need not be in the mask this process was given, so the lowest CPU that is in it is
    // used.
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    // The first argument 0 means the calling thread. The mask is set before the run so that
    // workers started by it would inherit it.
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(usable_cores(), 1u);
    EXPECT_EQ(worker_count(0, 0), 1u);
    std::mutex m;
    std::set<std::thread::id> threads;
    run_rows(numbers(8), 64,
             rows_by(
                 [&](std::size_t i, unsigned) {
                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
                     std::lock_guard lock(m);
                     threads.insert(std::this_thread::get_id());
                     return std::vector<screen_row>{numbered(std::to_string(i))};
                 },
                 [](screen_row&&) {}));
    // The old mask is put back before the results are checked, as it would otherwise stay with
    // this thread and limit the tests that run after it.
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(threads.size(), 1u);
    // Together with the 1 expected under the narrow mask, this rules out a count taken once and
    // remembered.
    EXPECT_EQ(usable_cores(), static_cast<unsigned>(CPU_COUNT(&all)));
}

TEST(OrderedRun, AFailureStopsTheRunAndComesOut) {
    const auto one_row = [](std::size_t i, unsigned) { return std::vector<screen_row>{numbered(std::to_string(i))}; };
    for (unsigned jobs : {1u, 3u}) {
        std::size_t delivered = 0;
        EXPECT_THROW(run_rows(numbers(10000), jobs,
                              rows_by(
                                  [](std::size_t i, unsigned) {
                                      // Units 0 to 49 give 5 * 11 = 55 rows, which must arrive
                                      // although units after 50 may have finished by the time the
                                      // failure is noticed.
                                      if (i == 50) throw std::runtime_error("worker");
                                      return some_rows(i);
                                  },
                                  [&](screen_row&&) { ++delivered; })),
                     std::runtime_error);
        EXPECT_EQ(delivered, expected_rows(50).size()) << "the rows of the units before the failure";
        EXPECT_THROW(run_rows(numbers(10000), jobs,
                              rows_by(one_row,
                                      [](screen_row&& row) {
                                          // An exception from the receiving end must stop the run
                                          // and come out just as one from the work does.
                                          if (row.input == "20") throw std::runtime_error("sink");
                                      })),
                     std::runtime_error);
        // A source that fails while read (a list cut short) gives the rows before it first.
        for (std::size_t fails_at : {0u, 1u, 300u}) {
            // Reset for each source, since the count of the pass before would spoil the
            // comparison.
            delivered = 0;
            const claim_fn units = numbers(10000);
            std::size_t claimed = 0;
            EXPECT_THROW(run_rows(
                             [&](claimed_unit& next) {
                                 // The test comes before the increment, so fails_at units are
                                 // claimed first: 0 fails on the very first claim, 1 with a single
                                 // unit in hand, 300 well into the run.
                                 if (claimed++ == fails_at) throw std::runtime_error("source");
                                 return units(next);
                             },
                             jobs, rows_by(one_row, [&](screen_row&&) { ++delivered; })),
                         std::runtime_error);
            // one_row gives one row a unit, so the number of rows is the number of units claimed
            // before the failure.
            EXPECT_EQ(delivered, fails_at) << jobs;
        }
    }
}

dssp_numbering numbering_of(const std::string& code, std::size_t residues) {
    dssp_numbering d;
    d.path = code + ".dssp";
    // Residue i + 1 stands at position i, with chain A and a blank insertion code: residue 43 is
    // at position 42. Tests that speak of positions rest on this shift.
    for (std::size_t i = 0; i < residues; ++i) d.numbering.push_back({static_cast<int>(i + 1), 'A', ' '});
    return d;
}

TEST(DsspCache, LoadsEachProteinOnceAndDropsTheLeastRecentlyUsed) {
    // Room for two proteins. The byte bound is far above what ten residues each need, so the count
    // is what drops an entry.
    dssp_cache cache(2, 1 << 20);
    std::vector<std::string> loaded;
    auto load = [&](const std::string& code) {
        // Called on a miss, so the list shows which gets had to read.
        loaded.push_back(code);
        return numbering_of(code, 10);
    };
    for (const char* code : {"1abc", "1abc", "2abc", "1abc", "3abc", "1abc", "2abc"})
        EXPECT_EQ(cache.get(code, load).path, std::string(code) + ".dssp");
    // 3abc pushed out 2abc (1abc was used more recently), so 2abc is read again.
    EXPECT_EQ(loaded, (std::vector<std::string>{"1abc", "2abc", "3abc", "2abc"}));
    // Loading 2abc the second time pushed out 3abc in its turn, and the cache is still at its
    // limit of two.
    EXPECT_EQ(cache.size(), 2u);
}

TEST(DsspCache, HoldsToItsByteBound) {
    const std::size_t bound = 64 * 1024;
    // The limit of 100 proteins is never reached by twenty, so here the byte bound alone makes the
    // cache drop entries.
    dssp_cache cache(100, bound);
    std::size_t loads = 0;
    auto load = [&](const std::string& code) {
        ++loads;
        return numbering_of(code, code == "huge" ? 100000 : 1000);  // 12 KB each, or 1.2 MB
    };
    for (int round = 0; round < 2; ++round)
        for (int p = 0; p < 20; ++p) {
            cache.get("p" + std::to_string(p), load);
            // Checked after each get, so the bound has to hold during the filling and not just at
            // the end.
            EXPECT_LE(cache.bytes(), bound);
        }
    // About five fit at a time. Taken round in the same order, each protein has been dropped
    // before its turn comes again, so both rounds load all twenty.
    EXPECT_EQ(loads, 40u);  // twenty proteins of 12 KB do not fit in 64 KB
    // Too large to keep, but still given.
    EXPECT_EQ(cache.get("huge", load).numbering.size(), 100000u);
    // The numbering is larger than the whole bound, so it is not kept and the second get loads it
    // again: 40 + 2 = 42 loads.
    EXPECT_EQ(cache.get("huge", load).numbering.size(), 100000u);
    EXPECT_EQ(loads, 42u);
    EXPECT_LE(cache.bytes(), bound);
}

// The engine's screening of loaded domains, against a numbering of chain A 1-99 that
// the lookup gives for code 1abc (positions 0-98).
struct Screen : ::testing::Test {
    dssp_numbering chain_a = numbering_of("1abc", 99);
    // No path and no residues, just the message. The screening passes this text on as the reason
    // of an ERROR row.
    dssp_numbering missing{"", {}, "no DSSP file for 1abc found through dirs"};
    std::vector<std::string> asked;
    // Returns references to the fixture's own members, which live through the test. Each test gets
    // a new fixture, so asked starts empty.
    numbering_lookup lookup = [this](const std::string& code) -> const dssp_numbering& {
        asked.push_back(code);
        return code == "1abc" ? chain_a : missing;
    };
    screen_options both;

    screen_row screen(std::vector<domain_loc> domains, const screen_options& o) {
        // The input name is fixed, so a row's code must come from the domains and not from the
        // file name.
        return screen_domains("in.domains", std::move(domains), lookup, o);
    }
    screen_row screen(std::vector<domain_loc> domains) { return screen(std::move(domains), both); }
};

using test::make_domain;

TEST_F(Screen, VerdictsAndTheirReasons) {
    struct Case {
        const char* what;
        std::vector<domain_loc> domains;
        verdict kesto;
        verdict mirel;
        const char* reason;
    };
    // The insertion as large as its host is 49 residues against 30 + 20 = 50, a ratio of 1.02, so
    // it passes. The abutting pieces cover 1-76 without a break, yet mirel counts them as four
    // segments. The overlapping case has three segments, too few for mirel.
    const Case cases[] = {
        {"one compact domain", {make_domain({{1, 76}}, "1abc")}, verdict::pass, verdict::pass, ""},
        {"the flap of a protease cut out of its core",
         {make_domain({{1, 42}, {59, 99}}, "1abc-A1"), make_domain({{43, 58}}, "1abc-A2")},
         verdict::fail,
         verdict::pass,
         "1abc-A2 (16 residues) in the gap of 1abc-A1 (83), ratio 5.19 > 1.6"},
        {"an insertion as large as its host",
         {make_domain({{1, 30}, {80, 99}}, "1abc-A1"), make_domain({{31, 79}}, "1abc-A2")},
         verdict::pass,
         verdict::pass,
         ""},
        {"a lone domain of four abutting pieces",
         {make_domain({{1, 17}, {18, 34}, {35, 59}, {60, 76}}, "1abc")},
         verdict::pass,
         verdict::fail,
         "1abc is the only domain, in 4 segments"},
        {"both fail: a lone domain whose gap starts itself",
         {make_domain({{1, 10}, {20, 30}, {60, 70}, {90, 99}}, "1abc")},
         verdict::pass,
         verdict::fail,
         "1abc is the only domain, in 4 segments"},
        {"overlapping segments are dropped by kesto, and said so",
         {make_domain({{1, 10}, {11, 20}, {11, 30}}, "1abc")},
         verdict::pass,
         verdict::pass,
         "1 overlapping segment(s) in no run, dropped by kesto"},
    };
    for (const Case& c : cases) {
        const screen_row row = screen(c.domains);
        EXPECT_EQ(row.input, "in.domains");
        // The first four characters of the first domain's id, whether or not a chain and number
        // follow.
        EXPECT_EQ(row.code, "1abc") << c.what;
        EXPECT_EQ(row.kesto, c.kesto) << c.what;
        EXPECT_EQ(row.mirel, c.mirel) << c.what;
        EXPECT_EQ(row.reason, c.reason) << c.what;
    }
}

TEST_F(Screen, TheNumbersOfAFailHaveTheirOwnFields) {
    screen_row row = screen({make_domain({{1, 42}, {59, 99}}, "1abc-A1"), make_domain({{43, 58}}, "1abc-A2")});
    EXPECT_EQ(row.insertion, "1abc-A2");
    EXPECT_EQ(row.insertion_size, 16);
    EXPECT_EQ(row.host, "1abc-A1");
    EXPECT_EQ(row.host_size, 83);
    EXPECT_EQ(row.ratio, 83.0f / 16.0f);
    // The segment count belongs to a mirel FAIL, and with two domains mirel passes.
    EXPECT_EQ(row.segments, std::nullopt);

    // An exact 8:5 fails: kesto's quotient is single precision, 1.60000002 > 1.6. The
    // reason shows the digits that make it so, and says what was divided.
    row = screen({make_domain({{1, 4}, {10, 13}}, "1abc-1"), make_domain({{5, 9}}, "1abc-2")});
    // The host has 4 + 4 = 8 residues and the insertion 5.
    EXPECT_EQ(row.kesto, verdict::fail);
    EXPECT_EQ(row.reason,
              "1abc-2 (5 residues) in the gap of 1abc-1 (8), ratio 1.60000002 > 1.6 (8/5 in single precision)");
    EXPECT_EQ(row.ratio, 8.0f / 5.0f);
    // The float nearest to 1.6 lies slightly above the double 1.6, so the comparison in double
    // precision is true. Dividing in double precision would turn this FAIL into a PASS.
    EXPECT_GT(static_cast<double>(*row.ratio), 1.6);

    row = screen({make_domain({{1, 17}, {18, 34}, {35, 59}, {60, 76}}, "1abc")});
    EXPECT_EQ(row.segments, 4);
    // A mirel FAIL fills its own field and leaves those of kesto's insertion empty.
    EXPECT_EQ(row.insertion, "");
    EXPECT_EQ(row.ratio, std::nullopt);

    // A PASS and an ERROR carry no numbers.
    for (const screen_row& r : {screen({make_domain({{1, 76}}, "1abc")}), screen({make_domain({{1, 5}}, "9xyz")})})
        EXPECT_TRUE(r.host.empty() && !r.host_size && !r.insertion_size && !r.ratio && !r.segments) << r.reason;
}

// The ratio of kesto's insertion candidate, for the report's plot: a FAIL's own ratio,
// else the largest among the gaps it tested, none without a single-run domain in a gap.
TEST_F(Screen, TheCandidateRatioCoversPassRowsToo) {
    // In the second case the host has 30 residues and its gaps hold 20 and 19: the ratios are 1.5
    // and about 1.58, both within 1.6, and the larger is kept. In the last, the domain starting at
    // residue 11 has two runs itself, so it is no candidate.
    const struct {
        const char* what;
        std::vector<domain_loc> domains;
        std::optional<float> candidate;
    } cases[] = {
        {"a FAIL: its ratio",
         {make_domain({{1, 42}, {59, 99}}, "1abc-A1"), make_domain({{43, 58}}, "1abc-A2")},
         83.0f / 16.0f},
        {"a PASS: the larger of two gaps' ratios",
         {make_domain({{1, 10}, {31, 40}, {61, 70}}, "1abc-1"), make_domain({{11, 30}}, "1abc-2"),
          make_domain({{41, 59}}, "1abc-3")},
         30.0f / 19.0f},
        {"a PASS without a gap", {make_domain({{1, 76}}, "1abc")}, std::nullopt},
        {"a gap that a discontinuous domain starts",
         {make_domain({{1, 10}, {30, 40}}, "1abc-1"), make_domain({{11, 29}, {41, 50}}, "1abc-2")},
         std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(screen(c.domains).candidate_ratio, c.candidate) << c.what;
}

TEST_F(Screen, RunsOnlyTheScreensAskedFor) {
    screen_options kesto_only, mirel_only;
    kesto_only.checks.mirel = false;
    mirel_only.checks.kesto = false;
    // Makes new domains for each call, because screen takes them by value and moves them on.
    const auto flap = [] {
        return std::vector{make_domain({{1, 42}, {59, 99}}, "1abc-A1"), make_domain({{43, 58}}, "1abc-A2")};
    };
    screen_row row = screen(flap(), kesto_only);
    EXPECT_EQ((std::pair{row.kesto, row.mirel}), (std::pair{verdict::fail, verdict::not_run}));
    row = screen(flap(), mirel_only);
    EXPECT_EQ((std::pair{row.kesto, row.mirel}), (std::pair{verdict::not_run, verdict::pass}));
    // Two domains pass mirel, and what kesto would have found must not show in the reason when
    // kesto was not asked for.
    EXPECT_EQ(row.reason, "");
    row = screen({make_domain({{1, 5}}, "9xyz")}, kesto_only);
    // A failed lookup is an error for the screen that was asked for. The other stays not_run
    // instead of turning into an error.
    EXPECT_EQ((std::pair{row.kesto, row.mirel}), (std::pair{verdict::error, verdict::not_run}));
}

TEST_F(Screen, NoDomainPassesKestoAndGivesMirelNone) {
    const screen_row row = screen({});
    EXPECT_EQ(row.kesto, verdict::pass);
    // none differs from not_run: mirel was asked for but has no domain to judge.
    EXPECT_EQ(row.mirel, verdict::none);
    EXPECT_EQ(row.code, "");
    EXPECT_TRUE(asked.empty());  // no DSSP file is looked for
    EXPECT_FALSE(row.error());
}

TEST_F(Screen, TheFirstDomainNamesTheProtein) {
    // Strict: two proteins are refused before any DSSP file is looked for.
    screen_row row = screen({make_domain({{1, 5}}, "9xyz-1"), make_domain({{6, 9}}, "1abc-2")});
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(row.reason, "domains of more than one protein: 1abc-2 is of 1abc, the first domain of 9xyz");
    screen_options lenient;
    lenient.checks.lenient = true;
    row = screen({make_domain({{1, 5}}, "9xyz-1"), make_domain({{6, 9}}, "1abc-2")}, lenient);
    // One lookup for the whole file, under the first domain's code. The second domain's 1abc is
    // not asked for, though the lookup would have found it.
    EXPECT_EQ(asked, std::vector<std::string>{"9xyz"});
    EXPECT_EQ(row.kesto, verdict::error);
    EXPECT_EQ(row.mirel, verdict::error);
    // The text is the fixed message of the fixture's missing numbering, which names 1abc whatever
    // code was asked for.
    EXPECT_EQ(row.reason, "no DSSP file for 1abc found through dirs");
    EXPECT_TRUE(row.error());
}

TEST_F(Screen, UnmatchedBoundariesAreAnErrorUnlessLenient) {
    auto domains = [] {
        // Built by hand, since make_domain is given residue ranges and this segment is a whole
        // chain, with 0 and ? where a residue number and insertion code would be.
        domain_loc whole = make_domain({}, "1abc-2");
        whole.nobj = 1;
        whole.type = {SEG_CHAIN};
        whole.start = whole.end = {{0, 'B', '?'}};
        // The numbering ends at residue 99, so the end at 120 has no position. 1abc-3 is matched
        // in full and is not named in the reason.
        return std::vector{make_domain({{1, 10}, {20, 120}}, "1abc-1"), make_domain({{11, 19}}, "1abc-3"), whole};
    };
    // A segment is named whole even when just one of its ends is missing: 20 is in the numbering,
    // 120 is not. An underscore stands for a blank insertion code.
    const std::string named =
        "1abc-1 A 20 _ to A 120 _, 1abc-2 CHAIN B (a whole chain or structure has no boundaries to find)";
    screen_row row = screen(domains());
    EXPECT_EQ(row.kesto, verdict::error);
    EXPECT_EQ(row.mirel, verdict::error);
    EXPECT_EQ(row.reason, "not in the DSSP numbering of 1abc.dssp: " + named);

    screen_options lenient;
    lenient.checks.lenient = true;
    row = screen(domains(), lenient);
    // The host's second run is positions 19 to the unmapped 120: 10 + 102 against 9.
    EXPECT_EQ(row.kesto, verdict::fail);
    // Three domains, so the lone-domain test does not apply.
    EXPECT_EQ(row.mirel, verdict::pass);
    // The finding comes first and the unmatched segments after it, joined by a semicolon: 112 / 9
    // = 12.44.
    EXPECT_EQ(row.reason,
              "1abc-3 (9 residues) in the gap of 1abc-1 (112), ratio 12.44 > 1.6; "
              "not in the DSSP numbering, screened as the screens do: " +
                  named);
}

TEST(Reasons, ARatioShowsTheDigitsThatPutItAbove1_6) {
    // Two decimals are used when they already read above 1.6, as in 5.19 and 1.61. With two,
    // 1.6001 would read 1.60 and seem to contradict the FAIL, so digits are added until the text
    // itself is above the limit.
    const std::pair<float, const char*> cases[] = {{83.0f / 16.0f, "5.19"},
                                                   {1.61f, "1.61"},
                                                   {1.6001f, "1.6001"},
                                                   {8.0f / 5.0f, "1.60000002"},
                                                   {1000.0f, "1000.00"}};
    for (const auto& [ratio, text] : cases) EXPECT_EQ(ratio_text(ratio), text);
}

TEST(Reasons, SegmentsAreWrittenAsDomainFilesWriteThem) {
    // A blank chain or insertion code is written as an underscore, which keeps three fields an
    // end, and a negative residue number keeps its sign.
    EXPECT_EQ(segment_text(SEG_RANGE, {5, 'A', ' '}, {-3, ' ', 'B'}), "A 5 _ to _ -3 B");
    EXPECT_EQ(segment_text(SEG_CHAIN, {0, 'C', '?'}, {0, 'C', '?'}), "CHAIN C");
    EXPECT_EQ(segment_text(SEG_ALL, {0, '?', '?'}, {0, '?', '?'}), "ALL");
    std::vector<domain_loc> many;
    std::vector<segment_ref> unmatched;
    for (int i = 0; i < 8; ++i) {
        many.push_back(make_domain({{i, i}}, "d" + std::to_string(i)));
        // The pair is the domain's index in many and the segment's index within that domain, here
        // its single segment 0.
        unmatched.push_back({i, 0});
    }
    // Five segments are written out and the rest counted: 8 - 5 = 3 more.
    EXPECT_EQ(unmatched_text(unmatched, many),
              "d0 A 0 _ to A 0 _, d1 A 1 _ to A 1 _, d2 A 2 _ to A 2 _, d3 A 3 _ to A 3 _, "
              "d4 A 4 _ to A 4 _ and 3 more");
}

TEST(CathChain, AMalformedLineIsAnErrorRowNamingIt) {
    cath_chain bad;
    bad.name = "1cnsA";
    bad.line = 7;
    bad.error = "line 7: expected D followed by two digits";
    // Throws if called, so the test fails should a malformed line get as far as asking for a
    // numbering.
    const numbering_lookup never = [](const std::string&) -> const dssp_numbering& {
        throw std::logic_error("no lookup for a malformed line");
    };
    const screen_row row = screen_chain(bad, never, screen_options{});
    EXPECT_EQ(row.input, "1cnsA");
    // The code is still taken from the chain's name, so the ERROR row can be traced to its protein
    // although no domain was read.
    EXPECT_EQ(row.code, "1cns");
    EXPECT_EQ((std::pair{row.kesto, row.mirel}), (std::pair{verdict::error, verdict::error}));
    // The reader's message is passed on unchanged, with the line number it already holds.
    EXPECT_EQ(row.reason, bad.error);
}

}  // namespace
}  // namespace voral::batch
