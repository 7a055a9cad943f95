# Mass-weighted radius of gyration of the CA atoms of the test domains, computed with
# Biopython from the same PDB files (see README.md). Run in tests/data.
import math
from Bio.PDB import PDBParser
from Bio.Data.IUPACData import protein_letters_3to1
# Residue masses in the chain (daltons, rounded), as the compactness measure weighs them.
MASS = dict(A=71, B=115, C=103, D=115, E=129, F=147, G=57, H=137, I=113, J=103, K=128,
            L=113, M=131, N=114, O=103, P=97, Q=128, R=156, S=87, T=101, U=0, V=99,
            W=186, X=110, Y=163, Z=129)

def cas(model):
    """Every CA atom of the file in file order: (chain, number, icode, letter, xyz)."""
    for ch in model:
        for res in ch:
            if res.id[0] != ' ' or 'CA' not in res:
                continue
            letter = protein_letters_3to1.get(res.get_resname().capitalize(), 'X')
            yield ch.id, res.id[1], res.id[2], letter, res['CA'].coord.astype(float)

def segment(model, seg):
    """The whole file ('ALL',), a chain ('CHAIN', c) or a range (c1, n1, c2, n2),
    searched from the top of the file."""
    atoms, on = [], False
    for a in cas(model):
        if seg[0] == 'ALL':
            atoms.append(a)
            continue
        if seg[0] == 'CHAIN':
            if a[0] == seg[1]: atoms.append(a)
            elif atoms: break
            continue
        if not on and (a[0], a[1]) == (seg[0], seg[1]): on = True
        if on:
            atoms.append(a)
            if (a[0], a[1]) == (seg[2], seg[3]): break
    return atoms

def measure(code, segs):
    model = PDBParser(QUIET=True).get_structure(code, code + '.pdb')[0]
    atoms = [a for s in segs for a in segment(model, s)]
    m = [MASS[a[3]] for a in atoms]
    M = sum(m)
    c = [sum(mi * a[4][k] for mi, a in zip(m, atoms)) / M for k in range(3)]
    rg = math.sqrt(sum(mi * sum((a[4][k] - c[k]) ** 2 for k in range(3))
                       for mi, a in zip(m, atoms)) / M)
    n = len(atoms)
    return n, rg, rg - 2.257 * n ** 0.3657

for code, name, segs in [
    ('1ubi', 'chain A', [('CHAIN', 'A')]),
    ('1ubi', 'A 1-25, 26-50, 51-76', [('A', 1, 'A', 25), ('A', 26, 'A', 50), ('A', 51, 'A', 76)]),
    ('1hpv', 'A 1-30 and A 70-99', [('A', 1, 'A', 30), ('A', 70, 'A', 99)]),
    ('1hpv', 'A 50-99 and B 1-49', [('A', 50, 'A', 99), ('B', 1, 'B', 49)]),
    ('2n0n', 'the whole file', [('ALL',)]),
    ('1r19', 'chains A, B, C and D 277-401', [('CHAIN', 'A'), ('CHAIN', 'B'), ('CHAIN', 'C'), ('D', 277, 'D', 401)]),
]:
    n, rg, g = measure(code, segs)
    print(f'| {code} | {name} | {n} | {rg:.4f} | {g:.4f} |')
