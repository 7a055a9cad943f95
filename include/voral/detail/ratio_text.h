#pragma once
// kesto's ratio as people read it, shared by the reasons of rows (libs/batch) and the
// report's page (libs/pictures), so that both show one ratio the same way.

#include <string>

namespace voral::batch {

// Two decimals, or as many as it takes to show a ratio a hair above 1.6 is above it
// ("1.60000002" for 8/5 in single precision).
std::string ratio_text(float ratio);

}  // namespace voral::batch
