# Prints the Cα atoms of a PDB file as gemmi reads them, one per line:
# chain, residue number, insertion code (blanks as _), one-letter code, x, y, z.
# Kept are the atoms of ATOM records (not HETATM) in residues other than ACE and
# FOR, with no alternate location or location A or 1: the segment readers' rule.
import sys
import gemmi

st = gemmi.read_structure(sys.argv[1])
for chain in st[0]:
    for res in chain:
        if res.het_flag != 'A' or res.name in ('ACE', 'FOR'):
            continue
        for atom in res:
            if atom.name == 'CA' and atom.altloc in ('\0', 'A', '1'):
                code = gemmi.find_tabulated_residue(res.name).one_letter_code.upper()
                p = atom.pos
                print(chain.name or '_', res.seqid.num,
                      '_' if res.seqid.icode == ' ' else res.seqid.icode,
                      code, '%.3f %.3f %.3f' % (p.x, p.y, p.z))
