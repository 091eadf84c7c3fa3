// The help window: one of the three help topics in a grey text box, at the
// top right corner of the screen. Its text is built when it is loaded, so it
// keeps that topic until it is closed.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace td {

struct AppState;

class frm_help : public QWidget {
    Q_OBJECT
public:
    // Loading the window: placed at the top right, the title and text of
    // state.helpTopic (a number that is no topic leaves the design's title
    // and an empty text).
    explicit frm_help(AppState& state, QWidget* parent = nullptr);

    int topic() const { return topic_; }

signals:
    // The close box closed the window; whoever owns it may unload it.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What loading does: the place and the topic of the moment.
    void loadTopic();
    void placeTopRight();

    AppState& state_;
    int topic_ = 0;
    bool closed_ = false; // shown again after its close box: loaded afresh
    bool placedInFrame_ = false;
    QPlainTextEdit* Text1 = nullptr;
};

} // namespace td
