// Placing controls from layout tables, and the common window helpers.
#include "platform/widgets/window_kit.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include "platform/widgets/caption_shape.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/twips.h"

namespace td {

// The base "cmd" with index 3 gives "cmd(3)".
QString indexedName(const QString& base, int index) {
    return QStringLiteral("%1(%2)").arg(base).arg(index);
}

// The first kind that matches takes the caption; a control of none of these kinds is left as it
// is.
void setControlCaption(QWidget* control, const QString& caption) {
    if (auto* shape = qobject_cast<CaptionShape*>(control))
        shape->setCaption(caption);
    else if (auto* panel = qobject_cast<Panel3D*>(control))
        panel->setCaption(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(caption);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        edit->setPlainText(caption);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(caption);
}

// Has to know the same kinds as setControlCaption, since placeControl measures the text it
// returns; other controls give an empty string.
QString controlCaption(const QWidget* control) {
    if (auto* shape = qobject_cast<const CaptionShape*>(control))
        return shape->caption();
    if (auto* panel = qobject_cast<const Panel3D*>(control))
        return panel->caption();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control))
        return edit->toPlainText();
    if (auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text();
    return {};
}

// fit runs only when the answer is not remembered, so text, room and font together must settle its
// result; anything else it depends on would be ignored on a later call.
QFont rememberedFit(const QString& text, const QString& room, const QFont& font,
                    const std::function<QFont()>& fit) {
    // The program's texts are few; a text the user typed may come once and
    // never again, so the memory is bounded.
    constexpr qsizetype kMostRemembered = 512;
    static QHash<QString, QFont> remembered;
    // The separators keep text "a1" with room "2" apart from "a" with "12". The resolve mask is
    // added because fonts that look alike can differ in which properties were set explicitly, and
    // so in what they inherit.
    const QString key = text + QChar(0x1f) + room + QChar(0x1f) + font.key() + QChar(0x1f) +
                        QString::number(font.resolveMask());
    if (const auto found = remembered.constFind(key); found != remembered.constEnd())
        return *found;
    if (remembered.size() >= kMostRemembered)
        remembered.clear();
    return *remembered.insert(key, fit());
}

QFont fittedFont(const QString& text, int room, QFont font) {
    return rememberedFit(text, QString::number(room), font, [&] {
        constexpr double kSmallest = 6.0;
        // Steps down half a point at a time until the text fits or the size is 6 or less: 7.2 goes
        // through 6.7 and 6.2 to 5.7 and stops there, even if still too wide. A font sized in
        // pixels reports -1 points and stays unchanged.
        while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > kSmallest)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        return font;
    });
}

void placeControl(QWidget* control, const ControlRow& row) {
    control->setObjectName(row.name);
    // Set before the sizing below, which measures the caption.
    if (row.caption)
        setControlCaption(control, *row.caption);
    const QFont font = row.face ? sansFont(row.face->pointSize, row.face->bold) : control->font();
    const TwipsBox& box = row.box;
    if (box.width > 0) {
        control->setFont(font);
        control->setGeometry(twipsRect(box.left, box.top, box.width, box.height));
    } else {
        const QWidget* parent = control->parentWidget();
        // Without a room of its own the control may reach the parent's right edge, so the parent
        // needs its final width first: left 1500 in a parent 300 pixels wide leaves 200.
        const int room = row.room > 0 ? twips(row.room)
                         : parent     ? parent->width() - twips(box.left)
                                      : QWIDGETSIZE_MAX;
        control->setFont(fittedFont(controlCaption(control), room, font));
        // Follows the font, because the size hint depends on it.
        control->adjustSize();
        control->move(twips(box.left), twips(box.top));
    }
    control->setVisible(row.visible);
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !window)
        return;
    const QRect area = screen->geometry();
    // The whole screen counts: a window 800 wide on a screen 1920 wide starts 560 from its left
    // edge.
    window->move(area.left() + (area.width() - window->width()) / 2,
                 area.top() + (area.height() - window->height()) / 2);
}

void showWindow(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

// Call before showing window, since setWindowFlags hides a visible one. An owner without a native
// window yet changes nothing.
void giveOwner(QWidget* window, QWidget* owner) {
    if (!window || !owner || !owner->windowHandle())
        return;
    // Only a dialog's owner reaches the window manager.
    window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    // Asking for the id creates the native window, without which windowHandle() would be null
    // below.
    window->winId();
    window->windowHandle()->setTransientParent(owner->windowHandle());
}

void watchPointerOver(QWidget* part, QObject* watcher) {
    // Takes in children at every depth, but only those present now; controls added later are not
    // watched.
    QList<QWidget*> controls = part->findChildren<QWidget*>();
    controls.append(part);
    for (QWidget* control : controls) {
        // Without tracking, moves arrive only while a mouse button is down.
        control->setMouseTracking(true);
        control->installEventFilter(watcher);
    }
}

// False means that window was deleted while the events ran, and the caller must not touch it
// again.
bool letEventsRun(const QObject* window) {
    const QPointer<const QObject> guard(window);
    QCoreApplication::processEvents();
    return !guard.isNull();
}

} // namespace td
