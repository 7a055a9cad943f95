#pragma once
// kesto's ratio as text, in its two forms: the digits rows write (the command's rows, the
// report's data) and the decimals people read (reasons, the report's page), so that every
// writer shows one ratio the same way.

#include <cstddef>
#include <string>

namespace voral::batch {

// Two decimals, or as many as it takes to show a ratio a hair above 1.6 is above it
// ("1.60000002" for 8/5 in single precision).
std::string ratio_text(float ratio);
// The decimals ratio_text writes: two for all but ratios a hair above 1.6.
int ratio_decimals(float ratio);

// The most bytes ratio_digits writes.
inline constexpr std::size_t ratio_digits_size = 24;

// Nine significant digits, what "%.9g" writes: they tell every float apart, and read
// back (in double precision too) they are above 1.6 exactly when the float is. Writes
// them at first (room for ratio_digits_size bytes) and returns their end.
char* ratio_digits(char* first, float ratio);

}  // namespace voral::batch
