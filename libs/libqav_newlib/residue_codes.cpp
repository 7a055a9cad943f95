// Residue code conversion with the newer tables, which add the hetero group.

#include "voral/residue_codes.h"

namespace voral {

namespace {

constexpr std::string_view kSlots =
    "ALA ASX CYS ASP GLU PHE GLY HIS ILE ___ LYS LEU MET ASN ___ PRO GLN ARG SER THR "
    "___ VAL TRP UNK TYR GLX ___ ___ ___ ___ ___ ___ ___ ___ CYH ___ ___ ___ ___ HET ";
constexpr std::string_view kNames =
    "ALA ARG ASN ASP CYS GLN GLU GLY HIS ILE LEU LYS MET PHE PRO SER THR TRP TYR VAL "
    "ASX GLX UNK CYH HET ";
constexpr std::string_view kLetters = "ARNDCQEGHILKMFPSTWYVBZXch";

}  // namespace

std::string QAV_a1to3(char code) { return detail::a1to3_in(kSlots, code); }

char QAV_a3to1(std::string_view name) { return detail::a3to1_in(kNames, kLetters, name); }

}  // namespace voral
