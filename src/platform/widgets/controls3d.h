// The 3-D button, check box and option button: plain Qt controls with a bevelled look.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace td {

class Button3D : public QPushButton {
    Q_OBJECT
public:
    explicit Button3D(QWidget* parent = nullptr);
    explicit Button3D(const QString& text, QWidget* parent = nullptr);
};

class Check3D : public QCheckBox {
    Q_OBJECT
public:
    explicit Check3D(QWidget* parent = nullptr);
    explicit Check3D(const QString& text, QWidget* parent = nullptr);
};

class Option3D : public QRadioButton {
    Q_OBJECT
public:
    explicit Option3D(QWidget* parent = nullptr);
    explicit Option3D(const QString& text, QWidget* parent = nullptr);
};

} // namespace td
