// Paints the program's shipped pictures in soft washes and saves them as JPEG:
// the twelve month pictures Jan00.JPG .. Dec00.JPG and the 21 watercolours
// img0001.jpg .. img0021.jpg of the collection. Every picture is drawn from a
// fixed seed, so a build always writes the same pictures. They land where the
// program looks for them below its data folder (pics/ and VeyPics/).
//
//   make_pictures <data folder>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <random>

#include "pictures/picture_logic.h"
#include "pictures/vey_pictures.h"
#include "state/folders.h"

namespace {

// Each picture takes the same path: main makes an image, paintMonth or paintWatercolour picks a
// recipe by number and draws it through a Painter, and save writes the JPEG. The shapes are mostly
// translucent and laid over one another, so the order of calls in a recipe is the order of depth,
// far things first. A picture has one random generator that its shapes share, so adding, dropping
// or moving a random draw changes the shapes after it. Positions and most sizes are fractions of
// the width or height, which lets the recipes fit images of different proportions.
constexpr double kPi = 3.14159265358979;

// Joins the image, the QPainter open on it and the picture's random generator. The pen is off
// except while paper runs, so shapes have no outline, and each shape sets its own brush before
// drawing, so none depends on the colour left by the one before. Coordinates are pixels with y
// growing downward.
class Painter {
public:
    Painter(QImage& image, unsigned seed) : image_(image), p_(&image), random_(seed) {
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setPen(Qt::NoPen);
    }

    // Given as double so that divisions such as x / w() in hills keep their fractions.
    double w() const { return image_.width(); }
    double h() const { return image_.height(); }
    // The distribution is made anew for each call and each draw advances the shared generator, so
    // how often and in what order this is called is part of the picture.
    double uniform(double a, double b) { return std::uniform_real_distribution<>(a, b)(random_); }

    // Warm paper with a faint grain.
    void paper(QColor tone) {
        // The fill replaces the whole image, so paper has to come before the shapes. A second call
        // starts again on a new tone.
        image_.fill(tone);
        // One grain for every 40 pixels: a month picture of 506 x 334 gets 4225.
        for (int i = 0; i < int(w() * h() / 40); ++i) {
            // darker(100) would change nothing. The values 101 to 107 divide the brightness by
            // 1.01 to 1.07, which keeps the grain faint.
            const QColor grain = tone.darker(int(uniform(101, 108)));
            p_.setPen(grain);
            p_.drawPoint(QPointF(uniform(0, w()), uniform(0, h())));
        }
        // Points need a pen but shapes must not have one: left on, it would outline the following
        // shapes in the last grain's colour.
        p_.setPen(Qt::NoPen);
    }

    // An irregular blob of thin colour laid several times, as a wash pools at its edges.
    void wash(QPointF centre, double rx, double ry, QColor colour, int layers = 4) {
        // Each layer has its own phase and jitter, so the outlines do not coincide: the middle is
        // covered by each layer, the rim by only some.
        for (int layer = 0; layer < layers; ++layer) {
            QPainterPath path;
            const int points = 28;
            const double phase = uniform(0, 2 * kPi);
            for (int k = 0; k <= points; ++k) {
                const double a = 2 * kPi * k / points;
                // The sine gives three broad lobes and the random part roughens them. Together
                // they keep each point between 0.81 and 1.19 of the radius.
                const double wobble = 1 + 0.12 * std::sin(3 * a + phase) + uniform(-0.07, 0.07);
                const QPointF pt(centre.x() + std::cos(a) * rx * wobble,
                                 centre.y() + std::sin(a) * ry * wobble);
                if (k == 0)
                    path.moveTo(pt);
                else
                    path.lineTo(pt);
            }
            QColor c = colour;
            // The alpha is shared among the layers, then raised by 1.6. An opaque colour in 4
            // layers gets 0.4 each, which adds up to 1 - 0.6^4, about 0.87, in the middle. With a
            // single layer the colour's alpha must not pass 0.625, or the product leaves the range
            // 0 to 1; water passes 0.35 and gets 0.56.
            c.setAlphaF(colour.alphaF() / layers * 1.6);
            p_.setBrush(c);
            p_.drawPath(path);
        }
    }

