#include "help/frm_help.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "help/help_texts.h"
#include "platform/icons.h"
#include "platform/native_text.h"
#include "platform/taskbar.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "platform/window_hints.h"
#include "state/app_state.h"

namespace td {

frm_help::frm_help(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      state_(state) {
    setObjectName(QStringLiteral("frm_help"));
    setWindowTitle(QStringLiteral("Picture Options Help"));
    setWindowIcon(QIcon(helpPicture()));
    dropTitleBarBoxes(this, FrameResize::fixed, CloseBox::kept);
    keepOutOfTaskbar(this);
    setFont(sansFont(8));
    setFixedSize(twipsSize(3795, 4485));

    Text1 = makeControl<QPlainTextEdit>(this, "Text1", {0, 0, 3795, 4485});
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setReadOnly(true); // nothing typed here would be kept
    QPalette grey = Text1->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    Text1->setPalette(grey);

    // The box scrolls with the keys; Escape closes the window as its close box does.
    onEscape(this, [this] { close(); });
    loadTopic();
}

void frm_help::loadTopic() {
    topic_ = state_.helpTopic;
    const std::string_view title = helpTitle(topic_);
    if (!title.empty()) {
        setWindowTitle(ansiText(std::string(title)));
        // The box shows each CR LF as one line break.
        Text1->setPlainText(
            ansiText(helpText(topic_)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        Text1->moveCursor(QTextCursor::Start);
    }
    placedInFrame_ = false;
    placeTopRight();
}

void frm_help::placeTopRight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The window's outer width, frame included once the window manager has
    // framed it.
    const int outerWidth = isVisible() ? frameGeometry().width() : width();
    move(area.left() + area.width() - outerWidth, area.top());
}

void frm_help::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (closed_) {
        closed_ = false;
        loadTopic();
    }
    if (!placedInFrame_) {
        placedInFrame_ = true;
        // The frame's width is known once the window manager has framed the
        // window; the window then moves left by it.
        QTimer::singleShot(0, this, [this] { placeTopRight(); });
    }
}

void frm_help::closeEvent(QCloseEvent* event) {
    closed_ = true;
    QWidget::closeEvent(event);
    emit closed();
}

} // namespace td
