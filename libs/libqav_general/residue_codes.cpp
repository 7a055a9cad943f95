// Residue code conversion with the older tables, and the lookups both
// generations share.

#include "voral/residue_codes.h"

namespace voral {

namespace {

// Slots are four characters wide and indexed by code - 'A', so the order and the trailing space
// matter: 'c' is 99 - 65 = 34, the CYH slot. Unassigned codes such as 'J' yield "___".
constexpr std::string_view kSlots =
    "ALA ASX CYS ASP GLU PHE GLY HIS ILE ___ LYS LEU MET ASN ___ PRO GLN ARG SER THR "
    "___ VAL TRP UNK TYR GLX ___ ___ ___ ___ ___ ___ ___ ___ CYH ";
constexpr std::string_view kNames =
    "ALA ARG ASN ASP CYS GLN GLU GLY HIS ILE LEU LYS MET PHE PRO SER THR TRP TYR VAL "
    "ASX GLX UNK CYH ";
// Letter i belongs to the name at offset 4 * i in kNames, so both tables must change together.
constexpr std::string_view kLetters = "ARNDCQEGHILKMFPSTWYVBZXc";

}  // namespace

namespace detail {

std::string a1to3_in(std::string_view slots, char code) {
    const int last = 'A' + static_cast<int>(slots.size() / 4) - 1;
    // Codes outside the table fall back to 'X', so slots must reach at least that far.
    if (code < 'A' || code > last) code = 'X';
    return std::string(slots.substr(static_cast<std::size_t>(code - 'A') * 4, 3));
}

char a3to1_in(std::string_view names, std::string_view letters, std::string_view name) {
    const std::string_view head = name.substr(0, 3);
    for (std::size_t i = 0; i < letters.size(); ++i)
        if (names.substr(i * 4, 3) == head) return letters[i];
    return 'X';
}

}  // namespace detail

std::string a1to3(char code) { return detail::a1to3_in(kSlots, code); }

char a3to1(std::string_view name) { return detail::a3to1_in(kNames, kLetters, name); }

}  // namespace voral