    // The sky: bands of wash from top colour to horizon colour.
    void sky(QColor top, QColor horizon, double horizonY) {
        const int bands = 14;
        for (int i = 0; i < bands; ++i) {
            // Dividing by bands - 1 makes t run from exactly 0 to exactly 1, so the last band has
            // the pure horizon colour.
            const double t = double(i) / (bands - 1);
            QColor c = QColor::fromRgbF(top.redF() + (horizon.redF() - top.redF()) * t,
                                        top.greenF() + (horizon.greenF() - top.greenF()) * t,
                                        top.blueF() + (horizon.blueF() - top.blueF()) * t, 0.55);
            const double y = horizonY * t;
            // Bands must overlap to leave no stripes of bare paper: for a horizon at 200 their
            // centres lie about 15 pixels apart while each reaches about 23 up and down. The
            // half-width of 0.75 runs past both side edges even at the smallest wobble, 0.81 x
            // 0.75 = 0.61. The lowest band spills below the horizon, so land and water are painted
            // after the sky.
            wash({w() / 2, y}, w() * 0.75, horizonY / bands * 1.6, c, 2);
        }
    }

    // A ridge of hills from the left edge to the right, filled down to the bottom.
    void hills(double baseY, double height, QColor colour, double waves) {
        QPainterPath path;
        // The outline starts and ends 10 pixels outside the image, so the small shifts of the
        // layers below never bare a strip at the sides or the bottom.
        path.moveTo(-10, h() + 10);
        const double phase = uniform(0, 2 * kPi);
        for (int x = -10; x <= int(w()) + 10; x += 6) {
            // The bracket runs from 0 to 1, so apart from the jitter the ridge stays between baseY
            // - height and baseY. January's far hills, with base 207 and height 83.5, lie between
            // about 124 and 207. The value of waves counts half-waves across the width: 2 gives
            // one full rise and fall.
            const double y = baseY -
                             height * (0.5 + 0.35 * std::sin(x / w() * waves * kPi + phase) +
                                       0.15 * std::sin(x / w() * 7.3 * kPi + phase * 2)) +
                             uniform(-1.5, 1.5);
            path.lineTo(x, y);
        }
        path.lineTo(w() + 10, h() + 10);
        path.closeSubpath();
        for (int layer = 0; layer < 3; ++layer) {
            QColor c = colour;
            // Layers of 0.35, 0.45 and 0.55 together cover about 84 percent, so a little of what
            // lies behind shows through. An alpha in the colour passed in is replaced.
            c.setAlphaF(0.35 + 0.1 * layer);
            p_.setBrush(c);
            // Each layer is nudged at random and sits 2 pixels lower than the last, which blurs
            // the ridge line.
            p_.drawPath(path.translated(uniform(-2, 2), uniform(-2, 2) + layer * 2));
        }
    }

    void water(double topY, QColor colour) {
        QColor c = colour;
        c.setAlphaF(0.55);
        // At 0.55 the sky or hills already painted below topY still tint the water.
        p_.setBrush(c);
        p_.drawRect(QRectF(0, topY, w(), h() - topY));
        for (int i = 0; i < 40; ++i) {
            // Ripples start 2 pixels below the water line, so topY has to lie above h() - 2 for
            // the range to be valid.
            const double y = uniform(topY + 2, h());
            QColor ripple = colour.lighter(int(uniform(115, 140)));
            ripple.setAlphaF(0.35);
            wash({uniform(0, w()), y}, uniform(w() * 0.03, w() * 0.12), 1.5, ripple, 1);
        }
    }

    void tree(QPointF foot, double height, QColor crown, QColor trunk = QColor(90, 60, 40)) {
        trunk.setAlphaF(0.8);
        p_.setBrush(trunk);
        // The foot is the middle of the trunk's bottom edge. The trunk goes up to 0.55 of the
        // height, while the lowest crown wash reaches down to about 0.39, so the two always join.
        p_.drawRect(QRectF(foot.x() - height * 0.04, foot.y() - height * 0.55, height * 0.08,
                           height * 0.55));
        crown.setAlphaF(0.6);
        for (int i = 0; i < 3; ++i)
            wash({foot.x() + uniform(-height * 0.12, height * 0.12),
                  foot.y() - height * (0.65 + 0.1 * i)},
                 height * 0.3, height * 0.26, crown, 3);
    }

    void pine(QPointF foot, double height, QColor colour) {
        colour.setAlphaF(0.7);
        p_.setBrush(colour);
        for (int tier = 0; tier < 3; ++tier) {
            // Tiers go from the bottom up. Their tips stand at 0.45, 0.70 and 0.95 of the height
            // and their bases at 0.03, 0.28 and 0.53, so each upper tier overlaps the one below
            // and the translucent paint darkens there.
            const double top = foot.y() - height * (0.45 + 0.25 * tier);
            const double half = height * (0.28 - 0.07 * tier);
            const double base = top + height * 0.42;
            QPolygonF tri{{foot.x(), top}, {foot.x() - half, base}, {foot.x() + half, base}};
            p_.drawPolygon(tri);
        }
    }

