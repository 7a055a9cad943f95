// Message streams: a thread reuses one stream, which starts empty each time; a stream
// wanted while it is held gets one of its own; threads never see each other's words.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "voral/mem_stream.h"

namespace {

TEST(MemStream, ReusedEmptyNestedApartThreadsApart) {
    std::FILE* first = nullptr;
    {
        voral::mem_stream a;
        first = a.get();
        std::fprintf(a.get(), "error: %d\n", 1);
        {
            voral::mem_stream nested;
            EXPECT_NE(nested.get(), a.get());
            std::fputs("inner", nested.get());
            EXPECT_EQ(nested.str(), "inner");
        }
        std::fputs("more", a.get());
        EXPECT_EQ(a.str(), "error: 1\nmore");
        a.clear();
        EXPECT_EQ(a.str(), "");
    }
    voral::mem_stream again;
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again.str(), "");
    std::fputs("mine", again.get());

    std::vector<std::string> said(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < said.size(); ++t)
        threads.emplace_back([&said, t] {
            for (int round = 0; round < 200; ++round) {
                voral::mem_stream s;
                std::fprintf(s.get(), "thread %zu round %d", t, round);
                said[t] = s.str();
                if (said[t] != "thread " + std::to_string(t) + " round " + std::to_string(round)) return;
            }
        });
    for (auto& th : threads) th.join();
    for (std::size_t t = 0; t < said.size(); ++t) EXPECT_EQ(said[t], "thread " + std::to_string(t) + " round 199");
    EXPECT_EQ(again.str(), "mine");
}

}  // namespace
