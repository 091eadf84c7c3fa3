// A window of the program, or a stand-in QWidget, that writes to a log when it
// is shown and when it is unloaded (deleted): "<name>" and "<name> unloaded".
#pragma once

#include <functional>
#include <utility>

#include <QShowEvent>
#include <QString>
#include <QStringList>

namespace tdtest {

template <class W> class Logged : public W {
public:
    // The arguments after the name are the window's own.
    template <class... Args>
    Logged(QStringList& log, QString name, Args&&... args)
        : W(std::forward<Args>(args)...), log_(log), name_(std::move(name)) {}
    ~Logged() override { log_ << name_ + " unloaded"; }

    // What a showing writes; the name when not set.
    std::function<QString()> shownText;

protected:
    void showEvent(QShowEvent* event) override {
        W::showEvent(event);
        log_ << (shownText ? shownText() : name_);
    }

private:
    QStringList& log_;
    QString name_;
};

} // namespace tdtest
