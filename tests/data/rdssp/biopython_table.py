"""Writes Biopython's reading of a DSSP file as a table, one line per residue.

Columns: DSSP number, chain, residue number, insertion code, amino acid, secondary
structure, accessibility, phi, psi, then offset and energy of N-H-->O 1, O-->H-N 1,
N-H-->O 2, O-->H-N 2. A blank chain or insertion code is written '_'.
"""
import sys

from Bio.PDB.DSSP import make_dssp_dict

dssp, keys = make_dssp_dict(sys.argv[1])
for chain, (_, resseq, icode) in keys:
    v = dssp[(chain, (" ", resseq, icode))]
    aa, ss, acc, phi, psi, index = v[:6]
    fields = [index, chain.replace(" ", "_") or "_", resseq, icode.replace(" ", "_"), aa, ss, acc, phi, psi]
    fields += list(v[6:])
    print("\t".join(str(f) for f in fields))
