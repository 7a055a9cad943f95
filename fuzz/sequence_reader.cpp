// Feeds bytes to the sequence file readers, and relates the first two sequences read.
#include <vector>

#include "fuzz_input.h"
#include "voral/sequences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text;
    std::FILE* in = fuzz_stream(text, data, size);
    if (!in) return 0;
    voral::numseq(in);
    // There is no rewind before this call, so readlist starts wherever numseq leaves the stream.
    voral::readlist(in);
    std::rewind(in);
    std::vector<voral::seqdat> seqs;
    // flag alternates 0, 1, 0 from call to call, and at most 64 sequences are kept.
    for (int flag = 0; seqs.size() < 64; flag ^= 1) {
        voral::seqdat s = voral::QAV_readseq(flag, in);
        // A sequence of two or more characters that runs into the end of the file is still kept.
        if (std::feof(in) && s.seq.size() <= 1) break;
        seqs.push_back(std::move(s));
    }
    if (seqs.size() >= 2) {
        voral::QAV_compseq(seqs[0].seq, seqs[1].seq);
        std::vector<int> map;
        int count = 0;
        voral::QAV_comp_correct_seq(seqs[0].seq, seqs[1].seq, map, 3, count, stdout);
    }
    std::fclose(in);
    return 0;
}
