// The 3-D button and option button.
#include "platform/widgets/controls3d.h"

namespace td {

Button3D::Button3D(QWidget* parent) : QPushButton(parent) {}
Button3D::Button3D(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

Option3D::Option3D(QWidget* parent) : QRadioButton(parent) {}
Option3D::Option3D(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

} // namespace td
