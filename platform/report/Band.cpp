/*
 * Creates a band's components with a common pattern: add() builds and stores one, styled() sets
 * the font and alignment that the text kinds share, and the rest is set through the reference. The
 * band owns the components, and each sits in its own allocation, so a returned reference stays
 * good while more are added.
 */
#include "Band.h"

namespace rpt {

namespace {

// A template, so the concrete type comes back and the caller can go on to set fields such as
// displayFormat.
template <class T>
T &styled(T &c, const Font &font, Qt::Alignment align)
{
    c.font = font;
    c.alignment = align;
    return c;
}

} // namespace

Label &Band::addLabel(const QString &text, const QRectF &mm, const Font &font, Qt::Alignment align)
{
    return styled(add<Label>(text, mm), font, align);
}

DBText &Band::addDBText(const QString &field, const QRectF &mm, const Font &font, Qt::Alignment align,
                        const QString &displayFormat)
{
    DBText &t = styled(add<DBText>(field, mm), font, align);
    t.displayFormat = displayFormat;
    return t;
}

Memo &Band::addMemo(const QString &text, const QRectF &mm, const Font &font)
{
    return styled(add<Memo>(text, mm), font, Qt::AlignLeft);
}

DBMemo &Band::addDBMemo(const QString &field, const QRectF &mm, const Font &font)
{
    return styled(add<DBMemo>(field, mm), font, Qt::AlignLeft);
}

DBCalc &Band::addDBCalc(const QString &field, CalcType type, const QRectF &mm, const Font &font,
                        Qt::Alignment align, const QString &displayFormat)
{
    DBCalc &c = styled(add<DBCalc>(field, type, mm), font, align);
    c.displayFormat = displayFormat;
    return c;
}

// The value comes from onCalc, which the caller sets on the returned reference; without it the
// variable prints as a null value.
Variable &Band::addVariable(const QRectF &mm, const Font &font, Qt::Alignment align, const QString &displayFormat)
{
    Variable &v = styled(add<Variable>(mm), font, align);
    v.displayFormat = displayFormat;
    return v;
}

SystemVariable &Band::addSystemVariable(SystemVar var, const QRectF &mm, const Font &font, Qt::Alignment align,
                                        const QString &displayFormat)
{
    SystemVariable &v = styled(add<SystemVariable>(var, mm), font, align);
    v.displayFormat = displayFormat;
    return v;
}

Image &Band::addImage(const QRectF &mm) { return add<Image>(mm); }

Line &Band::addLine(const QRectF &mm, LinePosition position, double weightPt)
{
    Line &l = add<Line>(mm, position);
    l.weight = weightPt;
    return l;
}

// An invalid colour as `fill` leaves the shape unfilled.
Shape &Band::addShape(const QRectF &mm, const QColor &fill, bool border)
{
    Shape &s = add<Shape>(mm);
    s.fill = fill;
    s.border = border;
    return s;
}

CheckBox &Band::addCheckBox(const QRectF &mm, bool checked) { return add<CheckBox>(mm, checked); }

// With a null pipeline the sub-report prints its title and summary and no detail.
SubReport &Band::addSubReport(const QRectF &mm, DataPipeline *pipeline) { return add<SubReport>(mm, pipeline); }

Component *Band::find(const QString &name) const
{
    for (const auto &c : m_components) {
        if (c->name == name)
            return c.get();
    }
    return nullptr;
}

} // namespace rpt
