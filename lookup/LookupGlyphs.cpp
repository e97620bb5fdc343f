/*
 * Builds each button icon from vector strokes. The public functions hand a drawing lambda to make,
 * which runs it once for each pixel size; window reuses the search picture. checkMark and box are
 * shared parts, and the order of the calls in a lambda decides which shape covers which.
 */
#include "LookupGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace lookup {

namespace LookupGlyphs {
namespace {

const QColor kNavy(0, 0, 128);
const QColor kGreen(34, 139, 34);
const QColor kRed(198, 40, 40);

// Draws in a 20 x 20 box; the icon carries the picture at 1x and 2x.
QIcon make(const std::function<void(QPainter &)> &draw)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(20 * scale, 20 * scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The second pixmap is 40 x 40 pixels, but the scaled painter lets draw keep its
        // coordinates from 0 to 20.
        p.scale(scale, scale);
        draw(p);
        p.end();
        // Set only after painting: a painter on a pixmap with ratio 2 already scales by 2, and
        // together with p.scale the picture would come out at 4x.
        pm.setDevicePixelRatio(scale);
        icon.addPixmap(pm);
    }
    return icon;
}

QPen pen(const QColor &c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void checkMark(QPainter &p, const QRectF &r, qreal width)
{
    QPainterPath path;
    // The points are fractions of r. For QRectF(2, 2, 16, 16) the stroke starts at (3.92, 10.32)
    // and turns at (8.4, 14.8).
    path.moveTo(r.left() + r.width() * 0.12, r.top() + r.height() * 0.52);
    path.lineTo(r.left() + r.width() * 0.40, r.top() + r.height() * 0.80);
    path.lineTo(r.left() + r.width() * 0.90, r.top() + r.height() * 0.18);
    p.setPen(pen(kGreen, width));
    // box leaves a white brush, which would fill the open path.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void box(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kNavy, 1.3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 1.5, 1.5);
}

} // namespace

QIcon ok()
{
    return make([](QPainter &p) { checkMark(p, QRectF(2, 2, 16, 16), 3.2); });
}

QIcon cancel()
{
    return make([](QPainter &p) {
        p.setPen(pen(kRed, 3.2));
        p.drawLine(QPointF(5, 5), QPointF(15, 15));
        p.drawLine(QPointF(15, 5), QPointF(5, 15));
    });
}

QIcon search()
{
    return make([](QPainter &p) {
        // The handle comes first so that the lens covers its inner end.
        p.setPen(pen(QColor(90, 60, 30), 3.6));
        p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
        p.setPen(pen(kNavy, 2.2));
        p.setBrush(QColor(200, 225, 250));
        p.drawEllipse(QPointF(8.5, 8.5), 5.5, 5.5);
    });
}

QIcon table()
{
    return make([](QPainter &p) {
        const QRectF r(2.5, 3.5, 15, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setBrush(kNavy);
        p.drawRect(QRectF(r.left(), r.top(), r.width(), 3.5));
        p.setPen(QPen(kNavy, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        for (qreal y : {10.0, 13.3})
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.drawLine(QPointF(8.5, r.top()), QPointF(8.5, r.bottom()));
    });
}

QIcon selectAll()
{
    return make([](QPainter &p) {
        box(p, QRectF(2.5, 2.5, 15, 15));
        checkMark(p, QRectF(4, 4, 12, 12), 2.4);
    });
}

QIcon selectNone()
{
    return make([](QPainter &p) { box(p, QRectF(2.5, 2.5, 15, 15)); });
}

QIcon invertSelection()
{
    return make([](QPainter &p) {
        box(p, QRectF(1.5, 1.5, 10, 10));
        checkMark(p, QRectF(2.5, 2.5, 8, 8), 1.8);
        // Drawn last, the empty box covers the lower right corner of the ticked one.
        box(p, QRectF(8.5, 8.5, 10, 10));
    });
}

QIcon window()
{
    return search();
}

} // namespace LookupGlyphs

} // namespace lookup
