/*
 * Paints the picture for a command id into a small pixmap and returns it as an icon. ToolbarIcon
 * sets a common pen and smoothing, then each case adds its own shapes; the two arrows and the
 * three arcs go through helpers. An id without a case gets a letter in a circle, so no id is left
 * without a picture.
 */
#include "toolbar_icons.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A curved shaft and two strokes that meet at the tip. The right arrow mirrors the left one across
// the 15 pixel width, x becoming 15 - x: the tip at 3 moves to 12.
void arrow(QPainter& p, bool left)
{
    QPainterPath path;
    path.moveTo(left ? 12 : 3, 11);
    path.cubicTo(left ? 12 : 3, 5, left ? 8 : 7, 4, left ? 4 : 11, 5);
    p.drawPath(path);
    QPointF tip(left ? 3 : 12, 5);
    p.drawLine(tip, tip + QPointF(left ? 3 : -3, -3));
    p.drawLine(tip, tip + QPointF(left ? 3 : -3, 3));
}

void arc(QPainter& p, int variant)
{
    // QPainter counts angles in sixteenths of a degree from three o'clock, counterclockwise, so
    // this is the upper half of the circle.
    p.drawArc(QRectF(2, 4, 11, 11), 0 * 16, 180 * 16);
    p.setBrush(Qt::red);
    if (variant == 1)
        p.drawEllipse(QPointF(7.5, 9.5), 1.5, 1.5);    // centre first
    else if (variant == 2)
        p.drawPie(QRectF(4, 6, 7, 7), 0, 90 * 16);     // an angle
    else
        p.drawLine(QPointF(2, 14), QPointF(13, 14));   // a chord and radius
}

}  // namespace

QIcon ToolbarIcon(int id)
{
    QPixmap pix(15, 16);
    // A new pixmap has undefined contents, so it must be filled before anything is drawn.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    switch (id) {
    case 57600:    // a new page
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{3, 1}, {9, 1}, {12, 4}, {12, 15}, {3, 15}}));
        p.drawLine(QPointF(9, 1), QPointF(9, 4));
        p.drawLine(QPointF(9, 4), QPointF(12, 4));
        break;
    case 131:    // save to the table file
        p.setBrush(QColor(40, 120, 60));
        p.drawRect(QRectF(1.5, 1.5, 12, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 2, 7, 5));
        break;
    case 57643:
        p.setPen(QPen(QColor(0, 70, 160), 1.6));
        arrow(p, true);
        break;
    case 143:
        p.setPen(QPen(QColor(0, 70, 160), 1.6));
        arrow(p, false);
        break;
    case 144:    // zoom into a box
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(QRectF(1.5, 2.5, 12, 11));
        // The dashes are for the box only; the plus sign inside needs a solid pen again.
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(7.5, 5), QPointF(7.5, 11));
        p.drawLine(QPointF(4.5, 8), QPointF(10.5, 8));
        break;
    case 132:    // a point
        p.setBrush(Qt::red);
        p.drawEllipse(QPointF(7.5, 8), 3, 3);
        break;
    case 133:    // a line between two points
        p.drawLine(QPointF(2, 13), QPointF(13, 3));
        p.setBrush(Qt::red);
        p.drawEllipse(QPointF(2.5, 13), 1.5, 1.5);
        p.drawEllipse(QPointF(12.5, 3), 1.5, 1.5);
        break;
    case 161:
    case 162:
    case 163:
        // Ids 161 to 163 become variants 1 to 3, and 3 takes the last branch of arc().
        arc(p, id - 160);
        break;
    case 134:    // a surface
        p.setBrush(QColor(120, 170, 230));
        p.drawPolygon(QPolygonF({{2, 13}, {13, 13}, {10, 3}, {4, 5}}));
        break;
    case 135:    // mesh density
        // Four lines each way: the upright ones at x 2, 5.5, 9 and 12.5, the level ones at y 2, 6,
        // 10 and 14.
        for (int k = 0; k < 4; ++k) {
            p.drawLine(QPointF(2 + 3.5 * k, 2), QPointF(2 + 3.5 * k, 14));
            p.drawLine(QPointF(2, 2 + 4 * k), QPointF(12.5, 2 + 4 * k));
        }
        break;
    case 57607:    // print
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 7, 5));
        p.setBrush(Qt::gray);
        p.drawRect(QRectF(1.5, 6.5, 12, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 10.5, 7, 4));
        break;
    default: {    // about and help: a letter in a circle
        p.setBrush(id == 57667 ? QColor(255, 230, 120) : QColor(200, 220, 255));
        p.drawEllipse(QRectF(1, 1.5, 13, 13));
        QFont f = p.font();
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(1, 1.5, 13, 13), Qt::AlignCenter, id == 57667 ? "?" : "i");
        break;
    }
    }
    // The painter must let go of the pixmap before the icon is made from it.
    p.end();
    return QIcon(pix);
}
