// The missed alarms' own window.
#include "alarms/missed_notice.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/icons.h"

namespace td {

MissedNotice::MissedNotice(const QString& title, const QStringList& lines)
    // A plain window of its own: a dialog would be made transient for the
    // program's windows, and a window manager keeps such windows above their
    // owners, the always-on-top alarm window among them.
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QLatin1String(kMissedNoticeName));
    setWindowTitle(title);
    setWindowIcon(appIcon());
    // Closing by OK or by the title bar deletes the notice, so a pointer to it must not be kept
    // past that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);
    lbl_missed = new QLabel(lines.join(QLatin1Char('\n')), this);
    lbl_missed->setObjectName(QStringLiteral("lbl_missed"));
    // Notes are free text; with the label's automatic format, one that looks like markup would be
    // rendered instead of shown as typed.
    lbl_missed->setTextFormat(Qt::PlainText);
    cmd_ok = new QPushButton(QStringLiteral("OK"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_ok->setDefault(true);
    connect(cmd_ok, &QPushButton::clicked, this, &QWidget::close);

    auto* text = new QHBoxLayout;
    text->addWidget(icon);
    text->addWidget(lbl_missed, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmd_ok);
    buttons->addStretch(1);
    auto* rows = new QVBoxLayout(this);
    rows->addLayout(text);
    rows->addLayout(buttons);
    // The layout holds the window at its size hint, so it grows by itself when addLines lengthens
    // the label.
    rows->setSizeConstraint(QLayout::SetFixedSize);
}

void MissedNotice::addLines(const QStringList& lines) {
    lbl_missed->setText(text() + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
}

QString MissedNotice::text() const {
    return lbl_missed->text();
}

// Finds the notice by type among the top-level windows, so no pointer is stored that could outlive
// it. The visibility test passes over one that was closed but whose deferred deletion has not yet
// run.
MissedNotice* standingMissedNotice() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* notice = qobject_cast<MissedNotice*>(w); notice && notice->isVisible())
            return notice;
    return nullptr;
}

MissedNotice* showMissedNotice(const QString& title, const QStringList& lines, bool quietly) {
    // A notice already on screen keeps its own title and is not shown again, so title and quietly
    // count only for a new one.
    if (MissedNotice* standing = standingMissedNotice()) {
        standing->addLines(lines);
        return standing;
    }
    auto* notice = new MissedNotice(title, lines);
    // Qt reads this attribute when the window is shown, so it has to be set before show().
    notice->setAttribute(Qt::WA_ShowWithoutActivating, quietly);
    notice->show();
    return notice;
}

} // namespace td
