#include "platform/beep.h"

#include <QApplication>

namespace td {

void systemBeep() {
    QApplication::beep();
}

} // namespace td
