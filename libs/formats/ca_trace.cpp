#include "voral/ca_trace.h"

#include <climits>
#include <cstdio>

#include "voral/input.h"
#include "voral/mem_stream.h"

namespace voral {

ca_trace read_ca_trace(const std::string& path, std::optional<char> chain, const read_limits& limits) {
    // The segment reader reads a FILE*; the text in memory makes gzip files readable too.
    read_limits bounded = limits;
    if (bounded.max_line == 0 || bounded.max_line > ca_trace_max_line) bounded.max_line = ca_trace_max_line;
    std::string text = read_input(path, bounded);
    // fmemopen wants at least one byte; an empty file then holds one blank line.
    if (text.empty()) text = "\n";
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    if (!in) throw read_error(path + ": cannot read it from memory");
    ca_trace r;
    mem_stream said;
    brookn first;
    if (chain) first.cid = static_cast<unsigned char>(*chain);
    int count = 0;
    const int status = QAV_igetca(in, r.coords, r.aa, r.numb, count, first, first, chain ? SEG_CHAIN : SEG_ALL, INT_MAX,
                                  0, ca_trace_precision, said.get());
    std::fclose(in);
    if (status != 0) {
        std::string why = one_line(said.str());
        if (why.starts_with("error: ")) why.erase(0, 7);
        throw read_error(path + (chain ? std::string(": chain '") + *chain + "'" : "") + ": " + why);
    }
    return r;
}

}  // namespace voral
