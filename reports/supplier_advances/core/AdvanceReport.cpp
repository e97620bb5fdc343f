#include "AdvanceReport.h"
#include "AgeingFiles.h"
#include "LedgerView.h"
#include "StatementBinding.h"
#include "Statements.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/output/ListingWriter.h"
#include "platform/output/OutputFile.h"
#include "platform/report/BarChart.h"
#include "platform/report/Components.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report_data/DBPipeline.h"
#include "session/UtilRotinas.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScopeGuard>

namespace advances {

namespace {

std::unique_ptr<db::Query> statement(const QString &name)
{
    auto q = std::make_unique<db::Query>(nullptr, QStringLiteral("Data_Base"));
    q->setObjectName(name);
    q->setSql(advances::reportStatement(name));
    return q;
}

// The logo of the session's company, loaded into the image once.
void loadLogo(rpt::Image &image)
{
    if (!image.visible || image.tag != 0)
        return;
    image.tag = 1;
    try {
        if (std::optional<QImage> logo = RetornaLogotipoEmpresa())
            image.setPicture(*logo);
    } catch (...) {
        // No logo then; the report prints without it.
    }
}

QString userCaption()
{
    return QCoreApplication::translate("TF_RelAcompanhamentoAdiantFornec", "Usuário: ") + RetornaUsuarioBanco();
}

} // namespace

AdvanceReport::AdvanceReport()
    : m_companies(statement(QStringLiteral("Q_Empresa"))), m_master(statement(QStringLiteral("Q_Relatorio"))),
      m_movements(statement(QStringLiteral("Q_SubRelatorio"))),
      m_lines(statement(QStringLiteral("Q_RelatorioSintetico"))),
      m_ledger(statement(QStringLiteral("Q_Conciliacao")))
{
    Q_Empresa = m_companies.get();
    Q_Relatorio = m_master.get();
    Q_SubRelatorio = m_movements.get();
    Q_RelatorioSintetico = m_lines.get();
    Q_Conciliacao = m_ledger.get();

    ppDBPipeline1 = std::make_unique<rpt::DBPipeline>(Q_Relatorio, QStringLiteral("ppDBPipeline1"));
    ppDBPipeline1->closeAtEnd = true;
    ppDBPipeline2 = std::make_unique<rpt::DBPipeline>(Q_RelatorioSintetico, QStringLiteral("ppDBPipeline2"));
    ppDBPipeline3 = std::make_unique<rpt::DBPipeline>(Q_SubRelatorio, QStringLiteral("ppDBPipeline3"));

    ppReport1 = std::make_unique<rpt::Report>(QStringLiteral("ppReport1"));
    m_analytic = advances::AnalyticLayout::build(*ppReport1, ppDBPipeline1.get(), ppDBPipeline3.get());
    ppReport2 = std::make_unique<rpt::Report>(QStringLiteral("ppReport2"));
    m_synthetic = advances::SyntheticLayout::build(*ppReport2, ppDBPipeline2.get());
    ppAgeingLines = std::make_unique<rpt::MemoryPipeline>(AgeingLayout::lineFields(), QStringLiteral("ppAgeingLines"));
    ppAgeingHeader =
        std::make_unique<rpt::MemoryPipeline>(AgeingLayout::headerFields(), QStringLiteral("ppAgeingHeader"));
    ppReport3 = std::make_unique<rpt::Report>(QStringLiteral("ppReport3"));
    m_ageing = advances::AgeingLayout::build(*ppReport3, ppAgeingLines.get(), ppAgeingHeader.get());
    ppDBPipelineConciliacao =
        std::make_unique<rpt::DBPipeline>(Q_Conciliacao, QStringLiteral("ppDBPipelineConciliacao"));
    ppReportConciliacao = std::make_unique<rpt::Report>(QStringLiteral("ppReportConciliacao"));
    m_reconciliation = advances::ReconciliationLayout::build(*ppReportConciliacao, ppDBPipelineConciliacao.get());

    Q_Relatorio->beforeOpen = [this](db::Query &q) { Q_RelatorioBeforeOpen(q); };
    Q_SubRelatorio->beforeOpen = [this](db::Query &q) { Q_SubRelatorioBeforeOpen(q); };
    Q_RelatorioSintetico->beforeOpen = [this](db::Query &q) { Q_RelatorioSinteticoBeforeOpen(q); };
    ppReport1->beforePrint = [this] { ppReport1BeforePrint(); };
    m_analytic.ppDetailBand1->beforePrint = [this] { ppDetailBand1BeforePrint(); };
    ppReport2->beforePrint = [this] { ppReport2BeforePrint(); };
    ppReport2->detail().beforePrint = [this] { reportProgress(*ppReport2); };
    ppReport3->beforePrint = [this] { ppReport3BeforePrint(); };
    Q_Conciliacao->beforeOpen = [this](db::Query &q) { Q_ConciliacaoBeforeOpen(q); };
    ppReportConciliacao->beforePrint = [this] { ppReportConciliacaoBeforePrint(); };
    auto showRow = ppReportConciliacao->detail().beforePrint;
    ppReportConciliacao->detail().beforePrint = [this, showRow] {
        showRow();
        reportProgress(*ppReportConciliacao);
    };
}

AdvanceReport::~AdvanceReport()
{
    endRun();
    // The layouts point into the pipelines and the pipelines at the queries.
    ppReport1.reset();
    ppReport2.reset();
    ppReport3.reset();
    ppReportConciliacao.reset();
    ppDBPipelineConciliacao.reset();
    ppDBPipeline1.reset();
    ppDBPipeline2.reset();
    ppDBPipeline3.reset();
}

bool AdvanceReport::companyPermitted(qint64 company)
{
    if (!Q_Empresa->isOpen())
        Q_Empresa->open();
    const int field = Q_Empresa->fieldIndex(QStringLiteral("codigo"));
    for (int row = 0; row < Q_Empresa->recordCount(); ++row)
        if (Q_Empresa->valueAt(row, field).toLongLong() == company)
            return true;
    return false;
}

rpt::Report &AdvanceReport::report(Listing listing) const
{
    switch (listing) {
    case Listing::Analytic: return *ppReport1;
    case Listing::Ageing: return *ppReport3;
    case Listing::Reconciliation: return *ppReportConciliacao;
    case Listing::Synthetic: break;
    }
    return *ppReport2;
}

db::Query *AdvanceReport::listingQuery(Listing listing) const
{
    switch (listing) {
    case Listing::Analytic:
    case Listing::Ageing: return Q_Relatorio;
    case Listing::Reconciliation: return Q_Conciliacao;
    case Listing::Synthetic: break;
    }
    return Q_RelatorioSintetico;
}

// --- the runs ---------------------------------------------------------------------------

namespace {

std::function<void()> &betweenStatementsHook()
{
    static std::function<void()> hook;
    return hook;
}

// Movement rows come in the master listing's order: supplier (by code, or
// by name then code), company, date, number, advance. A movement row of a
// later supplier, company or date than the master row's cannot precede that
// advance's rows. Only codes and dates are compared (the server's order of
// names is its own): in the alphabetic order a row of another supplier
// right after one of the master row's supplier ends that supplier's rows.
std::function<bool(const db::Query &, int)> movementsPast(const db::Query &master, SupplierOrder order)
{
    struct Key
    {
        double supplier, company;
        QDateTime date;
    };
    const Key wanted{master.value(QStringLiteral("codigo_fornecedor")).toDouble(),
                     master.value(QStringLiteral("codigo_empresa")).toDouble(),
                     master.value(QStringLiteral("data")).toDateTime()};
    // The fields are looked up on the first call, once the movements have
    // them, not for every row the rule passes.
    int supplierAt = -1, companyAt = -1, dateAt = -1;
    return [=](const db::Query &q, int row) mutable {
        if (supplierAt < 0) {
            supplierAt = q.fieldIndex(QStringLiteral("codigo_fornecedor"));
            companyAt = q.fieldIndex(QStringLiteral("codigo_empresa"));
            dateAt = q.fieldIndex(QStringLiteral("data"));
        }
        const double supplier = q.heldValue(row, supplierAt).toDouble();
        if (supplier != wanted.supplier) {
            if (order == SupplierOrder::Numeric)
                return supplier > wanted.supplier;
            return row > q.firstHeldRow() && q.heldValue(row - 1, supplierAt).toDouble() == wanted.supplier;
        }
        const double company = q.heldValue(row, companyAt).toDouble();
        if (company != wanted.company)
            return company > wanted.company;
        return q.heldValue(row, dateAt).toDateTime() > wanted.date;
    };
}

} // namespace

void AdvanceReport::setBetweenStatementsHook(std::function<void()> hook)
{
    betweenStatementsHook() = std::move(hook);
}

void AdvanceReport::endRun()
{
    // Rows read whole stay with their statement; one still streaming is
    // closed with the snapshot.
    m_snapshot.reset();
    for (db::Query *q : m_onePass)
        q->setUnidirectional(false);
    m_onePass.clear();
}

void AdvanceReport::prepare(const Filters &filters, bool withMovements, bool onePass)
{
    // A listing's rows read during a run (an export from its preview) come
    // from the run's moment of the books; a new run takes a new one.
    if (withMovements)
        endRun();
    if (filters.listing == Listing::Ageing) {
        prepareAgeing(filters);
        return;
    }
    if (onePass) {
        // The master rows are read as the pages are laid out instead of all
        // at once, and the server works on them while the client lays out.
        // The movements too stream, on their second session, in the
        // master's order: each advance's run of them is taken as its
        // master row prints.
        m_onePass.push_back(listingQuery(filters.listing));
        if (filters.analytic())
            m_onePass.push_back(Q_SubRelatorio);
        for (db::Query *q : m_onePass)
            q->setUnidirectional(true);
    }
    m_filters = filters;
    if (filters.listing == Listing::Reconciliation) {
        // Nothing is read or printed from a ledger the report cannot read.
        checkLedgerView(Q_Conciliacao->databaseAlias());
        Q_Conciliacao->close();
        bindRun(*Q_Conciliacao, filters);
        m_reconciliation.pending->checked = filters.pending;
        m_reconciliation.settled->checked = filters.settled;
    } else if (filters.analytic()) {
        Q_Relatorio->close();
        bindRun(*Q_Relatorio, filters);
        m_analytic.myCheckBox1->checked = filters.pending;
        m_analytic.myCheckBox2->checked = filters.settled;
        if (!withMovements)
            return;
        Q_SubRelatorio->close();
        bindRun(*Q_SubRelatorio, filters);
        // Two statements, one moment: an instalment posted between them
        // would otherwise show in one and not in the other.
        if (db::Database *data = db::Database::find(QStringLiteral("Data_Base")))
            m_snapshot = std::make_unique<db::ReadSnapshot>(*data);
        // The movement rows are read once per run and split per advance
        // by the row filter while the layout prints. They are read on a
        // second session while the master statement runs on this one; the
        // layout takes them when it opens their pipeline.
        Q_SubRelatorio->setFiltered(false);
        Q_SubRelatorio->openInBackground();
        if (betweenStatementsHook())
            betweenStatementsHook()();
    } else {
        Q_RelatorioSintetico->close();
        bindRun(*Q_RelatorioSintetico, filters);
        m_synthetic.myCheckBox3->checked = filters.pending;
        m_synthetic.myCheckBox4->checked = filters.settled;
    }
}

void AdvanceReport::writePdf(const Filters &filters, const QString &file)
{
    // The file is written front to back.
    const auto ended = qScopeGuard([this] { endRun(); });
    prepare(filters, true, true);
    rpt::Report &r = report(filters.listing);
    r.deviceType = rpt::DevicePdfFile;
    r.outputFileName = file;
    r.showPrintDialog = false;
    r.printToPdf(file);
}

db::Query *AdvanceReport::openListing(const Filters &filters, bool onePass)
{
    db::Query *listing = listingQuery(filters.listing);
    listing->setUnidirectional(onePass);
    prepare(filters, false);
    listing->open();
    return listing;
}

void AdvanceReport::writeListing(const Filters &filters, output::OutputFile &out, bool csv)
{
    if (filters.listing == Listing::Ageing) {
        prepareAgeing(filters);
        if (csv)
            writeAgeingCsv(m_ageingTable, out);
        else
            writeAgeingXlsx(m_ageingTable, out);
        return;
    }
    db::Query *listing = listingQuery(filters.listing);
    const bool onePass = listing->isUnidirectional();
    const auto restore = qScopeGuard([listing, onePass] {
        listing->close();
        listing->setUnidirectional(onePass);
    });
    // Both files are written as the rows come, so the rows are read once.
    openListing(filters, true);
    if (csv)
        output::writeCsv(*listing, out, progress);
    else
        output::writeXlsx(*listing, out,
                          filters.analytic()                                 ? QStringLiteral("Analítico")
                          : filters.listing == Listing::Reconciliation ? QStringLiteral("Conciliação")
                                                                       : QStringLiteral("Sintético"),
                          progress);
}

// --- the open advances by age ---------------------------------------------------------

void AdvanceReport::prepareAgeing(const Filters &filters)
{
    m_filters = filters;
    // The analytic listing's own rows, read once, front to back: each open
    // advance's balance is the number that listing shows for it.
    const bool onePass = Q_Relatorio->isUnidirectional();
    const auto restore = qScopeGuard([this, onePass] {
        Q_Relatorio->close();
        Q_Relatorio->setUnidirectional(onePass);
    });
    Q_Relatorio->close();
    Q_Relatorio->setUnidirectional(true);
    bindRun(*Q_Relatorio, filters);
    Q_Relatorio->open();

    m_ageingTable = AgeingTable(filters.ageLimits, filters.base);
    m_ageingTable.addListing(*Q_Relatorio, [this](int rows) {
        if (progress)
            progress(rows, 0);
    });

    // The filters as the header prints them.
    db::Query captions(nullptr, Q_Relatorio->databaseAlias());
    captions.setSql(reportStatement(QStringLiteral("Q_Cabecalho")));
    for (const QString &param : captions.paramNames())
        if (Q_Relatorio->hasParam(param))
            captions.paramByName(param).setValue(Q_Relatorio->paramByName(param).value());
    captions.open();
    std::vector<QVariant> header;
    for (const QString &field : AgeingLayout::headerFields())
        header.push_back(field == QLatin1String("FAIXAS") ? QVariant(ageing::limitsText(filters.ageLimits))
                                                           : captions.value(field));
    captions.close();
    ppAgeingHeader->clearRows();
    ppAgeingHeader->addRow(std::move(header));

    const int buckets = m_ageingTable.bucketCount();
    ppAgeingLines->clearRows();
    ppAgeingLines->reserve(m_ageingTable.lines().size());
    for (const AgeingTable::Line &l : m_ageingTable.lines()) {
        std::vector<QVariant> row{QVariant(l.company),
                                  QVariant(QString::number(l.supplier) + QStringLiteral(" - ") + l.supplierName),
                                  QVariant(l.count)};
        for (int b = 0; b < ageing::MaxBuckets; ++b)
            row.push_back(b < buckets ? QVariant(AgeingTable::amount(l.cents[size_t(b)])) : QVariant());
        row.push_back(AgeingTable::amount(l.total));
        ppAgeingLines->addRow(std::move(row));
    }
    m_ageing.arrange(m_ageingTable, filters.company == 0);
    m_ageing.myCheckBox5->checked = filters.pending;
    m_ageing.myCheckBox6->checked = filters.settled;
}

// --- before the statements open -------------------------------------------------------

void AdvanceReport::Q_RelatorioBeforeOpen(db::Query &DataSet)
{
    beforeOpen(DataSet, m_filters, true);
}

void AdvanceReport::Q_RelatorioSinteticoBeforeOpen(db::Query &DataSet)
{
    beforeOpen(DataSet, m_filters, true);
}

void AdvanceReport::Q_ConciliacaoBeforeOpen(db::Query &DataSet)
{
    beforeOpen(DataSet, m_filters, true);
}

void AdvanceReport::Q_SubRelatorioBeforeOpen(db::Query &DataSet)
{
    beforeOpen(DataSet, m_filters, false);
}

// --- while the layouts print ---------------------------------------------------------

void AdvanceReport::ppReport1BeforePrint()
{
    loadLogo(*m_analytic.ppImage2);
    m_analytic.ppNomeUsuario2->text = userCaption();
}

void AdvanceReport::ppReport2BeforePrint()
{
    loadLogo(*m_synthetic.ppImage1);
    m_synthetic.ppNomeUsuario1->text = userCaption();
}

void AdvanceReport::ppReport3BeforePrint()
{
    loadLogo(*m_ageing.ppImage3);
    m_ageing.ppNomeUsuario3->text = userCaption();
}

void AdvanceReport::ppReportConciliacaoBeforePrint()
{
    loadLogo(*m_reconciliation.logo);
    m_reconciliation.user->text = userCaption();
}

void AdvanceReport::ppDetailBand1BeforePrint()
{
    if (Q_SubRelatorio->isUnidirectional())
        Q_SubRelatorio->setForwardFilterStop(movementsPast(*Q_Relatorio, m_filters.order));
    Q_SubRelatorio->setFiltered(false);
    Q_SubRelatorio->setFilter(QStringLiteral("chave = ") + session::valueText(Q_Relatorio->value(QStringLiteral("chave"))));
    Q_SubRelatorio->setFiltered(true);
    reportProgress(*ppReport1);
}

void AdvanceReport::reportProgress(rpt::Report &report)
{
    if (!progress || !report.pipeline)
        return;
    if (&report == ppReport3.get())
        return;
    const db::Query *listing = &report == ppReport1.get()                 ? Q_Relatorio
                               : &report == ppReportConciliacao.get() ? Q_Conciliacao
                                                                      : Q_RelatorioSintetico;
    progress(report.pipeline->recNo() + 1, listing->isUnidirectional() ? 0 : report.pipeline->recordCount());
}

} // namespace advances
