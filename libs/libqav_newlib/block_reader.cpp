// The newer names of the block reader and the blank-filled buffer.
#include "voral/array.h"
#include "voral/kxutil.h"

namespace voral {

int QAV_Agetbloc(std::FILE* fp, std::vector<seqdat>& seqs, int& nseq) {
    return Agetbloc(fp, seqs, nseq);
}

char* QAV_KXstrblank(char* b, int n) { return KXstrblank(b, n); }

}  // namespace voral
