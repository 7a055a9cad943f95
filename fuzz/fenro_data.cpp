// Feeds bytes to the FENRO data row reader, flags every row read, and tidies the block
// of the same file with its value arrays.
#include <vector>

#include "fuzz_input.h"
#include "voral/align_data.h"
#include "voral/array.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text;
    std::FILE* in = fuzz_stream(text, data, size);
    if (!in) return 0;
    std::vector<voral::align_data> rows;
    int nrows = 0, nseq = 0, nlines = 0;
    const int status = voral::QAV_getfenrodat(rows, in, nrows, nseq, nlines);
    if (status == 0) {
        for (const auto& r : rows) voral::QAV_getfenrorel(rows, nlines, r.kind, 10.0, 3);
        std::rewind(in);
        std::vector<voral::seqdat> block;
        int n = 0;
        if (voral::Agetbloc(in, block, n) == 0) voral::QAV_fenro_clean_block(block, n, 2, rows);
    }
    std::fclose(in);
    return 0;
}
