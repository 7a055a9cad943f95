// Reading a file as a list of lines.
#include "voral/sequences.h"
#include "voral/text_util.h"

namespace voral {

std::vector<std::string> readlist(std::FILE* fp) {
    std::vector<std::string> lines;
    while (auto line = reads(fp)) lines.push_back(std::move(*line));
    return lines;
}

}  // namespace voral
