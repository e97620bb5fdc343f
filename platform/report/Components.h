#pragma once
#include "Font.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QPixmap;

namespace rpt {

class Band;
class CalcAccumulator;
class DataPipeline;
class Group;

enum class ComponentKind {
    Label, DBText, Memo, DBMemo, DBCalc, Variable, SystemVariable,
    Image, Line, Shape, CheckBox, SubReport, BarChart
};

// Something placed in a band. Geometry in millimetres from the band's top
// left corner (left, top, width, height).
class Component
{
public:
    explicit Component(const QRectF &mm) : geometry(mm) {}
    virtual ~Component() = default;
    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;

    virtual ComponentKind kind() const = 0;

    QString name;
    QRectF geometry;
    bool visible = true;
    int tag = 0;
};

// Anything that prints text.
class TextComponent : public Component
{
public:
    using Component::Component;

    Font font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    // An opaque text paints its box in `background` first.
    bool transparent = true;
    QColor background = Qt::white;
    // A text (each line of a memo) wider than the box is cut to it and ends
    // in an ellipsis, so that it never runs into the next column.
    bool elide = false;
};

// A component that reads a field of a pipeline (its band's pipeline unless
// one is given).
class DataAware
{
public:
    QString field;
    DataPipeline *pipeline = nullptr;
};

class Label : public TextComponent
{
public:
    Label(const QString &caption, const QRectF &mm) : TextComponent(mm), text(caption) {}
    ComponentKind kind() const override { return ComponentKind::Label; }
    QString text;
};

class DBText : public TextComponent, public DataAware
{
public:
    DBText(const QString &fieldName, const QRectF &mm) : TextComponent(mm) { field = fieldName; }
    ComponentKind kind() const override { return ComponentKind::DBText; }
    QString displayFormat;
    bool blankWhenZero = false;
};

// Text broken into lines at words; the box grows downward and stretches its
// band when the text needs more lines than fit.
class Memo : public TextComponent
{
public:
    Memo(const QString &content, const QRectF &mm) : TextComponent(mm), text(content) {}
    ComponentKind kind() const override { return ComponentKind::Memo; }
    QString text;
    bool stretch = true;
};

class DBMemo : public TextComponent, public DataAware
{
public:
    DBMemo(const QString &fieldName, const QRectF &mm) : TextComponent(mm) { field = fieldName; }
    ComponentKind kind() const override { return ComponentKind::DBMemo; }
    bool stretch = true;
};

enum class CalcType { Sum, Max, Min, Count, Average };

// A running calculation over a field, one step per row of its pipeline,
// cleared when its reset group starts (or only at the start of the run).
class DBCalc : public TextComponent, public DataAware
{
public:
    DBCalc(const QString &fieldName, CalcType type, const QRectF &mm)
        : TextComponent(mm), calcType(type) { field = fieldName; }
    ComponentKind kind() const override { return ComponentKind::DBCalc; }

    CalcType calcType;
    Group *resetGroup = nullptr;   // null: the whole report
    QString displayFormat;
    bool blankWhenZero = false;

    // The current value (0 before any row): the run that prepared the
    // report last keeps it, and it stays readable after that run.
    double value() const;

    // The run's side: value() reads these totals, which the run keeps for
    // this calculation in its own state (none: 0).
    void bindToRun(std::shared_ptr<const CalcAccumulator> totals) { m_totals = std::move(totals); }

private:
    std::shared_ptr<const CalcAccumulator> m_totals;
};

// A value computed by code when its band prints.
class Variable : public TextComponent
{
public:
    explicit Variable(const QRectF &mm) : TextComponent(mm) {}
    ComponentKind kind() const override { return ComponentKind::Variable; }

    std::function<QVariant()> onCalc;
    QString displayFormat;
    bool blankWhenZero = false;

    // What onCalc gave when the band last printed, in the run that
    // prepared the report last (null before).
    QVariant value() const { return m_value ? *m_value : QVariant(); }

    // The run's side: value() reads this value, which the run keeps for
    // this variable in its own state.
    void bindToRun(std::shared_ptr<const QVariant> value) { m_value = std::move(value); }

private:
    std::shared_ptr<const QVariant> m_value;
};

enum class SystemVar { PrintDateTime, PrintDate, PrintTime, PageNumber, PageCount };

class SystemVariable : public TextComponent
{
public:
    SystemVariable(SystemVar v, const QRectF &mm) : TextComponent(mm), variable(v) {}
    ComponentKind kind() const override { return ComponentKind::SystemVariable; }
    SystemVar variable;
    QString displayFormat;   // for the date and time kinds
};

class Image : public Component
{
public:
    explicit Image(const QRectF &mm) : Component(mm) {}
    ComponentKind kind() const override { return ComponentKind::Image; }

    // Stretched to the box without keeping its proportions; otherwise
    // scaled to fit, proportions kept, centred when `center`.
    bool stretch = true;
    bool center = true;

    void setPicture(const QImage &img) { m_picture = img; }
    void setPicture(const QPixmap &pix);
    void clearPicture() { m_picture = QImage(); }
    const QImage &picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

private:
    QImage m_picture;
};

enum class LinePosition { Top, Bottom, Left, Right };

// A horizontal (Top/Bottom) or vertical (Left/Right) line along one edge of
// its box.
class Line : public Component
{
public:
    Line(const QRectF &mm, LinePosition p) : Component(mm), position(p) {}
    ComponentKind kind() const override { return ComponentKind::Line; }
    LinePosition position;
    double weight = 0.75;   // points
    QColor color = Qt::black;
};

class Shape : public Component
{
public:
    explicit Shape(const QRectF &mm) : Component(mm) {}
    ComponentKind kind() const override { return ComponentKind::Shape; }
    QColor fill = Qt::white;       // invalid colour: not filled
    bool border = true;
    QColor borderColor = Qt::black;
    double borderWeight = 0.75;    // points
};

class CheckBox : public Component
{
public:
    CheckBox(const QRectF &mm, bool isChecked) : Component(mm), checked(isChecked) {}
    ComponentKind kind() const override { return ComponentKind::CheckBox; }
    bool checked;
    QColor color = Qt::black;
};

// A report inside a band, over its own pipeline: its title band, one detail
// band per row of its pipeline and its summary band, stacked from the
// component's top; the band that holds it grows to hold them, and the rows
// may continue on the next page.
class SubReport : public Component
{
public:
    SubReport(const QRectF &mm, DataPipeline *dataPipeline);
    ~SubReport() override;
    ComponentKind kind() const override { return ComponentKind::SubReport; }

    DataPipeline *pipeline;
    Band &title() { return *m_title; }
    Band &detail() { return *m_detail; }
    Band &summary() { return *m_summary; }
    const Band &title() const { return *m_title; }
    const Band &detail() const { return *m_detail; }
    const Band &summary() const { return *m_summary; }

private:
    std::unique_ptr<Band> m_title, m_detail, m_summary;
};

} // namespace rpt
