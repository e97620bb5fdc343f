/*
 * Draws one page's items through QPainter, in stored order, so that later items cover earlier
 * ones. Fonts, ascents and images come either from a live model or from lists the caller keeps;
 * both ways hand lookups to paintItems(), which does the drawing and turns millimetres into device
 * units.
 */
#include "PagePainter.h"
#include "PageModel.h"
#include "Units.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

namespace rpt {

void PagePainter::paint(QPainter &painter, const PageModel &model, int page)
{
    paint(painter, model, page, painter.device() ? painter.device()->logicalDpiY() : 96.0);
}

namespace {

// FontOf(i) gives the QFont of font i, AscentOf(i) its ascent in mm,
// ImageOf(i) image i.
template <typename FontOf, typename AscentOf, typename ImageOf>
void paintItems(QPainter &p, std::span<const PageItem> items, double dpi, FontOf fontOf, AscentOf ascentOf,
                ImageOf imageOf)
{
    const double k = dpi / kMmPerInch;   // device units per mm
    int currentFont = -1;
    QRgb currentColor = 0;
    // True while the pen is the last text's, which lets texts of one colour skip setPen(). Every
    // branch that sets another pen must clear it, or the next text could come out in that pen's
    // colour.
    bool penIsText = false;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);

    for (const PageItem &it : items) {
        const QRectF r(it.x * k, it.y * k, it.w * k, it.h * k);
        switch (it.kind) {
        case ItemKind::Text: {
            if (qAlpha(it.fill))
                p.fillRect(r, QColor::fromRgba(it.fill));
            // The background is painted by now, so an empty text still shows its fill.
            if (it.text.isEmpty())
                break;
            if (it.font != currentFont) {
                p.setFont(fontOf(it.font));
                currentFont = it.font;
            }
            if (!penIsText || it.color != currentColor) {
                p.setPen(QColor::fromRgba(it.color));
                currentColor = it.color;
                penIsText = true;
            }
            // Alignment uses the stored width, not the device's own metrics: at x 10, w 40 and a
            // text 30 wide, right gives 20 and centre 15.
            double x = it.x;
            if (it.align == PageItem::Right)
                x = it.x + it.w - it.textWidth;
            else if (it.align == PageItem::Center)
                x = it.x + (it.w - it.textWidth) / 2.0;
            // drawText() with a point expects the baseline, not the top, hence the ascent.
            const double baseline = it.y + ascentOf(it.font);
            p.drawText(QPointF(x * k, baseline * k), it.text);
            break;
        }
        case ItemKind::Line: {
            // Flat caps end the line exactly at its end points. Here w and h are the offset to the
            // second point.
            QPen pen(QColor::fromRgba(it.color), pointsToPixels(it.penWidth, dpi), Qt::SolidLine, Qt::FlatCap);
            p.setPen(pen);
            penIsText = false;
            p.drawLine(QPointF(it.x * k, it.y * k), QPointF((it.x + it.w) * k, (it.y + it.h) * k));
            break;
        }
        case ItemKind::Rect: {
            if (it.flags & PageItem::Border)
                p.setPen(QPen(QColor::fromRgba(it.color), pointsToPixels(it.penWidth, dpi)));
            else
                p.setPen(Qt::NoPen);
            penIsText = false;
            p.setBrush(qAlpha(it.fill) ? QBrush(QColor::fromRgba(it.fill)) : QBrush(Qt::NoBrush));
            p.drawRect(r);
            p.setBrush(Qt::NoBrush);
            break;
        }
        case ItemKind::Image:
            p.drawImage(r, imageOf(it.image));
            break;
        case ItemKind::CheckBox: {
            const QColor c = QColor::fromRgba(it.color);
            p.setPen(QPen(c, pointsToPixels(it.penWidth, dpi)));
            penIsText = false;
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            if (it.isChecked()) {
                QPainterPath tick;
                // The tick scales with the box: in one 10 units square at the origin it runs from
                // (2, 5.2) over (4.2, 7.6) to (8, 2.4).
                tick.moveTo(r.left() + r.width() * 0.20, r.top() + r.height() * 0.52);
                tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.76);
                tick.lineTo(r.left() + r.width() * 0.80, r.top() + r.height() * 0.24);
                // The tick is 2 points thick whatever the box's own pen width.
                p.setPen(QPen(c, pointsToPixels(2.0, dpi), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPath(tick);
            }
            break;
        }
        }
    }
    p.restore();
}

} // namespace

void PagePainter::paint(QPainter &p, const PageModel &model, int page, double dpi)
{
    const FontTable &fonts = model.fonts();
    paintItems(
        p, model.page(page), dpi, [&](int f) -> const QFont & { return fonts.entry(f).qfont; },
        [&](int f) { return fonts.entry(f).ascentMm; }, [&](quint32 i) -> const QImage & { return model.image(i); });
}

// Each item's font must be an index into both `fonts` and `ascentsMm`, and the image of an image
// item one into `images`.
void PagePainter::paint(QPainter &p, std::span<const PageItem> items, const std::vector<QFont> &fonts,
                        const std::vector<double> &ascentsMm, const std::vector<QImage> &images, double dpi)
{
    paintItems(
        p, items, dpi, [&](int f) -> const QFont & { return fonts[size_t(f)]; },
        [&](int f) { return ascentsMm[size_t(f)]; }, [&](quint32 i) -> const QImage & { return images[i]; });
}

} // namespace rpt
