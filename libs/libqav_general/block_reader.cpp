// Block alignment file readers. Agetbloc and getbloc read one format and differ only
// in how an identifier line is cut, in their messages and in their results, so one
// reader serves both.
#include <cstdio>
#include <string_view>

#include "voral/array.h"
#include "voral/detail/text_input.h"

namespace voral {

namespace {

enum class Dialect { agetbloc, getbloc };

constexpr int kMaxSequences = 999;   // the 1000th identifier line is refused
constexpr int kMaxPositions = 1998;  // alignment positions a sequence may hold

// Agetbloc: id is the text after the ">" up to and including the blank that ends it
// (or the rest of the line); the title is the text from that blank on, and both
// lengths count one byte more than the title holds, for its terminator.
void cut_identifier_agetbloc(seqdat& s, const std::string& line, std::size_t a) {
    std::size_t b = line.find(' ', a + 1);
    if (b == std::string::npos) b = line.size();
    s.ilen = static_cast<int>(b - a);
    s.id = line.substr(a + 1, b - a);
    s.title = line.substr(b);
    s.tlen = static_cast<int>(s.title.size()) + 1;
}

// getbloc: id keeps the ">" and the character that ends the identifier (a blank, else
// a line feed); on a last line with neither, the identifier runs to the end of it.
void cut_identifier_getbloc(seqdat& s, const std::string& line, std::size_t a) {
    std::size_t b = line.find(' ', a + 1);
    if (b == std::string::npos) b = line.find('\n', a + 1);
    if (b == std::string::npos) b = line.size();
    s.id = line.substr(a, b - a + 1);
    s.ilen = static_cast<int>(s.id.size());
    s.title = line.substr(b);
    s.tlen = static_cast<int>(s.title.size());
}

std::string_view without_newline(const std::string& line) {
    std::string_view v(line);
    if (!v.empty() && v.back() == '\n') v.remove_suffix(1);
    return v;
}

// Reads the body after the opening line, whose first "*" is at column x. True when the
// terminating line was found and every sequence completed.
bool read_body(std::FILE* fp, std::vector<seqdat>& seqs, int n, std::size_t x, Dialect d) {
    int j = 0;
    for (;;) {
        const auto line = detail::read_line(fp);
        if (!line) {
            std::printf("No terminating * in blocfile\n");
            return false;
        }
        const std::string_view body = without_newline(*line);
        ++j;
        if (x < body.size() && body[x] == '*') {
            for (int k = 1; k <= n; ++k) seqs[k].slen = j;
            return true;
        }
        if (j > kMaxPositions) {
            if (d == Dialect::agetbloc)
                std::printf("Max Sequence length exceeded - use MAX_SEQ_LEN command to increase");
            return false;
        }
        // A line too short to reach a sequence's column gives that sequence a gap.
        for (int k = 1; k <= n; ++k) {
            const std::size_t col = x + static_cast<std::size_t>(k) - 1;
            seqs[k].seq.push_back(col < body.size() ? body[col] : ' ');
        }
    }
}

bool read_block(std::FILE* fp, std::vector<seqdat>& seqs, int& nseq, Dialect d) {
    int i = 0;
    for (;;) {
        const auto line = detail::read_line(fp);
        if (!line) {
            std::printf("Premature end of BLOCK FILE\n");
            return false;
        }
        const std::size_t a = line->find('>');
        if (a != std::string::npos) {
            if (++i > kMaxSequences) {
                std::printf("Max Number of block file sequences exceeded: %d\n", i);
                if (d == Dialect::agetbloc) std::printf("Use MAX_NSEQ command to increase value");
                return false;
            }
            if (seqs.size() < static_cast<std::size_t>(i) + 1) seqs.resize(static_cast<std::size_t>(i) + 1);
            seqdat& s = seqs[static_cast<std::size_t>(i)];
            if (d == Dialect::agetbloc)
                cut_identifier_agetbloc(s, *line, a);
            else
                cut_identifier_getbloc(s, *line, a);
            s.seq.assign(1, ' ');
            s.slen = 0;
            continue;
        }
        const std::size_t x = line->find('*');
        if (i == 0 || x == std::string::npos) continue;
        if (!read_body(fp, seqs, i, x, d)) return false;
        nseq = i;
        return true;
    }
}

}  // namespace

int Agetbloc(std::FILE* fp, std::vector<seqdat>& seqs, int& nseq) {
    return read_block(fp, seqs, nseq, Dialect::agetbloc) ? 0 : -1;
}

// The block ends as in Agetbloc: the terminating line completes the count, so slen is
// the number of positions plus one and seqtoi leaves the last position a letter.
int getbloc(std::FILE* fp, std::vector<seqdat>& seqs, int& nseq, int convert) {
    if (!read_block(fp, seqs, nseq, Dialect::getbloc)) return 0;
    if (convert)
        for (int k = 1; k <= nseq; ++k) seqtoi(seqs[static_cast<std::size_t>(k)].seq, seqs[static_cast<std::size_t>(k)].slen);
    return 1;
}

}  // namespace voral
