// The desktop's own widget style with its standard icons made once per run.
// The toolkit builds a standard icon afresh at every call, and building one
// from its picture file asks every installed picture format whether it can
// read that file, loading each of them into the program for good. A menu bar
// asks for one when it is made, so every opening of the calendar paid for it.
//
// The style keeps the pieces it paints (a button's bevel, a scroll bar's
// arrows) in the toolkit's pixmap cache under names that carry the palette's
// identity. Every control of a newly made window has a palette of its own, so
// each opening named its pieces anew, and the names of pieces long given back
// stay in the cache for the rest of the run. The pieces are painted here with
// one lasting palette for each set of colours instead, so an opening names the
// same pieces as the one before.
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPalette>
#include <QProxyStyle>

namespace td {

class ResidentStyle : public QProxyStyle {
public:
    // base: the style drawn through (the desktop's own when null); the
    // style takes it over.
    explicit ResidentStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

    // At most this many sets of colours are kept; controls of further ones
    // are painted with their own palettes.
    static constexpr int kMostPalettes = 32;

private:
    // The lasting palette with palette's colours, or null when palette is
    // that one itself or there is none (no room left).
    const QPalette* lastingPalette(const QPalette& palette) const;

    mutable QHash<int, QIcon> made_;
    mutable QList<QPalette> palettes_;
};

// Puts the style in place for the whole program (after the application object
// exists; the application owns the style).
void useResidentStyle();

} // namespace td
