// The core headers the shell uses.
#pragma once

#include "alarms/alarm_files.h"
#include "alarms/sound_choice.h"
#include "model/app_state.h"
#include "settings/settings.h"
