// The 3-D button and option button: the push and radio buttons of the desktop
// style under the program's own names, so every window uses the same kinds.
#pragma once

#include <QPushButton>
#include <QRadioButton>

namespace td {

class Button3D : public QPushButton {
    Q_OBJECT
public:
    explicit Button3D(QWidget* parent = nullptr);
    explicit Button3D(const QString& text, QWidget* parent = nullptr);

protected:
    // Enter and Return click the focused button as Space does.
    void keyPressEvent(QKeyEvent* event) override;
};

class Option3D : public QRadioButton {
    Q_OBJECT
public:
    explicit Option3D(QWidget* parent = nullptr);
    explicit Option3D(const QString& text, QWidget* parent = nullptr);
    // Space chooses the focused option; Enter goes on to the window (the
    // alarm window's OK).
};

// An option whose long caption wraps beside its indicator, over as many lines
// as its height holds; a click anywhere on it counts.
class WrappedOption : public Option3D {
    Q_OBJECT
public:
    using Option3D::Option3D;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace td
