/*
 * Turns categories and series into a flat list of rectangles, lines and texts in millimetres,
 * without painting anything. The layout first sums each category's stacks to find the amounts the
 * axis must span, then formats and measures the tick labels, whose widest text fixes the plot's
 * left edge. Bars, captions and legend are placed from there. Marks painted in list order put bars
 * over the grid.
 */
#include "BarChart.h"
#include "DisplayFormat.h"

#include <algorithm>
#include <cmath>

namespace rpt {

QColor BarChart::paletteColor(int index)
{
    static const QRgb palette[] = {0x1f4e79, 0xc55a11, 0x548235, 0xbf9000, 0x7030a0, 0x7f7f7f, 0x2e75b6, 0xa50021};
    // The palette repeats: index 8 gets the first colour again.
    return QColor::fromRgb(palette[size_t(index) % std::size(palette)]);
}

BarChart::Axis BarChart::axis(double low, double high)
{
    // Zero always belongs to the axis, since the bars start from it.
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (high - low <= 0)
        return {0, 1, 1};
    const double rough = (high - low) / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Ten is the step when 1, 2 and 5 are all too small. For 0 to 870, rough is 174 and power 100,
    // so 2 gives a step of 200 and the axis ends at 1000.
    double step = 10 * power;
    for (double f : {1.0, 2.0, 5.0})
        if (f * power >= rough) {
            step = f * power;
            break;
        }
    // The tolerance keeps a quotient a rounding error past a whole number from adding an empty
    // step.
    return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step};
}

std::vector<BarChart::Mark> BarChart::layOut(const std::function<double(const QString &)> &textWidthMm,
                                             double lineHeightMm) const
{
    std::vector<Mark> marks;
    const double w = geometry.width(), h = geometry.height();
    const int n = int(categories.size());

    // The stacks' ends decide the axis.
    double low = 0, high = 0;
    for (int c = 0; c < n; ++c) {
        double up = 0, down = 0;
        for (const Series &s : series) {
            const double v = size_t(c) < s.values.size() ? s.values[size_t(c)] : 0.0;
            (v >= 0 ? up : down) += v;
        }
        high = std::max(high, up);
        low = std::min(low, down);
    }
    const Axis a = axis(low, high);
    // With a step of 0.5, whole-number labels would repeat.
    const DisplayFormat format(a.step >= 1 ? axisFormat : QStringLiteral("#,0.00"));
    QStringList ticks;
    double tickWidth = 0;
    // Rounded, because a quotient just under a whole number would lose the last tick if truncated.
    const int tickCount = int(std::lround((a.high - a.low) / a.step));
    for (int t = 0; t <= tickCount; ++t) {
        ticks << format.formatNumber(a.low + t * a.step);
        tickWidth = std::max(tickWidth, textWidthMm(ticks.last()));
    }

    const double lh = lineHeightMm;
    const double plotLeft = tickWidth + 1.5;
    const double plotRight = std::max(plotLeft + 10.0, w - legendWidth - 3.0);
    // Leaves room for the upper half of the top tick's label.
    const double plotTop = lh / 2;
    const double plotBottom = std::max(plotTop + 10.0, h - lh - 1.5);
    // The divisor is never zero: axis() gives 0 to 1 when all amounts are zero.
    auto yOf = [&](double v) { return plotBottom - (v - a.low) / (a.high - a.low) * (plotBottom - plotTop); };

    // Grid and amounts, the zero line drawn over the bars at the end.
    for (int t = 0; t <= tickCount; ++t) {
        const double y = yOf(a.low + t * a.step);
        marks.push_back({Mark::Line, QRectF(plotLeft, y, plotRight - plotLeft, 0), QColor(200, 200, 200), {}, {}});
        marks.push_back({Mark::Text, QRectF(0, y - lh / 2, tickWidth, lh), Qt::black, ticks[t], Qt::AlignRight});
    }
    marks.push_back({Mark::Line, QRectF(plotLeft, plotTop, 0, plotBottom - plotTop), Qt::black, {}, {}});

    const double slot = n > 0 ? (plotRight - plotLeft) / n : 0;
    for (int c = 0; c < n; ++c) {
        const double left = plotLeft + c * slot;
        const double barLeft = left + slot * 0.2, barWidth = slot * 0.6;
        double up = 0, down = 0;
        for (size_t i = 0; i < series.size(); ++i) {
            const Series &s = series[i];
            const double v = size_t(c) < s.values.size() ? s.values[size_t(c)] : 0.0;
            if (v == 0)
                continue;
            // A reference, so each value moves the end of its own stack: 3, -2, 4 span 0 to 3, 0
            // to -2 and 3 to 7.
            double &base = v > 0 ? up : down;
            const double y0 = yOf(base), y1 = yOf(base + v);
            base += v;
            const QColor color = s.color.isValid() ? s.color : paletteColor(int(i));
            marks.push_back({Mark::Rect, QRectF(barLeft, std::min(y0, y1), barWidth, std::fabs(y1 - y0)), color, {}, {}});
        }
        marks.push_back({Mark::Text, QRectF(left, plotBottom + 1.0, slot, lh), Qt::black, categories[c],
                         Qt::AlignHCenter});
    }
    marks.push_back({Mark::Line, QRectF(plotLeft, yOf(0), plotRight - plotLeft, 0), Qt::black, {}, {}});

    // The legend, top down, in the stacking order.
    const double legendLeft = plotRight + 3.0;
    const double square = std::min(3.0, lh * 0.8);
    for (size_t i = 0; i < series.size(); ++i) {
        const double y = plotTop + double(i) * (lh + 1.0);
        // Entries that would pass the box's bottom are left out; their bars still print.
        if (y + lh > h)
            break;
        const QColor color = series[i].color.isValid() ? series[i].color : paletteColor(int(i));
        marks.push_back({Mark::Rect, QRectF(legendLeft, y + (lh - square) / 2, square, square), color, {}, {}});
        marks.push_back({Mark::Text, QRectF(legendLeft + square + 1.5, y, w - legendLeft - square - 1.5, lh), Qt::black,
                         series[i].name, Qt::AlignLeft});
    }
    return marks;
}

} // namespace rpt
