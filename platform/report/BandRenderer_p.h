#pragma once
#include "PageModel.h"
#include "RunState_p.h"

#include <QDateTime>
#include <QLocale>
#include <vector>

namespace rpt {

class BarChart;
class DataPipeline;
class SubReport;
class TextComponent;

// Turns one band instance into page items, with the values the run holds
// for its components; where the items land on a page is the caller's.
class BandRenderer
{
public:
    // `main`: the report's pipeline, whose rows page bands may read by
    // number. Images go into `model`, texts are measured with its fonts.
    BandRenderer(RunState &state, PageModel &model, DataPipeline *main, const QDateTime &printTime);

    // Appends the band's items to `out`, placed at (`dx`, `dy`) relative to
    // the fragment's top, and returns the band's height (grown when it can
    // grow). `breaks` gets the heights where the band may be split over
    // pages (between lines of a memo, between a sub-report's rows). With
    // `row` >= 0 the main pipeline's fields are read at that row instead
    // of at its cursor.
    float render(const RunState::BandState &band, std::vector<PageItem> &out, std::vector<float> *breaks, float dx,
                 float dy, int row);

    // Where a band with a line key (Band::lineKey) leaves its line: the box
    // of its own items (not its sub-reports'), relative to the fragment's
    // top like its items, a band's line before those of its sub-reports.
    struct LineMark
    {
        QRectF box;
        quint64 key = 0;
    };
    // Null: no lines are kept (page bands, runs whose pages leave at once).
    void setLineMarks(std::vector<LineMark> *marks) { m_marks = marks; }

private:
    float renderSubReport(const SubReport &sub, const RunState::SubReportState &bands, std::vector<PageItem> &out,
                          std::vector<float> *breaks, float dx, float dy);
    void renderChart(const BarChart &chart, int font, std::vector<PageItem> &out, float x, float y);
    void addText(std::vector<PageItem> &out, const TextComponent &c, int font, float x, float y, float w, float h,
                 QString &&text, quint8 flags = 0);
    QVariant fieldValue(const RunState::ComponentState &s, int row) const;
    bool isZero(const QVariant &v) const;

    RunState &m_state;
    PageModel &m_model;
    DataPipeline *m_main;
    QDateTime m_printTime;
    QLocale m_locale;
    std::vector<LineMark> *m_marks = nullptr;
};

} // namespace rpt
