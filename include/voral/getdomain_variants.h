#pragma once
// The older readers of domain description files: the same format with a selector that
// can switch the structure-file check off, and the dialect whose domain lines name two
// structure files. Both share the reader of getdomain.h and differ only as said here.

#include <cstdio>
#include <string_view>
#include <vector>

#include "voral/getdomain.h"

namespace voral {

// As QAV_getdomain and QAV_define, but only selector 0 ("/pdb.directories") and 1
// ("/dssp.directories") check the structure file and look it up when it is missing;
// any other selector keeps the file name as written, whether or not it exists.
int QAV_getdomain2(std::FILE* in, std::vector<domain_loc>& domains, int& count, int max,
                   int& transformed, std::string_view base, int selector, std::FILE* msg);
int QAV_define2(domain_loc& dom, int& transformed, std::string_view base, int selector,
                std::FILE* in, std::FILE* msg, int& line);

// Domain lines "FILE FILE2 ID ... {DESCRIPTORS}": the identifier is the first word
// after the blank that follows the first blank, so FILE and FILE2 are separated by one
// blank. Both files must open; one that does not is reported on standard output
// ("error: file %s not found\n"), every other message goes to msg. No directories
// lookup. A line without a third word is an error of that domain.
int QAV_newgetdomain(std::FILE* in, std::vector<domain_loc>& domains, int& count, int max,
                     int& transformed, std::FILE* msg);
int QAV_newdefine(domain_loc& dom, int& transformed, std::FILE* in, std::FILE* msg, int& line);

// The token stepper of this reader, the same as QAV_skiptononspace.
const char* QAV_newskiptononspace(const char* pos, std::FILE* msg);

}  // namespace voral
