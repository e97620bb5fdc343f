/*
 * Paints the 16 by 16 icon of the lookup buttons in code, so no image file is needed. One drawing
 * routine is run twice with different colours, once for the normal and once for the disabled
 * state.
 */
#include "LookupGlyph.h"

#include <QPainter>
#include <QPixmap>

namespace advances {

namespace {

// The half-pixel offsets put one-pixel lines on pixel centres, which keeps them sharp under
// antialiasing. The glass is painted after the list so that it covers its corner.
QPixmap draw(const QColor &line, const QColor &rows, const QColor &lens)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The list.
    p.setPen(QPen(line, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 0.5, 10, 12));
    p.setPen(QPen(rows, 1));
    for (int y = 3; y <= 9; y += 2)
        p.drawLine(QPointF(2.5, y + 0.5), QPointF(8.5, y + 0.5));
    // The glass.
    p.setPen(QPen(line, 1.2));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(6.5, 6.5, 6, 6));
    p.setPen(QPen(lens, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11.8, 11.8), QPointF(14.8, 14.8));
    return pm;
}

} // namespace

QIcon lookupGlyph()
{
    QIcon icon;
    icon.addPixmap(draw(QColor(0x20, 0x20, 0x50), QColor(0x3A, 0x6E, 0xC8), QColor(0xB0, 0x60, 0x10)),
                   QIcon::Normal);
    icon.addPixmap(draw(QColor(0x90, 0x90, 0x90), QColor(0xC0, 0xC0, 0xC0), QColor(0xA0, 0xA0, 0xA0)),
                   QIcon::Disabled);
    return icon;
}

} // namespace advances
