/*
 * Answers a screen reader's questions about the kit's controls. tellAccessibility hangs a small
 * named child object on a control; kitFactory, asked by the toolkit for an accessible interface,
 * makes a KitAccessible for kit controls and for any widget carrying such a child. The interface
 * keeps no copy of the answers: each question looks the telling up again and falls back on the
 * widget's own type and caption. A plain widget therefore needs its telling before its interface
 * is first asked for, since the toolkit keeps the interface it was given.
 */
#include "platform/widgets/accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include "platform/widgets/caption_shape.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/picture_viewer.h"

namespace td {

namespace {

// Held by the control it tells of, so it goes with it.
class Telling : public QObject {
public:
    Telling(QWidget* control, AccessibleTelling telling)
        : QObject(control), telling_(std::move(telling)) {
        // Lookups go by this name alone: the class has no Q_OBJECT, so findChild cannot tell it
        // from another QObject. No other direct child of a control may bear the name.
        setObjectName(QStringLiteral("accessibleTelling"));
    }
    const AccessibleTelling& telling() const { return telling_; }

private:
    AccessibleTelling telling_;
};

// Null when nothing was told. The pointer reaches into the child object, so it holds only until
// the control is told anew. Direct children only, or a panel would answer with the telling of a
// control inside it.
const AccessibleTelling* tellingOf(const QObject* control) {
    const auto* t = control->findChild<Telling*>(QStringLiteral("accessibleTelling"),
                                                 Qt::FindDirectChildrenOnly);
    return t ? &t->telling() : nullptr;
}

// Layouts and other non-widgets, separate windows and children that let the mouse through do not
// count as content.
bool holdsOnlyItsCaption(const QWidget* panel) {
    for (const QObject* child : panel->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w && !w->isWindow() && !w->testAttribute(Qt::WA_TransparentForMouseEvents))
            return false;
    }
    return true;
}

// The kit's controls, and every control a window has told of.
class KitAccessible : public QAccessibleWidget {
public:
    explicit KitAccessible(QWidget* control) : QAccessibleWidget(control) {}

    QAccessible::Role role() const override {
        const QWidget* w = widget();
        if (const AccessibleTelling* t = tellingOf(w); t && t->role != QAccessible::NoRole)
            return t->role;
        if (const auto* shape = qobject_cast<const CaptionShape*>(w))
            return shape->answersClicks() ? QAccessible::Button : QAccessible::StaticText;
        if (const auto* panel = qobject_cast<const Panel3D*>(w))
            return !panel->caption().isEmpty() && holdsOnlyItsCaption(panel)
                       ? QAccessible::StaticText
                       : QAccessible::Pane;
        // A plain label gets here only with a telling whose role is NoRole; kitFactory passes over
        // the others.
        if (const auto* label = qobject_cast<const QLabel*>(w))
            return label->text().isEmpty() ? QAccessible::Graphic : QAccessible::StaticText;
        if (qobject_cast<const PictureViewer*>(w))
            return QAccessible::Graphic;
        return QAccessible::Client;
    }

    QString text(QAccessible::Text kind) const override {
        const QWidget* w = widget();
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        // An empty answer falls through to the accessibleName and then the caption.
        if (const AccessibleTelling* t = tellingOf(w); t && t->name) {
            const QString name = t->name();
            if (!name.isEmpty())
                return name;
        }
        if (!w->accessibleName().isEmpty())
            return w->accessibleName();
        if (const auto* shape = qobject_cast<const CaptionShape*>(w))
            return shape->caption();
        if (const auto* panel = qobject_cast<const Panel3D*>(w))
            return panel->caption();
        if (const auto* label = qobject_cast<const QLabel*>(w))
            return label->text();
        return QString();
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (const AccessibleTelling* t = tellingOf(widget()); t && t->selected) {
            s.selectable = true;
            s.selected = t->selected();
        }
        // Overrides the toolkit's own focus flag, so a told part can be focused while another
        // widget holds the real focus.
        if (const AccessibleTelling* t = tellingOf(widget()); t && t->focused) {
            s.focusable = true;
            s.focused = t->focused();
        }
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Goes by the final role, so a control told to be a Button, Cell or ListItem can be
        // pressed whatever its type.
        if (role() == QAccessible::Button || role() == QAccessible::Cell ||
            role() == QAccessible::ListItem)
            names.prepend(pressAction());
        return names;
    }

    // Press: a left click in the control's middle, as the mouse gives it, so
    // that whatever the window does for a click it does for this.
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The window's handler for the press may delete the control; the guarded pointer then
        // turns null and no release is sent.
        QPointer<QWidget> w = widget();
        const QPointF middle = QRectF(w->rect()).center();
        const QPointF global = w->mapToGlobal(middle);
        QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        if (!w)
            return;
        QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
};

// Null hands the object on to the next factory.
QAccessibleInterface* kitFactory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    if (tellingOf(w) || qobject_cast<Panel3D*>(w) || qobject_cast<CaptionShape*>(w) ||
        qobject_cast<PictureViewer*>(w))
        return new KitAccessible(w);
    return nullptr;
}

} // namespace

void useKitAccessibility() {
    // Installed after the toolkit's own factory (made with the application),
    // so it is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(kitFactory);
        return true;
    }();
    (void)installed; // installed once, when first reached
}

void tellAccessibility(QWidget* control, AccessibleTelling telling) {
    useKitAccessibility();
    // Deleted at once, not later: a lingering old child would be found before the new one.
    if (auto* t = control->findChild<Telling*>(QStringLiteral("accessibleTelling"),
                                               Qt::FindDirectChildrenOnly))
        delete t;
    new Telling(control, std::move(telling));
}

void tellNameChanged(QWidget* control) {
    if (!QAccessible::isActive())
        return;
    // The event carries no name; a listener asks text() for it, so the new name must be in place
    // before this call.
    QAccessibleEvent event(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// The told focused function should already answer true here, as a listener may ask for the state
// in reply.
void tellFocusMoved(QWidget* control) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(control, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace td