    void house(QPointF foot, double size, QColor wall, QColor roof) {
        wall.setAlphaF(0.85);
        roof.setAlphaF(0.85);
        p_.setBrush(wall);
        // The foot is the middle of the bottom edge. Walls take 0.6 of the size, and the roof
        // fills the rest up to the full size, with eaves 0.1 of the size beyond the wall on each
        // side.
        p_.drawRect(QRectF(foot.x() - size / 2, foot.y() - size * 0.6, size, size * 0.6));
        p_.setBrush(roof);
        p_.drawPolygon(QPolygonF{{foot.x() - size * 0.6, foot.y() - size * 0.6},
                                 {foot.x(), foot.y() - size * 1.0},
                                 {foot.x() + size * 0.6, foot.y() - size * 0.6}});
        p_.setBrush(QColor(60, 50, 70, 200));
        p_.drawRect(QRectF(foot.x() - size * 0.08, foot.y() - size * 0.3, size * 0.16, size * 0.3));
    }

    void sun(QPointF centre, double r, QColor colour) {
        QRadialGradient glow(centre, r * 2.2);
        QColor inner = colour;
        inner.setAlphaF(0.5);
        // The outer stop is the same colour at alpha 0, and the ellipse ends at the gradient's
        // radius, so the glow fades out without a rim.
        QColor outer = colour;
        outer.setAlphaF(0);
        glow.setColorAt(0, inner);
        glow.setColorAt(1, outer);
        p_.setBrush(glow);
        p_.drawEllipse(centre, r * 2.2, r * 2.2);
        wash(centre, r, r, colour, 3);
    }

    void dots(int count, double top, double bottom, QColor colour, double size) {
        for (int i = 0; i < count; ++i) {
            QColor c = colour;
            c.setAlphaF(uniform(0.4, 0.9));
            p_.setBrush(c);
            // The value is a radius: a size of 2.2 gives dots 2.2 to 4.4 pixels across.
            const double s = uniform(size * 0.5, size);
            p_.drawEllipse(QPointF(uniform(0, w()), uniform(top, bottom)), s, s);
        }
    }

    // A still life: a table edge, a cloth, and rounded objects on it.
    void table(double edgeY, QColor wood, QColor cloth) {
        wood.setAlphaF(0.7);
        p_.setBrush(wood);
        p_.drawRect(QRectF(0, edgeY, w(), h() - edgeY));
        wash({w() * uniform(0.35, 0.65), edgeY + (h() - edgeY) * 0.5}, w() * 0.35,
             (h() - edgeY) * 0.45, cloth, 4);
    }

    void fruit(QPointF centre, double r, QColor colour) {
        // The centre is passed here, not the foot as for tree, house, rock and vase. The shine up
        // on the left and the shadow low on the right, both placed in parts of r, make the light
        // come from the upper left.
        wash(centre, r, r * uniform(0.9, 1.1), colour, 5);
        QColor shine = QColor(255, 255, 245, 120);
        wash({centre.x() - r * 0.35, centre.y() - r * 0.35}, r * 0.22, r * 0.18, shine, 2);
        QColor shadow = colour.darker(170);
        shadow.setAlphaF(0.35);
        wash({centre.x() + r * 0.3, centre.y() + r * 0.9}, r * 0.9, r * 0.2, shadow, 2);
    }

    void vase(QPointF foot, double height, QColor colour) {
        colour.setAlphaF(0.75);
        p_.setBrush(colour);
        QPainterPath path;
        const double wd = height * 0.32;
        // The outline climbs the left side, crosses the rim and comes down the right as its mirror
        // image. Control points at 1.3 wd pull the belly out and those at 0.2 wd draw the neck in;
        // the curve only leans towards them. The foot is wd wide, the rim 0.6 wd.
        path.moveTo(foot.x() - wd * 0.5, foot.y());
        path.cubicTo(foot.x() - wd * 1.3, foot.y() - height * 0.5, foot.x() - wd * 0.2,
                     foot.y() - height * 0.8, foot.x() - wd * 0.3, foot.y() - height);
        path.lineTo(foot.x() + wd * 0.3, foot.y() - height);
        path.cubicTo(foot.x() + wd * 0.2, foot.y() - height * 0.8, foot.x() + wd * 1.3,
                     foot.y() - height * 0.5, foot.x() + wd * 0.5, foot.y());
        path.closeSubpath();
        p_.drawPath(path);
    }

    void flowers(int count, double top, double bottom, QColor colour, double size) {
        for (int i = 0; i < count; ++i) {
            const QPointF at(uniform(0, w()), uniform(top, bottom));
            // Flowers lower in the picture look nearer: the radius grows from half the size at top
            // to one and a half at bottom, so 3 gives 1.5 to 4.5. The max keeps the division valid
            // when top and bottom are equal.
            const double s = size * (0.5 + (at.y() - top) / std::max(1.0, bottom - top));
            wash(at, s, s * 0.8, colour, 2);
        }
    }

