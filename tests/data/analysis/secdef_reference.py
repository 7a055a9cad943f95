# Secondary-structure elements of ubiquitin (1ubi) computed with Biopython from the same
# files (see README.md): states from Bio.PDB.DSSP.make_dssp_dict, reduced to H, B and c
# with P counted as coil, helices shorter than 4 and strands shorter than 3 made coil;
# residues and CA coordinates from PDBParser. Run in tests/data.
import re
from Bio.PDB import PDBParser
from Bio.PDB.DSSP import make_dssp_dict
from Bio.Data.IUPACData import protein_letters_3to1

# Residue masses of the secondary-structure tables (QAV_AA_MASS) and of the centre of
# mass (AA_MASS); the twenty standard residues weigh the same in both.
MASS = dict(A=71, R=156, N=114, D=115, C=103, Q=128, E=129, G=57, H=137, I=113, L=113,
            K=128, M=131, F=147, P=97, S=87, T=101, W=186, Y=163, V=99)

d, keys = make_dssp_dict('1ubi.dssp')
ss = ''.join(d[k][1] for k in keys).translate(str.maketrans('HGIEB-STP', 'HHHBBcccc'))
ss = re.sub(r'(?<!H)H{1,3}(?!H)', lambda m: 'c' * len(m.group()), ss)
ss = re.sub(r'(?<!B)B{1,2}(?!B)', lambda m: 'c' * len(m.group()), ss)
chain = PDBParser(QUIET=True).get_structure('1ubi', '1ubi.pdb')[0]['A']
res = [r for r in chain if 'CA' in r]
aa = ''.join(protein_letters_3to1[r.get_resname().capitalize()] for r in res)

def element(kind, a, b):
    m = [MASS[x] for x in aa[a:b]]
    M = sum(m)
    c = [sum(mi * res[i]['CA'].coord[k] for mi, i in zip(m, range(a, b))) / M * 1000
         for k in range(3)]
    print(f'{kind} {res[a].id[1]:3d} {res[b - 1].id[1]:3d} {b - a:3d} {M:5d} '
          f'{aa[a:b]:12s} {c[0]:10.1f} {c[1]:10.1f} {c[2]:10.1f}')

print(ss)
for m in re.finditer(r'H+|B+', ss):
    element(m.group()[0], m.start(), m.end())
for a, b in [(0, 25), (25, 50), (50, 76)]:
    element(ss[a + (b - a) // 2], a, b)
