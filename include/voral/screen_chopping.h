#pragma once
// Screening the chains of chopping tables (voral/chopping.h): one row a chain, the
// chain's id in both the input and the code column, and the numbering looked up by
// that id (e.g. 5yclA, AF-A0A1W2PQ64-F1-model_v4), not by the domains' identifiers.

#include "voral/chopping.h"
#include "voral/input_kinds.h"
#include "voral/screen_batch.h"

namespace voral {

// A chain whose line or rows were bad is an ERROR row with the reader's message, and so
// is a chain of several characters (long_chain) unless the numbering is sequential: a
// DSSP numbering names a chain by one character. A chain without domains (NULL, NO_SS,
// na, empty) passes kesto and gets NONE from mirel; else its domains are screened as
// screen_file screens a domain file's, against the numbering lookup gives for the
// chain's id, or sequential numbering under options.numbering (bounded by the chain's
// nres where the table gives it).
screen_row screen_chopping(chopping_chain chain, const numbering_lookup& lookup, const screen_options& options);

// The same against one numbering, whatever the chain's id (an error in it makes the row
// an ERROR, as a lookup's would).
screen_row screen_chopping(chopping_chain chain, const dssp_numbering& numbering, const screen_options& options);

}  // namespace voral
