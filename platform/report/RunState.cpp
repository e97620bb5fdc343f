/*
 * Resolves a report's bands, components and groups into flat tables before a run, so that printing
 * works with indices instead of looking up fields by name. prepare() opens the pipelines and fills
 * the tables, going down into sub-reports by recursion; a missing field or pipeline throws there,
 * before any row is printed. Calculated components are also listed by index, and resetCalcs() and
 * stepCalcs() work through such lists. closePipelines() ends what prepare() began.
 */
#include "RunState_p.h"
#include "CalcAccumulator_p.h"
#include "DataPipeline.h"
#include "FontTable.h"
#include "Report.h"
#include "ReportError.h"

#include <algorithm>

namespace rpt {

RunState::RunState(Report &report, FontTable &fonts)
    : m_report(report), m_fonts(fonts)
{
}

RunState::~RunState() = default;

void RunState::prepare(DataPipeline *main)
{
    openPipeline(main);
    const auto &groups = m_report.groups();
    // Sized before any band is prepared: a calculated component adds itself to the `resets` of its
    // group while its band is prepared.
    m_groups.assign(groups.size(), {});
    m_reportBands.title = prepareBand(m_report.title(), main, m_mainCalcs);
    m_reportBands.pageHeader = prepareBand(m_report.pageHeader(), main, m_mainCalcs);
    m_reportBands.columnHeader = prepareBand(m_report.columnHeader(), main, m_mainCalcs);
    m_reportBands.detail = prepareBand(m_report.detail(), main, m_mainCalcs);
    m_reportBands.summary = prepareBand(m_report.summary(), main, m_mainCalcs);
    m_reportBands.pageFooter = prepareBand(m_report.pageFooter(), main, m_mainCalcs);
    for (size_t g = 0; g < groups.size(); ++g) {
        m_groups[g].header = prepareBand(groups[g]->header(), main, m_mainCalcs);
        m_groups[g].footer = prepareBand(groups[g]->footer(), main, m_mainCalcs);
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group &group = *groups[g];
        // A report without groups may have no main pipeline at all; a group needs one, since its
        // break field is looked up there.
        if (!main)
            throw ReportError(QStringLiteral("Grupo por %1 sem pipeline no relatório.").arg(group.breakField));
        const int f = main->fieldIndex(group.breakField);
        if (f < 0)
            throw ReportError(
                QStringLiteral("Campo %1 não encontrado no pipeline %2.").arg(group.breakField, main->name));
        m_groups[g].breakField = f;
        if (!group.outlineField.isEmpty()) {
            const int caption = main->fieldIndex(group.outlineField);
            if (caption < 0)
                throw ReportError(
                    QStringLiteral("Campo %1 não encontrado no pipeline %2.").arg(group.outlineField, main->name));
            m_groups[g].captionField = caption;
        }
    }
}

void RunState::openPipeline(DataPipeline *p)
{
    // Each pipeline is opened and listed once, however many components use it; null is ignored.
    if (!p || std::find(m_opened.begin(), m_opened.end(), p) != m_opened.end())
        return;
    if (!p->isOpen())
        p->open();
    // One that was open already is listed too, so closeAtEnd decides for it as well.
    m_opened.push_back(p);
}

void RunState::closePipelines()
{
    for (DataPipeline *p : m_opened) {
        if (p->closeAtEnd)
            p->close();
    }
    m_opened.clear();
}

// Gives the band a contiguous block of component states and returns its index in m_bands.
int RunState::prepareBand(Band &band, DataPipeline *owner, CalcList &calcs)
{
    const auto &components = band.components();
    BandState b;
    b.band = &band;
    b.first = quint32(m_components.size());
    b.count = quint32(components.size());
    // A sub-report's bands take their states after these.
    m_components.resize(m_components.size() + components.size());
    for (quint32 i = 0; i < b.count; ++i)
        prepareComponent(*components[i], b.first + i, owner, calcs);
    // Added after its components, so the bands of a sub-report inside come first: for a title
    // holding one sub-report, those take 0, 1 and 2 and the title 3. Callers must keep the
    // returned index rather than count on an order.
    m_bands.push_back(b);
    return int(m_bands.size()) - 1;
}

void RunState::prepareComponent(Component &c, quint32 index, DataPipeline *owner, CalcList &calcs)
{
    // Filled as a local and stored at the end: preparing a sub-report enlarges m_components, which
    // would leave a reference into it dangling.
    ComponentState s;
    s.component = &c;
    if (auto *t = dynamic_cast<TextComponent *>(&c))
        s.font = m_fonts.indexOf(t->font);
    if (auto *d = dynamic_cast<DataAware *>(&c)) {
        // The component's own pipeline wins; otherwise it reads from the one its band belongs to.
        s.pipeline = d->pipeline ? d->pipeline : owner;
        if (!s.pipeline)
            throw ReportError(QStringLiteral("O componente %1 (campo %2) não tem pipeline.").arg(c.name, d->field));
        openPipeline(s.pipeline);
        s.field = s.pipeline->fieldIndex(d->field);
        if (s.field < 0)
            throw ReportError(
                QStringLiteral("Campo %1 não encontrado no pipeline %2.").arg(d->field, s.pipeline->name));
    }
    switch (c.kind()) {
    case ComponentKind::DBText:
        s.format = DisplayFormat(static_cast<DBText &>(c).displayFormat);
        break;
    case ComponentKind::DBCalc: {
        auto &calc = static_cast<DBCalc &>(c);
        s.format = DisplayFormat(calc.displayFormat);
        // State and component share this accumulator, so the component is bound to the very totals
        // that stepCalcs() adds to.
        s.totals = std::make_shared<CalcAccumulator>();
        calc.bindToRun(s.totals);
        // `calcs` is the list of the report or sub-report being prepared, which keeps their totals
        // apart when rows are stepped.
        calcs.push_back(index);
        if (calc.resetGroup) {
            const auto &groups = m_report.groups();
            for (size_t g = 0; g < groups.size(); ++g) {
                // Compared by address: a reset group that is not one of this report's matches
                // nothing, and the total is then not reset by a group.
                if (groups[g].get() == calc.resetGroup)
                    m_groups[g].resets.push_back(index);
            }
        }
        break;
    }
    case ComponentKind::Variable: {
        auto &v = static_cast<Variable &>(c);
        s.format = DisplayFormat(v.displayFormat);
        s.value = std::make_shared<QVariant>();
        v.bindToRun(s.value);
        break;
    }
    case ComponentKind::SystemVariable: {
        const auto &v = static_cast<const SystemVariable &>(c);
        QString pattern = v.displayFormat;
        if (pattern.isEmpty()) {
            pattern = v.variable == SystemVar::PrintDate   ? QStringLiteral("dd/mm/yyyy")
                      : v.variable == SystemVar::PrintTime ? QStringLiteral("hh:nn:ss")
                                                           : QStringLiteral("dd/mm/yyyy hh:nn");
        }
        s.format = DisplayFormat(pattern);
        if (v.variable == SystemVar::PageCount)
            m_printsPageCount = true;
        break;
    }
    case ComponentKind::SubReport: {
        auto &sub = static_cast<SubReport &>(c);
        openPipeline(sub.pipeline);
        // Also a local until its bands are done, because a sub-report nested in them adds to
        // m_subReports first.
        SubReportState bands;
        bands.title = prepareBand(sub.title(), sub.pipeline, bands.calcs);
        bands.detail = prepareBand(sub.detail(), sub.pipeline, bands.calcs);
        bands.summary = prepareBand(sub.summary(), sub.pipeline, bands.calcs);
        m_subReports.push_back(std::move(bands));
        s.subReport = int(m_subReports.size()) - 1;
        break;
    }
    default:
        break;
    }
    m_components[index] = std::move(s);
}

// The lists hold only DBCalc components, the kind that is given totals, so the pointer is set.
void RunState::resetCalcs(const CalcList &calcs)
{
    for (quint32 i : calcs)
        m_components[i].totals->reset();
}

// Adds the value of each pipeline's current row to its total, so it has to run once per row, while
// the pipeline stands on it. Nulls are left out of every type, counts included.
void RunState::stepCalcs(const CalcList &calcs)
{
    for (quint32 i : calcs) {
        ComponentState &s = m_components[i];
        const QVariant v = s.pipeline->value(s.field);
        if (v.isNull())
            continue;
        const CalcType type = static_cast<const DBCalc *>(s.component)->calcType;
        // Counting needs no number, so texts that would not convert are counted too.
        if (type == CalcType::Count) {
            s.totals->step(type, 0);
            continue;
        }
        bool ok = true;
        // Numbers may arrive as text: " 12.5 " adds 12.5, while "abc" or "1,5" does not convert
        // and leaves the total as it was.
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (ok)
            s.totals->step(type, d);
    }
}

} // namespace rpt
