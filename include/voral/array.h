#pragma once
// Sequences held as blocks, and the block alignment file readers and tidying.
//
// Arrays of seqdat are indexed from 1 (element 0 is never touched). A block sequence
// read from a file of m alignment positions holds a blank at index 0 and the m
// positions at 1..m; its slen is m + 1. A gap is a blank.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "voral/align_data.h"

namespace voral {

struct seqdat {
    int ilen = 0;
    std::string id;
    int tlen = 0;
    std::string title;
    int slen = 0;
    std::string seq;
};

struct sident {
    std::string id;
    std::string title;
    int uid = 0;
};

struct alseq {
    std::string line;
};

struct mseq {
    int nseq = 0;
    int blen = 0;
    std::vector<sident> itd;
    std::vector<alseq> bloc;
};

// A residue score matrix: indx orders the residue letters of its rows and columns.
struct pmatrix {
    std::string title;
    std::string indx;
    int inlen = 0;
    std::vector<std::vector<int>> array;
};

// The current score matrix that sfind and seqtoi look letters up in; the program that
// uses them fills it. (The index-range matrix allocator is voral::nr::matrix.)
extern pmatrix matrix;

// Reads a block alignment file into seqs[1..nseq] (seqs grows as needed). 0 on
// success; -1 after a message on standard output. Each id holds the identifier with
// its ending blank, each title the text from that blank with its line feed.
int Agetbloc(std::FILE* fp, std::vector<seqdat>& seqs, int& nseq);
int QAV_Agetbloc(std::FILE* fp, std::vector<seqdat>& seqs, int& nseq);

// The older reader: 1 on success, 0 on failure. Each id holds the ">" too. A non-zero
// convert turns every sequence into matrix indices with seqtoi(seq, slen).
int getbloc(std::FILE* fp, std::vector<seqdat>& seqs, int& nseq, int convert);

// The position of c in matrix.indx, or matrix.inlen - 2 when absent, cut to 8 bits.
// An empty (unset) current matrix gives 0 for every letter.
std::uint8_t sfind(char c);

// Replaces the first n - 1 characters of s by their matrix indices.
void seqtoi(std::string& s, int n);

// The same operation as KXstrblank.
char* QAV_KXstrblank(char* b, int n);

// Tidies a block in place: identifiers lose their blanks; sequences whose identifier
// starts with "space" are spacers, left out of the tidying and only cut to the block's
// new length; core runs of at least window columns stay, the residues between them are
// re-packed against the cores and empty columns go. slen is left as it was. Returns 0.
int QAV_clean_block(std::vector<seqdat>& seqs, int nseq, int window);

// QAV_clean_block that also marks the non-core positions of data[0].values with -1
// and removes the emptied columns from every record's values.
int QAV_fenro_clean_block(std::vector<seqdat>& seqs, int nseq, int window,
                          std::vector<align_data>& data);

}  // namespace voral
