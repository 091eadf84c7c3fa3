// The calendar window's right-click help tip: the panel ssp_iconTitle with its
// label lbl_iconTitle, shown at a place given in pixels of the client area.
#pragma once

#include <QObject>
#include <QString>

#include "platform/widgets/panel3d.h"

class QLabel;

namespace td {

class HelpTip : public Panel3D {
    Q_OBJECT
public:
    explicit HelpTip(QWidget* client);

    // showTip: the text in front of everything at (left, top); events run after.
    void showTip(const QString& text, int left, int top,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    void hideTip();
    QString text() const;

    // A right-button press on control shows the tip; the button coming up
    // hides it again.
    void attach(QWidget* control, const QString& text, int left, int top,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

private:
    QLabel* lbl_iconTitle = nullptr;
};

} // namespace td