    void rock(QPointF foot, double width, double height, QColor colour) {
        colour.setAlphaF(0.8);
        p_.setBrush(colour);
        QPainterPath path;
        path.moveTo(foot.x() - width / 2, foot.y());
        path.lineTo(foot.x() - width * 0.42, foot.y() - height * 0.9);
        // The curve bends towards its control point without reaching it, so the top peaks at about
        // 0.98 of the height.
        path.quadTo(foot.x(), foot.y() - height * 1.05, foot.x() + width * 0.4,
                    foot.y() - height * 0.92);
        path.lineTo(foot.x() + width / 2, foot.y());
        path.closeSubpath();
        p_.drawPath(path);
        QColor shade = colour.darker(150);
        shade.setAlphaF(0.4);
        p_.setBrush(shade);
        // Shading on the right keeps the light on the left, as in fruit.
        p_.drawRect(
            QRectF(foot.x() + width * 0.1, foot.y() - height * 0.9, width * 0.35, height * 0.9));
    }

    void lighthouse(QPointF foot, double height) {
        p_.setBrush(QColor(235, 235, 225, 230));
        p_.drawPolygon(QPolygonF{{foot.x() - height * 0.09, foot.y()},
                                 {foot.x() - height * 0.05, foot.y() - height},
                                 {foot.x() + height * 0.05, foot.y() - height},
                                 {foot.x() + height * 0.09, foot.y()}});
        p_.setBrush(QColor(180, 40, 40, 200));
        for (int band = 0; band < 2; ++band)
            p_.drawRect(QRectF(foot.x() - height * 0.08, foot.y() - height * (0.3 + 0.35 * band),
                               height * 0.16, height * 0.1));
        // The lamp is a small sun whose lower rim meets the top of the tower, so its glow spills
        // over the upper part.
        sun({foot.x(), foot.y() - height * 1.05}, height * 0.05, QColor(255, 230, 120));
    }

