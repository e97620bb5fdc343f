// A run of the report window: the period check, the filters handed to the
// report's core, the chosen layout sent to the preview or the printer, and
// the runs without a user.
#include "U_RelAcompanhamentoAdiantFornec.h"
#include "AgeLimitsEdit.h"

#include "forms/NumEdit.h"
#include "platform/db/Query.h"
#include "platform/output/OutputFile.h"
#include "platform/report/Components.h"
#include "platform/report/Report.h"
#include "platform/report_view/ReportPrinting.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

// --- the run -----------------------------------------------------------------------------

void TF_RelAcompanhamentoAdiantFornec::B_VisualizaClick(QObject *Sender)
{
    TF_Print_Form5::B_VisualizaClick(Sender);
    // The focused field was checked as the click took the focus; the
    // others may hold a value their check refused (a refusal the user
    // clicked away, a value put there without leaving the field).
    checkFilters();
    const advances::Filters f = filters();
    // The analytic preview shows its first pages while the listing is still
    // read: its rows and its movements are read once, as they are laid out
    // (its pages are kept for printing, and the run closes the listing).
    const auto ended = qScopeGuard([this] { m_core->endRun(); });
    m_core->prepare(f, true, Sender == B_Visualiza && f.analytic());
    rpt::Report &chosen = chosenReport();
    if (Sender == B_Visualiza) {
        chosen.deviceType = rpt::DeviceScreen;
        Preview(Sender, &chosen);
    } else {
        // A printer is asked for only once the movement rows were read.
        if (f.analytic())
            Q_SubRelatorio->open();
        chosen.deviceType = rpt::DevicePrinter;
        rpt::print(chosen);
    }
}

void TF_RelAcompanhamentoAdiantFornec::checkPeriod()
{
    for (TDateEdit *d : {cxDateEdit1, cxDateEdit2, cxDateEdit3})
        cxDateEditExit(d);
    if (std::optional<advances::Refusal> r = advances::checkPeriod(filters()))
        refuse(*r);
    edtFaixasExit(edtFaixas);
}

advances::Filters TF_RelAcompanhamentoAdiantFornec::filters() const
{
    advances::Filters f;
    f.company = companyCode();
    f.start = cxDateEdit1->date();
    f.end = cxDateEdit2->date();
    f.base = cxDateEdit3->date();
    f.supplier = edtFornecedor->value();
    f.supplierNetwork = CheckBoxFiltraRede->isChecked();
    f.commitment = NumEdit2->value();
    f.salesOrder = edtOrdemVenda->value();
    f.purchaseYear = edtAnoOrdemCompra->value();
    f.purchaseNumber = edtNumeroOrdemCompra->value();
    f.pending = cxCheckBox1->isChecked();
    f.settled = cxCheckBox2->isChecked();
    f.listing = cxRadioButton4->isChecked()   ? advances::Listing::Reconciliation
                : cxRadioButton3->isChecked() ? advances::Listing::Ageing
                : cxRadioButton1->isChecked() ? advances::Listing::Analytic
                                              : advances::Listing::Synthetic;
    // Limits that are none are refused before a run (edtFaixasExit).
    f.ageLimits = advances::ageing::parseLimits(edtFaixas->text(), nullptr).value_or(std::vector<int>());
    f.order = rbOrdenacaoAlfabetica->isChecked() ? advances::SupplierOrder::Alphabetic
                                                 : advances::SupplierOrder::Numeric;
    return f;
}

void TF_RelAcompanhamentoAdiantFornec::setFilters(const advances::Filters &f)
{
    setCompany(int(f.company));
    setPeriod(f.start, f.end);
    setBaseDate(f.base);
    setSupplier(f.supplier);
    setSupplierNetwork(f.supplierNetwork);
    setCommitment(f.commitment);
    setSalesOrder(f.salesOrder);
    setPurchaseOrder(f.purchaseYear, f.purchaseNumber);
    setPending(f.pending);
    setSettled(f.settled);
    setListing(f.listing);
    setAgeLimits(f.ageLimits);
    setAlphabeticOrder(f.order == advances::SupplierOrder::Alphabetic);
}

rpt::Report &TF_RelAcompanhamentoAdiantFornec::chosenReport() const
{
    return m_core->report(filters().listing);
}

// --- runs without a user ----------------------------------------------------------------------------

void TF_RelAcompanhamentoAdiantFornec::writePdf(const QString &fileName)
{
    checkPeriod();
    m_core->writePdf(filters(), fileName);
}

db::Query *TF_RelAcompanhamentoAdiantFornec::openListing(bool onePass)
{
    checkPeriod();
    return m_core->openListing(filters(), onePass);
}

void TF_RelAcompanhamentoAdiantFornec::writeListing(output::OutputFile &out, bool csv)
{
    checkPeriod();
    m_core->writeListing(filters(), out, csv);
}

forms::PreviewExport TF_RelAcompanhamentoAdiantFornec::previewExport(rpt::Report *report)
{
    const auto *title = static_cast<const rpt::Label *>(report->pageHeader().find(QStringLiteral("lblTitulo")));
    const QString period = TDateEdit::format(cxDateEdit1->date()) + tr(" a ") + TDateEdit::format(cxDateEdit2->date());
    return forms::PreviewExport(forms::PreviewExport::fileNameFor(title ? title->text : windowTitle(), period),
                         [this](const QString &fileName, forms::PreviewExport::Format format) {
                             output::OutputFile out(fileName);
                             writeListing(out, format == forms::PreviewExport::Format::Csv);
                             out.commit();
                         });
}
