#pragma once
#include "C_Global_Form5.h"
#include "ReportExporter.h"
#include "PreviewExport.h"

#include <functional>
#include <memory>

class QEvent;
class QFrame;
class QKeyEvent;
class QPrintDialog;
class QPrinter;
class QToolButton;
class TF_Preview;
namespace db { class Query; }
namespace rpt {
class Report;
}

// Base of every report window: the tool bar (show, print, export, send,
// close), the guard that runs one report action at a time after the focused
// field's exit check, the preview window, and the export routines.
//
// A report window binds its own click handler to both report buttons in its
// constructor and tells them apart by the sender:
//
//     bindReportButtons([this](QObject *s) { B_VisualizaClick(s); });
//     ...
//     void B_VisualizaClick(QObject *Sender) override
//     {
//         TF_Print_Form5::B_VisualizaClick(Sender);
//         ... check the filters ...
//         if (Sender == B_Visualiza) {
//             report.deviceType = rpt::DeviceScreen;
//             Preview(Sender, &report);
//         } else {
//             report.deviceType = rpt::DevicePrinter;
//             report.print();
//         }
//     }
//
// Without a binding, B_Visualiza runs B_VisualizaClick and B_Imprime runs
// B_ImprimeClick (both virtual). The device type must be set before every
// action: exportar_pdf leaves the report on "PDFFile" and Preview does not
// reset it.
//
// Texts follow the language dispatcher (Portuguese, Spanish, English);
// Escape does not close a report window.
class TF_Print_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget *parent = nullptr);
    ~TF_Print_Form5() override;

    QToolButton *B_Visualiza = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Exportar = nullptr;   // hidden, no handler
    QToolButton *B_Envia = nullptr;      // hidden, no handler
    QToolButton *B_Sair = nullptr;
    QFrame *ToolButton1 = nullptr;       // divider
    // Printer set-up with page numbers; created on first use.
    QPrintDialog *PrintDialog1();

    // --- handlers (a descendant's override calls the base first) -----------
    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    // Enter moves to the next field, as in every window of the family.
    virtual void FormKeyPress(QObject *Sender, QChar &Key);
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    // For descendants that add such buttons.
    virtual void ToolButton6Click(QObject *Sender);
    virtual void B_ConfiguraClick(QObject *Sender);

    // Shows the report in a preview window (modal) and releases the window
    // afterwards, also when showing fails.
    void Preview(QObject *Sender, rpt::Report *report);
    // What the preview of `report` saves besides its pages (the listing's
    // rows) and the name it proposes; by default the pages alone, under
    // the window's title.
    virtual forms::PreviewExport previewExport(rpt::Report *report);
    // The preview of `report` before it opens, for a window that answers
    // its events (a line opened from the pages); by default nothing.
    virtual void previewOpening(TF_Preview &preview, rpt::Report *report);

    // --- exports ---------------------------------------------------------------
    void exportar_excel(db::Query *Q_Registro, const QString &caminho, int NumeroTotalColunas);
    void exportar_excel2(db::Query *Q_Registro, const QString &caminho);
    void exportar_pdf(rpt::Report *ppRelatorio, const QString &caminho);
    // The export dialog for these objects, modal, released when it closes.
    void exportar_relatorio(db::Query *Q_Registro, rpt::Report *ppRelatorio, int NumeroTotalColunas);
    forms::ReportExporter &exporter() { return m_exporter; }

    // A guarded report action is running.
    bool botaoClicado() const { return BotaoClicado; }

protected:
    using ClickHandler = std::function<void(QObject *Sender)>;
    // The handlers the guard runs for B_Visualiza and B_Imprime (the
    // sender is the button). Call from the constructor.
    void bindReportButtons(ClickHandler handler) { bindReportButtons(handler, handler); }
    void bindReportButtons(ClickHandler visualiza, ClickHandler imprime);

    // Takes the focus from the focused field so its exit check runs; ends
    // the click (silent abort) when the check refused, that is when the
    // focus came back into the window or the check failed inside
    // runExitCheck.
    virtual void validateActiveControl();
    // Runs a field's exit check. A failure is remembered, so the report
    // action that took the focus ends as well, and then propagates.
    void runExitCheck(const std::function<void()> &check);

    // Puts the texts of the current language; the window caption only while
    // it is still the base's own.
    virtual void retranslateUi();

    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ExecutaEventoVisualiza(QObject *Sender);
    void ExecutaEventoImprime(QObject *Sender);
    void executaGuardado(const ClickHandler &handler, QObject *Sender);

    bool BotaoClicado = false;
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;
    forms::ReportExporter m_exporter;   // stands in for the workbook component

    bool m_exitCheckFailed = false;
    QString m_baseCaption;
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog *m_printDialog = nullptr;
};
