/*
 * Forwards the QAV_ names to ltou and utol unchanged.
 */
#include "voral/text_util.h"

namespace voral {

char QAV_ltou(char c) { return ltou(c); }

char QAV_utol(char c) { return utol(c); }

}  // namespace voral
