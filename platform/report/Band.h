#pragma once
#include "Components.h"

#include <functional>
#include <memory>
#include <vector>

namespace rpt {

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// A horizontal strip of a layout, as wide as the printable area. A band
// whose `canGrow` is set stretches to hold memos and sub-reports.
class Band
{
public:
    Band(BandKind k, double heightMm) : height(heightMm), m_kind(k) {}
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandKind kind() const { return m_kind; }

    double height;              // mm, as designed
    bool visible = true;        // a before-print handler may switch it off
    bool canGrow = true;
    // The band prints the report's column captions itself: a page whose body
    // opens with it needs no column header (see Report::columnHeader).
    bool printsColumnHeader = false;
    std::function<void()> beforePrint;
    // Each instance of the band is a line of its data row on the page, keyed
    // by what this returns (read from the row the band prints): a preview
    // keeps where each such line landed (PageModel::lines). Files and the
    // printer get nothing of it.
    std::function<quint64()> lineKey;

    // Components print in the order they were added (later ones on top).
    template <class T, class... Args>
    T &add(Args &&...args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T &ref = *c;
        m_components.push_back(std::move(c));
        return ref;
    }

    Label &addLabel(const QString &text, const QRectF &mm, const Font &font = {},
                    Qt::Alignment align = Qt::AlignLeft);
    DBText &addDBText(const QString &field, const QRectF &mm, const Font &font = {},
                      Qt::Alignment align = Qt::AlignLeft, const QString &displayFormat = {});
    Memo &addMemo(const QString &text, const QRectF &mm, const Font &font = {});
    DBMemo &addDBMemo(const QString &field, const QRectF &mm, const Font &font = {});
    DBCalc &addDBCalc(const QString &field, CalcType type, const QRectF &mm, const Font &font = {},
                      Qt::Alignment align = Qt::AlignRight, const QString &displayFormat = {});
    Variable &addVariable(const QRectF &mm, const Font &font = {}, Qt::Alignment align = Qt::AlignRight,
                          const QString &displayFormat = {});
    SystemVariable &addSystemVariable(SystemVar v, const QRectF &mm, const Font &font = {},
                                      Qt::Alignment align = Qt::AlignLeft, const QString &displayFormat = {});
    Image &addImage(const QRectF &mm);
    Line &addLine(const QRectF &mm, LinePosition position = LinePosition::Top, double weightPt = 0.75);
    Shape &addShape(const QRectF &mm, const QColor &fill = Qt::white, bool border = true);
    CheckBox &addCheckBox(const QRectF &mm, bool checked = false);
    SubReport &addSubReport(const QRectF &mm, DataPipeline *pipeline);

    const std::vector<std::unique_ptr<Component>> &components() const { return m_components; }
    // First component with this name, or null.
    Component *find(const QString &name) const;

private:
    BandKind m_kind;
    std::vector<std::unique_ptr<Component>> m_components;
};

// A break on a field of the report's pipeline: the header prints before the
// first row of each run of equal values, the footer after the last.
class Group
{
public:
    explicit Group(const QString &field) : breakField(field) {}
    Group(const Group &) = delete;
    Group &operator=(const Group &) = delete;

    QString breakField;
    // A group that does not fit on the rest of the page starts on a new one
    // when it fits on a fresh page.
    bool keepTogether = false;
    // Each run of the group gets a node in the report's outline (the
    // preview's outline panel, the PDF's bookmarks) captioned with this
    // field's value, with the pages the group prints on under it. Empty:
    // no nodes.
    QString outlineField;
    void setOutline(const QString &captionField) { outlineField = captionField; }

    Band &header() { return m_header; }
    Band &footer() { return m_footer; }
    const Band &header() const { return m_header; }
    const Band &footer() const { return m_footer; }

private:
    Band m_header{BandKind::GroupHeader, 0};
    Band m_footer{BandKind::GroupFooter, 0};
};

} // namespace rpt