    // Softens the hard edges the way wet paper does.
    void soften() {
        // Only one QPainter may be active on an image, so this one ends before blend opens. Shapes
        // called after this would have no active painter, which is why soften closes a recipe.
        p_.end();
        // Halving the image and enlarging it again loses the finest detail, which gives a cheap
        // blur.
        const QImage small =
            image_.scaled(image_.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage blurred =
            small.scaled(image_.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter blend(&image_);
        // The result is 55 percent blurred copy and 45 percent sharp original, so edges soften but
        // stay readable.
        blend.setOpacity(0.55);
        blend.drawImage(0, 0, blurred);
    }

private:
    // Belongs to the caller and must outlive this object, since p_ paints straight into it.
    QImage& image_;
    QPainter p_;
    // Seeded once in the constructor and carried on through the whole picture.
    std::mt19937 random_;
};

// The alpha counts only where the colour goes on to wash as it is: in wash itself, flowers, fruit,
// the disc of sun and the cloth of table. Other shapes set their own.
QColor rgb(int r, int g, int b, double a = 1.0) {
    QColor c(r, g, b);
    c.setAlphaF(a);
    return c;
}

// One month's scene, in that month's colours.
void paintMonth(QImage& image, int month) {
    // Months use seeds 1001 to 1012 and watercolours 2001 to 2021, so no two pictures share a
    // random sequence.
    Painter p(image, 1000u + unsigned(month));
    const double w = p.w(), h = p.h();
    p.paper(QColor(250, 246, 236));
    switch (month) {
    case 1: // snowy hills under a pale sky
        p.sky(rgb(150, 175, 210), rgb(235, 238, 245), h * 0.6);
        p.hills(h * 0.62, h * 0.25, rgb(210, 220, 235), 2);
        p.hills(h * 0.85, h * 0.2, rgb(240, 242, 250), 3);
        // The feet at 0.86 lie just below the near hills' lowest possible ridge, 0.85, so no pine
        // hangs in the air.
        for (int i = 0; i < 5; ++i)
            p.pine({w * (0.1 + 0.18 * i), h * 0.86}, h * 0.3, rgb(50, 80, 70));
        // Snow comes last so that it falls in front of the pines too.
        p.dots(160, 0, h, rgb(255, 255, 255), 2.2);
        break;
    case 2: // a frozen lake and pines at dusk
        p.sky(rgb(110, 100, 160), rgb(230, 180, 190), h * 0.55);
        p.hills(h * 0.55, h * 0.2, rgb(90, 90, 130), 3);
        // The water starts at the hills' base line: the ridge stays above it, and the hills' fill
        // below shows through as a darker tint.
        p.water(h * 0.55, rgb(190, 200, 225));
        for (int i = 0; i < 7; ++i)
            p.pine({w * (0.05 + 0.14 * i), h * 0.58}, h * 0.25, rgb(40, 50, 70));
        break;
    case 3: // windy green hills and a kite of a sun
        p.sky(rgb(120, 170, 220), rgb(220, 235, 240), h * 0.5);
        p.wash({w * 0.3, h * 0.2}, w * 0.15, h * 0.06, rgb(255, 255, 255, 0.7));
        p.wash({w * 0.7, h * 0.3}, w * 0.18, h * 0.07, rgb(255, 255, 255, 0.7));
        // The far ridge keeps between 0.40 and 0.70 of the height and the near one between 0.70
        // and 0.95, so they stack without crossing.
        p.hills(h * 0.7, h * 0.3, rgb(130, 180, 100), 2);
        p.hills(h * 0.95, h * 0.25, rgb(90, 150, 70), 3);
        break;
    case 4: // a blossom tree in spring rain
        p.sky(rgb(170, 180, 195), rgb(230, 232, 235), h * 0.6);
        p.hills(h * 0.85, h * 0.2, rgb(120, 170, 110), 2);
        p.tree({w * 0.45, h * 0.88}, h * 0.75, rgb(240, 170, 200));
        p.tree({w * 0.8, h * 0.85}, h * 0.45, rgb(235, 190, 210));
        p.dots(120, 0, h * 0.8, rgb(140, 160, 190), 1.2);
        break;
    case 5: // a meadow of flowers
        p.sky(rgb(110, 170, 230), rgb(220, 240, 250), h * 0.45);
        p.hills(h * 0.55, h * 0.12, rgb(110, 160, 120), 2);
        p.hills(h * 1.0, h * 0.45, rgb(120, 185, 80), 1.5);
        p.flowers(90, h * 0.6, h, rgb(230, 200, 60, 0.8), 3);
        p.flowers(70, h * 0.62, h, rgb(220, 90, 140, 0.8), 3);
        break;
    case 6: // a blue lake in summer with a cabin
        p.sky(rgb(70, 150, 230), rgb(200, 230, 250), h * 0.5);
        p.hills(h * 0.5, h * 0.22, rgb(60, 110, 80), 3);
        // Starting 0.02 below the hills' base leaves a shore about 7 pixels deep, and the cabin's
        // foot at 0.53 stands at its edge.
        p.water(h * 0.52, rgb(60, 130, 200));
        p.house({w * 0.25, h * 0.53}, h * 0.14, rgb(170, 110, 70), rgb(120, 50, 40));
        p.sun({w * 0.8, h * 0.15}, h * 0.06, rgb(255, 235, 150));
        break;
    case 7: // the sea and a beach under a high sun
        p.sky(rgb(40, 140, 230), rgb(180, 225, 250), h * 0.45);
        p.sun({w * 0.7, h * 0.15}, h * 0.08, rgb(255, 220, 90));
        p.water(h * 0.45, rgb(30, 120, 180));
        // The beach is a ridge with a single half-wave, painted after the sea so that it covers
        // the near water. Its base lies just below the image.
        p.hills(h * 1.02, h * 0.3, rgb(235, 210, 150), 1);
        break;
    case 8: // golden wheat fields
        p.sky(rgb(110, 170, 220), rgb(240, 235, 210), h * 0.45);
        p.hills(h * 0.6, h * 0.15, rgb(210, 180, 80), 2);
        p.hills(h * 0.8, h * 0.2, rgb(225, 190, 70), 3);
        p.hills(h * 1.0, h * 0.2, rgb(200, 160, 60), 2);
        p.tree({w * 0.75, h * 0.62}, h * 0.3, rgb(80, 120, 60));
        break;
    case 9: // an orchard with red apples
        p.sky(rgb(140, 180, 220), rgb(235, 235, 220), h * 0.45);
        p.hills(h * 0.95, h * 0.35, rgb(130, 160, 80), 1.5);
        for (int i = 0; i < 4; ++i) {
            p.tree({w * (0.15 + 0.24 * i), h * 0.85}, h * 0.55, rgb(70, 130, 60));
            // Each round scatters 12 apples over the whole width at crown height, 48 in all, and a
            // later tree can veil some of the earlier ones.
            p.dots(12, h * 0.35, h * 0.6, rgb(200, 40, 40), 3);
        }
        break;
    case 10: // an autumn wood
        p.sky(rgb(200, 170, 140), rgb(245, 225, 190), h * 0.5);
        p.hills(h * 0.95, h * 0.3, rgb(160, 100, 50), 2);
        // Even trees are red with feet at 0.80, odd ones orange and a little nearer at 0.84.
        for (int i = 0; i < 6; ++i)
            p.tree({w * (0.08 + 0.17 * i), h * (0.8 + 0.04 * (i % 2))}, h * 0.55,
                   i % 2 ? rgb(220, 110, 30) : rgb(200, 60, 30));
        break;
    case 11: // fog over grey hills
        p.sky(rgb(170, 170, 175), rgb(225, 225, 225), h * 0.7);
        p.hills(h * 0.55, h * 0.2, rgb(160, 160, 170), 2);
        p.hills(h * 0.75, h * 0.2, rgb(130, 130, 145), 3);
        p.hills(h * 0.98, h * 0.2, rgb(100, 100, 115), 2);
        p.wash({w * 0.5, h * 0.6}, w * 0.6, h * 0.08, rgb(240, 240, 240, 0.6));
        break;
    case 12: // a snowy village at night
        p.sky(rgb(20, 30, 80), rgb(70, 80, 140), h * 0.6);
        // Stars go in before the hills and houses, which then cover them; the snow at the end
        // covers everything.
        p.dots(60, 0, h * 0.5, rgb(255, 255, 220), 1.2);
        p.hills(h * 0.8, h * 0.2, rgb(225, 230, 245), 2);
        for (int i = 0; i < 4; ++i)
            p.house({w * (0.15 + 0.22 * i), h * 0.8}, h * 0.18, rgb(150, 90, 70),
                    rgb(240, 240, 250));
        p.dots(120, 0, h, rgb(255, 255, 255), 1.8);
        break;
    // A number without a recipe leaves plain paper, which is still softened and saved.
    default:
        break;
    }
    p.soften();
}

// The kind of scene and the colours of each watercolour of the collection.
void paintWatercolour(QImage& image, int number) {
    Painter p(image, 2000u + unsigned(number));
    const double w = p.w(), h = p.h();
    // Still lifes paint no sky, so this paper is also the wall behind their tables.
    p.paper(QColor(251, 248, 240));
    switch (number) {
    case 1: // Monolith
        p.sky(rgb(200, 150, 120), rgb(250, 220, 180), h * 0.7);
        p.hills(h * 1.0, h * 0.25, rgb(190, 130, 90), 1);
        p.rock({w * 0.5, h * 0.85}, w * 0.35, h * 0.6, rgb(120, 80, 70));
        break;
    case 2: // Beachside House
        p.sky(rgb(120, 180, 230), rgb(230, 240, 245), h * 0.5);
        p.water(h * 0.5, rgb(70, 140, 190));
        p.hills(h * 1.05, h * 0.4, rgb(235, 215, 170), 1);
        p.house({w * 0.62, h * 0.72}, h * 0.3, rgb(240, 240, 235), rgb(60, 90, 140));
        break;
    case 3: // Japanese Gardens I
    case 4: // Japanese Gardens II
        // Both gardens share one recipe: the number swaps the sides of the red and the green tree,
        // and the different seed changes the details.
        p.sky(rgb(200, 215, 200), rgb(240, 240, 230), h * 0.5);
        p.water(h * 0.6, rgb(90, 140, 130));
        p.tree({w * (number == 3 ? 0.3 : 0.65), h * 0.62}, h * 0.5, rgb(190, 60, 70));
        p.tree({w * (number == 3 ? 0.75 : 0.25), h * 0.6}, h * 0.4, rgb(70, 120, 70));
        p.rock({w * 0.5, h * 0.7}, w * 0.12, h * 0.08, rgb(110, 110, 100));
        break;
    case 5: // Pears on Linen
        // Replaces the first paper with a darker tone. The grains drawn before have already
        // advanced the generator.
        p.paper(QColor(238, 230, 214));
        p.table(h * 0.6, rgb(150, 110, 80), rgb(245, 245, 240, 0.8));
        p.fruit({w * 0.35, h * 0.62}, h * 0.14, rgb(190, 190, 60));
        p.fruit({w * 0.58, h * 0.65}, h * 0.13, rgb(170, 180, 50));
        break;
    case 6: // Harbour at Dusk
        p.sky(rgb(90, 70, 130), rgb(240, 150, 110), h * 0.55);
        p.sun({w * 0.3, h * 0.5}, h * 0.07, rgb(250, 180, 90));
        // Painted after the sun, whose disc reaches to about 0.57, so its lower rim dips behind
        // the water line at 0.55.
        p.water(h * 0.55, rgb(70, 60, 110));
        for (int i = 0; i < 3; ++i)
            p.house({w * (0.55 + 0.14 * i), h * 0.57}, h * 0.12, rgb(60, 50, 80), rgb(40, 30, 60));
        break;
    case 7: // Winter Birches
        p.sky(rgb(190, 200, 220), rgb(245, 245, 250), h * 0.6);
        p.hills(h * 1.0, h * 0.3, rgb(240, 240, 248), 2);
        for (int i = 0; i < 6; ++i)
            p.tree({w * (0.1 + 0.16 * i), h * 0.9}, h * 0.7, rgb(200, 190, 150, 0.5),
                   rgb(235, 235, 230));
        p.dots(80, 0, h, rgb(255, 255, 255), 2);
        break;
    case 8: // Poppy Field
        p.sky(rgb(140, 190, 230), rgb(240, 240, 225), h * 0.4);
        p.hills(h * 1.0, h * 0.6, rgb(120, 160, 70), 1);
        p.flowers(160, h * 0.45, h, rgb(220, 40, 30, 0.85), 3.5);
        break;
    case 9: // Blue Teapot
        p.table(h * 0.65, rgb(120, 90, 70), rgb(230, 220, 200, 0.7));
        // The teapot is a fruit for the body and a small vase for the neck, whose foot at 0.42
        // sinks into the body's top at about 0.39.
        p.fruit({w * 0.45, h * 0.55}, h * 0.16, rgb(50, 90, 170));
        p.vase({w * 0.45, h * 0.42}, h * 0.08, rgb(50, 90, 170));
        p.fruit({w * 0.75, h * 0.7}, h * 0.06, rgb(230, 150, 40));
        break;
    case 10: // Mesa Morning
        p.sky(rgb(240, 170, 130), rgb(250, 230, 190), h * 0.6);
        p.rock({w * 0.35, h * 0.65}, w * 0.4, h * 0.25, rgb(180, 90, 60));
        p.rock({w * 0.78, h * 0.68}, w * 0.22, h * 0.18, rgb(160, 80, 60));
        p.hills(h * 1.0, h * 0.3, rgb(210, 160, 110), 2);
        break;
    case 11: // Lighthouse Road
        p.sky(rgb(110, 160, 210), rgb(225, 235, 240), h * 0.55);
        p.water(h * 0.55, rgb(70, 120, 170));
        p.hills(h * 1.0, h * 0.4, rgb(140, 160, 90), 1.5);
        p.lighthouse({w * 0.6, h * 0.62}, h * 0.4);
        break;
    case 12: // Lemons and Glass
        p.table(h * 0.62, rgb(110, 120, 140), rgb(250, 250, 245, 0.6));
        p.vase({w * 0.3, h * 0.7}, h * 0.45, rgb(170, 210, 220, 0.4));
        p.fruit({w * 0.55, h * 0.68}, h * 0.1, rgb(240, 210, 40));
        p.fruit({w * 0.72, h * 0.72}, h * 0.1, rgb(245, 220, 50));
        break;
    case 13: // Fog on the Lake
        p.sky(rgb(190, 195, 200), rgb(230, 232, 235), h * 0.55);
        p.hills(h * 0.55, h * 0.18, rgb(150, 160, 165), 2);
        p.water(h * 0.56, rgb(170, 180, 190));
        // The mist lies across the shore line, veiling both the foot of the hills and the water's
        // edge.
        p.wash({w * 0.5, h * 0.5}, w * 0.6, h * 0.07, rgb(245, 245, 245, 0.7));
        break;
    case 14: // Red Barn
        p.sky(rgb(130, 180, 225), rgb(230, 240, 240), h * 0.5);
        p.hills(h * 1.0, h * 0.45, rgb(130, 170, 80), 1.5);
        p.house({w * 0.45, h * 0.72}, h * 0.35, rgb(180, 40, 30), rgb(90, 80, 80));
        p.tree({w * 0.8, h * 0.7}, h * 0.4, rgb(70, 120, 50));
        break;
    case 15: // Sunflowers
        p.sky(rgb(100, 160, 220), rgb(210, 230, 240), h * 0.5);
        p.hills(h * 1.0, h * 0.5, rgb(90, 140, 60), 1);
        // Radii run from 4.5 to 13.5 pixels here and from 1.5 to 4.5 for the brown washes over
        // them.
        p.flowers(40, h * 0.35, h, rgb(245, 190, 30, 0.9), 9);
        p.flowers(40, h * 0.36, h, rgb(110, 70, 30, 0.7), 3);
        break;
    case 16: // Desert Bloom
        p.sky(rgb(250, 200, 150), rgb(250, 235, 210), h * 0.5);
        p.hills(h * 1.0, h * 0.55, rgb(220, 180, 130), 1.5);
        p.flowers(50, h * 0.6, h, rgb(220, 80, 160, 0.8), 4);
        p.pine({w * 0.7, h * 0.8}, h * 0.4, rgb(80, 140, 90));
        break;
    case 17: // Tidepools
        p.paper(QColor(240, 235, 220));
        p.water(h * 0.25, rgb(80, 150, 170));
        // The places come from the picture's own generator, not from a separate one, so they
        // follow from the seed too.
        for (int i = 0; i < 8; ++i)
            p.rock({p.uniform(0, w), p.uniform(h * 0.4, h)}, w * 0.16, h * 0.12, rgb(110, 100, 90));
        p.flowers(25, h * 0.45, h, rgb(230, 110, 60, 0.8), 3);
        break;
    case 18: // Orchard in May
        p.sky(rgb(150, 195, 235), rgb(240, 245, 240), h * 0.45);
        p.hills(h * 1.0, h * 0.45, rgb(140, 190, 100), 1);
        for (int i = 0; i < 5; ++i)
            p.tree({w * (0.1 + 0.2 * i), h * 0.85}, h * 0.45, rgb(250, 235, 240));
        break;
    case 19: // Quiet Canal
        p.sky(rgb(170, 190, 210), rgb(240, 235, 225), h * 0.4);
        p.water(h * 0.55, rgb(80, 120, 110));
        // Sized by the width, not the height, so the gap stays in proportion: with eaves the
        // houses span 0.02 to 0.38 and about 0.63 to 0.97, leaving the canal open between them.
        p.house({w * 0.2, h * 0.56}, w * 0.3, rgb(200, 150, 100), rgb(130, 60, 40));
        p.house({w * 0.8, h * 0.56}, w * 0.28, rgb(210, 190, 150), rgb(100, 70, 60));
        break;
    case 20: // Autumn Ridge
        p.sky(rgb(180, 160, 190), rgb(245, 220, 190), h * 0.5);
        p.hills(h * 0.65, h * 0.3, rgb(170, 90, 60), 2);
        p.hills(h * 0.9, h * 0.25, rgb(200, 130, 50), 3);
        p.hills(h * 1.05, h * 0.2, rgb(140, 80, 40), 2);
        break;
    case 21: // Plums in a Bowl
        p.table(h * 0.6, rgb(90, 70, 60), rgb(220, 210, 230, 0.5));
        // The bowl goes in before the plums so that they lie on top of it.
        p.wash({w * 0.5, h * 0.7}, w * 0.3, h * 0.1, rgb(230, 230, 220, 0.9));
        for (int i = 0; i < 5; ++i)
            p.fruit({w * (0.35 + 0.075 * i), h * (0.6 + 0.03 * (i % 2))}, h * 0.07,
                    rgb(110, 40, 100));
        break;
    default:
        break;
    }
    p.soften();
}

// Into its folder, made when missing.
bool save(const QImage& image, const std::string& file) {
    const QString path = QString::fromStdString(file);
    // mkpath also succeeds when the folder is already there, so repeated runs work.
    if (!QDir().mkpath(QFileInfo(path).path())) {
        std::fprintf(stderr, "make_pictures: cannot make the folder of %s\n", qPrintable(path));
        return false;
    }
    // The format is named outright, so the spelling of the file's extension does not matter.
    QImageWriter writer(path, "jpeg");
    writer.setQuality(88);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "make_pictures: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Exit code 2 stands for wrong usage, 1 for a picture that could not be saved. The run stops
    // there, leaving the pictures already written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <data folder>\n");
        return 2;
    }
    const td::Folders folders = td::foldersFor(argv[1]);

    // The calendar shows them in a box of 3795 x 2505 twips, 253 x 167 pixels:
    // twice that keeps them sharp on a high-density screen.
    for (int month = 1; month <= 12; ++month) {
        // A new QImage holds undefined pixels; the paper call at the start of each recipe fills
        // them. The format has no alpha, as JPEG stores none.
        QImage image(506, 334, QImage::Format_RGB32);
        paintMonth(image, month);
        if (!save(image, td::monthPictureFile(folders.picsPath, month)))
            return 1;
    }
    // Each watercolour keeps its painting's proportions, at 32 pixels an inch.
    for (int number = 1; number <= td::kVeyPictureCount; ++number) {
        // Numbers start at 1 and must match the cases of paintWatercolour: a picture added to the
        // collection needs a case there, or it comes out as bare paper.
        const td::VeyPicture& picture = td::veyPicture(number);
        // The conversion drops the fraction: 11.7 inches would give 374 pixels, not 374.4.
        QImage image(int(picture.widthInches * 32), int(picture.heightInches * 32),
                     QImage::Format_RGB32);
        paintWatercolour(image, number);
        if (!save(image, td::veyPictureFile(folders.appPath, number)))
            return 1;
    }
    return 0;
}
