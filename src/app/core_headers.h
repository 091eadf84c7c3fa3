// The core headers the shell uses. The core names a member "slots", which Qt
// defines as a macro, so the macro is set aside while they are read.
#pragma once

#pragma push_macro("slots")
#undef slots
#include "alarms/alarm_files.h"
#include "alarms/sound_choice.h"
#include "model/app_state.h"
#include "settings/settings.h"
#pragma pop_macro("slots")
