// The notice of missed alarms where no notification service takes it: a
// window that waits for nothing. It is not modal, so the alarm window's
// buttons and the monitor's ticks go on while it stands; it is a plain window
// that belongs to no other (no window manager keeps it above the alarm
// window), and while an alarm is up it comes without taking the focus. One
// stands at a time: a later notice adds its lines to the one on screen.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace td {

class MissedNotice : public QWidget {
    Q_OBJECT
public:
    // Titled as the notification it stands in for; deletes itself on OK.
    MissedNotice(const QString& title, const QStringList& lines);
    void addLines(const QStringList& lines);
    QString text() const;

    QLabel* lbl_missed = nullptr;
    QPushButton* cmd_ok = nullptr;
};

inline constexpr const char* kMissedNoticeName = "msg_missedAlarms";

// Shows the lines under the title, or adds them to the notice standing. With
// quietly, the window shows without taking the focus.
MissedNotice* showMissedNotice(const QString& title, const QStringList& lines, bool quietly);
// The notice on screen, if any.
MissedNotice* standingMissedNotice();

} // namespace td
