// Feeds bytes to every reader of domain descriptions: the domain description parser
// and the domain counter as a file, the older readers (the selector that skips the
// file check, the two-file dialect) on the same file, the loader over the text in
// memory, and the domain string reader.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "fuzz_scratch.h"
#include "voral/count_domain.h"
#include "voral/getdomain.h"
#include "voral/getdomain_variants.h"
#include "voral/qavg_getdomain.h"
#include "voral/vzs_fenro_utils.h"

namespace {

// The string reader ends the process on a first domain line without "}", as it
// should; such inputs are recognised with the reader's own steps and not passed on.
bool string_reader_would_end_process(std::string& text, std::FILE* sink) {
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    if (!in) return true;
    voral::domain_loc dom;
    int transformed = 0, line = 0;
    int r = voral::domain_steps::define_domain(dom, transformed, in, sink, line, voral::string_reader_dialect());
    std::fclose(in);
    return r == voral::domain_steps::unclosed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzScratch scratch;
    // The two-file dialect reports missing files on standard output.
    static std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
    (void)quiet;
    std::string text = scratch.expand(data, size);
    if (text.empty()) text = "\n";  // a memory stream needs at least one byte
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    if (!in) return 0;
    for (int selector : {0, 1}) {
        std::vector<voral::domain_loc> domains;
        int count = 0, transformed = 0;
        voral::QAV_getdomain(in, domains, count, 64, transformed, scratch.base, selector, scratch.sink);
        std::rewind(in);
    }
    {
        std::vector<voral::domain_loc> domains;
        int count = 0, transformed = 0;
        voral::QAV_getdomain2(in, domains, count, 64, transformed, scratch.base, 2, scratch.sink);
        std::rewind(in);
        voral::QAV_newgetdomain(in, domains, count, 64, transformed, scratch.sink);
        std::rewind(in);
    }
    voral::QAV_count_domain(in);
    std::fclose(in);
    // The loader over the text whole, and over it handed out in small pieces: the same
    // outcome, however the pieces fall; with a line limit it may only stop sooner.
    const voral::fenro_load whole = voral::parse_domain_text(text, scratch.base, scratch.sink);
    for (std::size_t limit : {std::size_t{0}, std::size_t{40}}) {
        std::size_t at = 0, piece = 1;
        const voral::fenro_reader pieces = [&](char* buf, std::size_t n) {
            const std::size_t got = text.copy(buf, std::min({n, piece, text.size() - at}), at);
            at += got;
            piece = piece % 13 + 1;
            return got;
        };
        const voral::fenro_load r = voral::parse_domain_stream(pieces, scratch.base, scratch.sink, limit);
        if (limit != 0 && r.exceeded) continue;
        if (r.ok != whole.ok || r.where != whole.where || r.what != whole.what ||
            r.domains.size() != whole.domains.size())
            __builtin_trap();
    }
    if (!string_reader_would_end_process(text, scratch.sink)) {
        for (int max : {1, 3}) {
            std::vector<voral::domain_loc> domains;
            int count = 0, transformed = 0;
            voral::qavg_getdomain(text, domains, count, max, transformed, scratch.sink);
        }
    }
    return 0;
}
