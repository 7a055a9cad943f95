// Feeds bytes to the block alignment readers as a file, then tidies and tests the
// block read.
#include <vector>

#include "fuzz_input.h"
#include "voral/array.h"
#include "voral/scoring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text;
    // The stream reads from text's own buffer when size is not zero, so text must stay alive and
    // unchanged until fclose.
    std::FILE* in = fuzz_stream(text, data, size);
    if (!in) return 0;
    voral::matrix.indx = "ARNDCQEGHILKMFPSTWYVBZX*";
    voral::matrix.inlen = static_cast<int>(voral::matrix.indx.size());
    std::vector<voral::seqdat> older;
    int n = 0;
    voral::getbloc(in, older, n, 1);
    // The first reader has moved the position; the second must start from the same first byte.
    std::rewind(in);
    std::vector<voral::seqdat> block;
    if (voral::QAV_Agetbloc(in, block, n) == 0) {
        // The first byte also picks the window, 0 to 4: 'C' (67) gives 2. Empty input has no
        // data[0] to read.
        const int window = size ? data[0] % 5 : 2;
        int sum, conserved, examined, with_residue;
        // Class h has five flags, as many as "AILV " has characters, counting the blank; c has
        // none.
        const std::vector<voral::cons_class> classes = {{"h", {1, 0, 1, 1, 0}}, {"c", {}}};
        voral::QAV_cons_test("AILV ", classes, block, n, 1, window, 1, sum, conserved, examined, with_residue);
        voral::QAV_clean_block(block, n, window);
    }
    std::fclose(in);
    return 0;
}
