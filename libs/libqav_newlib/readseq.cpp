// Reading one sequence of a sequence file: ">", identifier, title, residues, "*".
#include <cctype>

#include "voral/sequences.h"

namespace voral {

namespace {

// The lengths count what each string holds; seq keeps its blank at index 0.
seqdat finish(seqdat s) {
    s.ilen = static_cast<int>(s.id.size());
    s.tlen = static_cast<int>(s.title.size());
    s.slen = static_cast<int>(s.seq.size());
    return s;
}

bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Appends the rest of the current line (without its line feed); false at the end of
// the file.
bool append_line(std::FILE* fp, std::string& to) {
    for (int c; (c = std::getc(fp)) != EOF;) {
        if (c == '\n') return true;
        to.push_back(static_cast<char>(c));
    }
    return false;
}

}  // namespace

seqdat QAV_readseq(int letters_only, std::FILE* fp) {
    seqdat s;
    s.seq = " ";
    int c;
    while ((c = std::getc(fp)) != EOF && c != '>') {
    }
    if (c == EOF) return finish(s);

    while ((c = std::getc(fp)) != EOF && c != ' ' && c != '\n') s.id.push_back(static_cast<char>(c));
    if (c == EOF) return finish(s);
    if (c == ' ' && !append_line(fp, s.title)) return finish(s);
    if (!append_line(fp, s.title)) return finish(s);

    std::string residues;
    while ((c = std::getc(fp)) != EOF && c != '*') {
        if (letters_only ? is_letter(c) : c != '\n') residues.push_back(static_cast<char>(c));
    }
    if (c == '*') s.seq += residues;
    return finish(s);
}

}  // namespace voral
