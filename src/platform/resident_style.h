// The desktop's own widget style with its standard icons made once per run.
// The toolkit builds a standard icon afresh at every call, and building one
// from its picture file asks every installed picture format whether it can
// read that file, loading each of them into the program for good. A menu bar
// asks for one when it is made, so every opening of the calendar paid for it.
#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace td {

class ResidentStyle : public QProxyStyle {
public:
    ResidentStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> made_;
};

// Puts the style in place for the whole program (after the application object
// exists; the application owns the style).
void useResidentStyle();

} // namespace td
