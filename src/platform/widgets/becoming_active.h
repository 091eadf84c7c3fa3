// When a window "becomes active": the one place that decides it, for every
// window of the program.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class QWindow;

namespace td {

enum class ActivationRule {
    // Each activation of the window counts, also one back from another
    // application.
    everyActivation,
    // Only an activation after another window of the program had the focus
    // since the window was last active. The window's own message boxes,
    // menus and tips are no other window; another application is none (so
    // coming back from it does not count), and nor is a window already gone.
    afterAnotherWindow,
};

// Watches the window's activations and runs its reaction for those that
// count. The reaction runs after the toolkit has finished handing the
// activation round (queued), never while the toolkit is still delivering it:
// a reaction that lets events run may see windows closed and deleted, which
// the toolkit must not be holding then. It runs once for any number of
// activations that come before it, not while it runs already, and not at all
// once the window is hidden or gone. Made as a child of the window.
class BecomingActive : public QObject {
    Q_OBJECT
public:
    BecomingActive(QWidget* window, ActivationRule rule, std::function<void()> react);

    // The program has shown the window and runs the reaction for that
    // showing itself: the activation that follows (or none, if the window
    // manager hands the focus elsewhere) is no new becoming active.
    void shownByProgram();
    // Runs the reaction now, or once the events in hand have been handled
    // (the showing's own run), unless it runs already.
    void runNow();
    void runSoon();
    // True while the reaction runs.
    bool running() const { return running_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusWindowChanged(QWindow* focus);
    bool belongsToWindow(const QWindow* other) const;

    QWidget* window_;
    ActivationRule rule_;
    std::function<void()> react_;
    bool otherWindowHadFocus_ = false;
    // The program showed the window and ran its reaction itself: the
    // activation the window manager hands it for that showing, however late
    // it comes and whichever window had the focus meanwhile, is no new one.
    bool showingActivationDue_ = false;
    bool pending_ = false;
    bool running_ = false;
};

} // namespace td
