#pragma once
// The structure library's topics in one include: domain readers and printing, file
// lookup, DSSP and PDB readers, geometry, secondary structure, sequences and
// alignments, numerical routines. Each topic also has a header of its own.

#include "voral/aadat.h"
#include "voral/align_data.h"
#include "voral/array.h"
#include "voral/cbin.h"
#include "voral/count_domain.h"
#include "voral/dssp_sum.h"
#include "voral/getdomain.h"
#include "voral/getdomain_variants.h"
#include "voral/getfile.h"
#include "voral/local.h"
#include "voral/pdb_readers.h"
#include "voral/printdomain.h"
#include "voral/qav_aadat.h"
#include "voral/qav_domain.h"
#include "voral/qav_nr.h"
#include "voral/qav_random.h"
#include "voral/qav_vector.h"
#include "voral/rdssp.h"
#include "voral/residue_codes.h"
#include "voral/scoring.h"
#include "voral/secondary_structure.h"
#include "voral/sequences.h"
#include "voral/text_util.h"
