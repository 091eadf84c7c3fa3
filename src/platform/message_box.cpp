#include "platform/message_box.h"

#include <QMessageBox>

#include <deque>

namespace td {

namespace {

std::deque<MsgAnswer>& answerQueue() {
    static std::deque<MsgAnswer> queue;
    return queue;
}

QStringList& askedTexts() {
    static QStringList texts;
    return texts;
}

bool& recording() {
    static bool on = false;
    return on;
}

QMessageBox::Icon boxIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::critical:
        return QMessageBox::Critical;
    case MsgIcon::information:
        return QMessageBox::Information;
    case MsgIcon::question:
        return QMessageBox::Question;
    case MsgIcon::warning:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString messageDisplayText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

MsgAnswer showMessage(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon) {
    if (recording())
        askedTexts().append(text);
    if (!answerQueue().empty()) {
        const MsgAnswer answer = answerQueue().front();
        answerQueue().pop_front();
        return answer;
    }

    QMessageBox box(boxIcon(icon), QString::fromLatin1(kMessageTitle), messageDisplayText(text),
                    QMessageBox::NoButton, parent);
    switch (buttons) {
    case MsgButtons::ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MsgButtons::okCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MsgButtons::yesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    const int result = box.exec();
    // The window that asked gets the focus back. Some window managers
    // (openbox) hand it to nothing when the box closes; no change of focus is
    // then ever told, and a window that closes when it loses the focus (the
    // quick menu) would stay open through a later click on the desktop.
    if (parent && parent->window()->isVisible())
        parent->window()->activateWindow();
    switch (result) {
    case QMessageBox::Yes:
        return MsgAnswer::yes;
    case QMessageBox::No:
        return MsgAnswer::no;
    case QMessageBox::Ok:
        return MsgAnswer::ok;
    case QMessageBox::Cancel:
        return MsgAnswer::cancel;
    default:
        // A box closed without a button gives the refusing answer of its kind.
        return buttons == MsgButtons::ok      ? MsgAnswer::ok
               : buttons == MsgButtons::yesNo ? MsgAnswer::no
                                              : MsgAnswer::cancel;
    }
}

void queueMessageAnswer(MsgAnswer answer) {
    answerQueue().push_back(answer);
}

int queuedMessageAnswers() {
    return static_cast<int>(answerQueue().size());
}

void recordShownMessages(bool on) {
    recording() = on;
}

QStringList shownMessages() {
    return askedTexts();
}

void clearShownMessages() {
    askedTexts().clear();
}

} // namespace td
