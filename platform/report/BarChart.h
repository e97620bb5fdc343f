#pragma once
#include "Components.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace rpt {

// A stacked bar chart: one bar per category, each bar made of the series'
// values stacked in order (positive ones up from zero, negative ones down),
// an amount axis with grid lines on the left, the categories' captions under
// the bars and a legend on the right. It prints as rectangles, lines and
// texts, so every device draws it as it draws the rest of the page; its
// texts use the component's font.
class BarChart : public TextComponent
{
public:
    explicit BarChart(const QRectF &mm) : TextComponent(mm) {}
    ComponentKind kind() const override { return ComponentKind::BarChart; }

    struct Series
    {
        QString name;
        QColor color;                // invalid: the palette's colour for its place
        std::vector<double> values;  // one per category; missing ones count 0
    };
    QStringList categories;
    std::vector<Series> series;
    // The amounts on the axis; whole steps print without decimals.
    QString axisFormat = QStringLiteral("#,0");
    double legendWidth = 62.0;   // mm

    // Distinct colours that print apart in grey too, the i-th of them.
    static QColor paletteColor(int index);

    // What the chart prints, from its box's top left corner.
    struct Mark
    {
        enum Kind { Rect, Line, Text };
        Kind kind = Rect;
        QRectF mm;   // a line: horizontal when its height is 0, else vertical
        QColor color;
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    std::vector<Mark> layOut(const std::function<double(const QString &)> &textWidthMm, double lineHeightMm) const;

    // The axis' steps for amounts from `low` to `high`: a round step (1, 2
    // or 5 times a power of ten) giving at most about five steps, and the
    // ends moved out to whole steps.
    struct Axis
    {
        double low = 0, high = 1, step = 1;
    };
    static Axis axis(double low, double high);
};

} // namespace rpt
