// The one AppState of the run.
#include "model/app_state.h"

namespace td {

AppState& appState() {
    static AppState state;
    return state;
}

} // namespace td
