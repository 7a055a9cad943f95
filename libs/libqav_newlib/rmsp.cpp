/*
 * Gives rmsp a second name, QAV_rmsp, and adds no logic of its own.
 */
#include "voral/text_util.h"

namespace voral {

void QAV_rmsp(std::string& s) { rmsp(s); }

}  // namespace voral
