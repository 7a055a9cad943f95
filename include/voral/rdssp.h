#pragma once
// Records shared by the structure-file readers: residue numbers, ranges, hydrogen
// bonds, torsion angles and points.

namespace voral {

// One residue number as a structure file writes it. A DSSP chain-break line is
// {0, '!', ' '}. Two residue numbers name the same residue when all three fields agree.
struct brookn {
    int n = 0;
    unsigned char cid = ' ';
    unsigned char in = ' ';

    friend bool operator==(const brookn&, const brookn&) = default;
};

// A range of positions or columns, first and last both included.
struct range {
    int s = 0;
    int e = 0;
};

struct brange {
    brookn s;
    brookn e;
};

// One hydrogen bond of a DSSP line: the partner's offset and the energy in kcal/mol.
struct hbond {
    int pos = 0;
    float energy = 0.0f;
};

struct ps {
    float phi = 0.0f;
    float psi = 0.0f;
};

struct threed {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The two bridge partners of a residue (DSSP sequential numbers, 0 for none).
struct br {
    int one = 0;
    int two = 0;
};

}  // namespace voral
