// Counting the sequences named in the header of a block file.
#include "voral/sequences.h"

namespace voral {

int numseq(std::FILE* fp) {
    int count = 0;
    for (int c; (c = std::getc(fp)) != EOF && c != '*';)
        if (c == '>') ++count;
    std::rewind(fp);
    return count;
}

}  // namespace voral
