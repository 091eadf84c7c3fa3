// The system beep.
#pragma once

namespace td {

void systemBeep();

} // namespace td
