#pragma once
#include "ValidationError.h"
#include "core/AdvanceReport.h"
#include "core/FilterChecks.h"

#include "forms/C_Print_Form5.h"
#include "forms/PreviewExport.h"
#include "forms/DateEdit.h"
#include "platform/ui/MessageBoxes.h"

#include <QDate>
#include <QHash>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;
class QToolButton;
class AgeLimitsEdit;
namespace db { class Query; }
class TNumEdit;
namespace output {
class OutputFile;
}
namespace rpt {
class DBPipeline;
class Report;
}

// "Relatório de Acompanhamento de Adiantamentos a Fornecedores": the filter
// window of the supplier advance report. The user picks company, period,
// supplier, commitment, orders, base date and which advances to list; the
// two report buttons bind the filters to the report's statements and send
// the analytic (ppReport1) or synthetic (ppReport2) layout to the preview
// window or the printer.
//
// Driving it without a user (the command-line runner)
// ---------------------------------------------------
// The window works without being shown:
//
//     TF_RelAcompanhamentoAdiantFornec f;
//     f.setNonInteractive(true);   // checks raise ValidationError, no boxes
//     f.loadDefaults();         // what showing the window sets
//     f.setCompany(1); f.setPeriod(ini, fim); f.setSupplier(9); ...
//     f.checkFilters();          // the window's field and period checks
//     f.progress = [](int feitos, int total) { ... };
//     f.writePdf("/tmp/x.pdf");   // or: Query *q = f.openListing();
//
// Every setter writes the control the user would type into, so the checks
// and the run read the same values either way. In non-interactive mode a
// refused filter raises ValidationError with the window's own message (the
// field keeps what it was given); in interactive mode the same checks show their message box, put the focus
// on the field and end the action with a silent abort.
class TF_RelAcompanhamentoAdiantFornec : public TF_Print_Form5
{
    Q_OBJECT
public:
    explicit TF_RelAcompanhamentoAdiantFornec(QWidget *parent = nullptr);
    ~TF_RelAcompanhamentoAdiantFornec() override;

    // --- filter controls, in tab order -----------------------------------------
    QComboBox *DBLookupComboBox1 = nullptr;   // rows of Q_Empresa (index = its row)
    TDateEdit *cxDateEdit1 = nullptr;
    TDateEdit *cxDateEdit2 = nullptr;
    TNumEdit *edtFornecedor = nullptr;
    TNumEdit *NumEdit2 = nullptr;              // commitment ("Conta Contábil")
    TNumEdit *edtOrdemVenda = nullptr;
    TNumEdit *edtAnoOrdemCompra = nullptr;
    TNumEdit *edtNumeroOrdemCompra = nullptr;
    TDateEdit *cxDateEdit3 = nullptr;          // base date
    QCheckBox *cxCheckBox1 = nullptr;          // "Pendentes"
    QCheckBox *cxCheckBox2 = nullptr;          // "Compensados"
    QFrame *pnlopcao = nullptr;
    QRadioButton *cxRadioButton1 = nullptr;    // "Analítico"
    QRadioButton *cxRadioButton2 = nullptr;    // "Sintético"
    QRadioButton *cxRadioButton3 = nullptr;    // "Por Idade"
    QRadioButton *cxRadioButton4 = nullptr;    // "Conciliação"
    AgeLimitsEdit *edtFaixas = nullptr;        // the age buckets' limits, for "Por Idade" only
    QRadioButton *rbOrdenacaoAlfabetica = nullptr;
    QRadioButton *rbOrdenacaoNumerica = nullptr;
    QCheckBox *CheckBoxFiltraRede = nullptr;
    QButtonGroup *grupoOpcao = nullptr;
    QButtonGroup *grupoOrdenacao = nullptr;

    // Captions beside the fields.
    QLabel *Label1 = nullptr;    // "Empresa"
    QLabel *Label2 = nullptr;    // "Período"
    QLabel *Label4 = nullptr;    // " a "
    QLabel *Label5 = nullptr;    // "Fornecedor"
    QLabel *Label6 = nullptr;    // "Conta Contábil"
    QLabel *Label8 = nullptr;    // "Ordem de Venda"
    QLabel *Label9 = nullptr;    // "Ordem de Compra"
    QLabel *Label10 = nullptr;   // "Data Base"
    QLabel *Label11 = nullptr;   // "Adiantamentos"
    QLabel *Label12 = nullptr;   // "Opção"
    QLabel *Label13 = nullptr;   // "Ordenação"
    QLabel *lblFaixas = nullptr; // "Faixas (dias)"

    // Name labels.
    QLabel *Label3 = nullptr;          // supplier name
    QLabel *Label7 = nullptr;          // commitment description
    QLabel *lblOrdemVenda = nullptr;   // sales order contract reference
    QLabel *lblOrdemCompra = nullptr;  // purchase order

    // Lookup buttons.
    QToolButton *SpeedButton2 = nullptr;   // supplier
    QToolButton *SpeedButton1 = nullptr;   // commitment
    QToolButton *BOrdemVenda = nullptr;
    QToolButton *bOrdemCompra = nullptr;

    // --- data and layouts: the report's core, which the window shows and prints --
    advances::AdvanceReport &core() const { return *m_core; }
    db::Query *Q_Empresa = nullptr;
    db::Query *Q_Relatorio = nullptr;
    db::Query *Q_SubRelatorio = nullptr;
    db::Query *Q_RelatorioSintetico = nullptr;
    rpt::DBPipeline *ppDBPipeline1 = nullptr;   // Q_Relatorio, closes it at the end
    rpt::DBPipeline *ppDBPipeline2 = nullptr;   // Q_RelatorioSintetico
    rpt::DBPipeline *ppDBPipeline3 = nullptr;   // Q_SubRelatorio
    rpt::Report *ppReport1 = nullptr;           // analytic
    rpt::Report *ppReport2 = nullptr;           // synthetic
    const advances::AnalyticLayout &analitico() const { return m_core->analytic(); }
    const advances::SyntheticLayout &sintetico() const { return m_core->synthetic(); }

    // --- handlers -------------------------------------------------------------------
    void FormShow(QObject *Sender) override;
    void B_VisualizaClick(QObject *Sender) override;
    void SpeedButton2Click(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void BOrdemVendaClick(QObject *Sender);
    void bOrdemCompraClick(QObject *Sender);
    void edtFornecedorExit(QObject *Sender);
    void NumEdit2Exit(QObject *Sender);
    void edtOrdemVendaExit(QObject *Sender);
    void edtNumeroOrdemCompraExit(QObject *Sender);
    // Exit of any of the three date fields: the text must be a date.
    void cxDateEditExit(QObject *Sender);
    void edtFornecedorKeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void NumEdit2KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void edtOrdemVendaKeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void edtNumeroOrdemCompraKeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    // The statements' and layouts' events are the core's (AdvanceReport).

    // --- driving without a user -------------------------------------------------------
    // Non-interactive: a refused filter raises ValidationError instead of
    // showing its message box (and the focus is left alone).
    void setNonInteractive(bool on) { m_nonInteractive = on; }
    bool nonInteractive() const { return m_nonInteractive; }
    // The last message a check gave (shown or raised), with its kind.
    QString lastMessage() const { return m_lastMessage; }
    ui::Msg::Icon lastIcon() const { return m_lastIcon; }

    // The defaults of a shown window: company list and current company,
    // server date in the three dates, the workstation's year.
    void loadDefaults();

    // Company by code (0 = "<Todas>"). False, with the combo showing no
    // company and the run covering every permitted one (as the window
    // does for a current company outside the list), when the code is not
    // among the user's companies.
    bool setCompany(int codigo);
    int company() const;   // code of Q_Empresa's current row
    void setPeriod(const QDate &inicial, const QDate &final);
    void setBaseDate(const QDate &base);
    void setSupplier(double codigo);
    void setSupplierNetwork(bool on);
    void setCommitment(double codigo);
    void setSalesOrder(double id);
    void setPurchaseOrder(double ano, double numero);
    void setPending(bool on);
    void setSettled(bool on);
    void setAnalytic(bool on);              // false: synthetic
    // The chosen layout and, for the listing by age, its limits.
    void setListing(advances::Listing listing);
    void setAgeLimits(const std::vector<int> &limits);
    // The limits typed are refused (message naming them, the focus back)
    // unless the listing by age is chosen or they are sound.
    void edtFaixasExit(QObject *Sender);
    void setAlphabeticOrder(bool on);    // false: numeric

    // Every check of the window, as each run makes them: the field checks
    // in tab order (period dates, supplier, commitment, sales order,
    // purchase order, base date), then the period. A value a field's exit
    // check refuses never reaches a run, however the field came to hold
    // it. Raises ValidationError in non-interactive mode (SilentAbort
    // after the box otherwise).
    void checkFilters();
    // The three dates are dates, the period is in order and the age
    // limits are sound for the listing by age.
    void checkPeriod();

    // The filters as the fields hold them, and the fields set to filters
    // (a company the user may not see leaves the combo on "<Todas>", as
    // setCompany does).
    advances::Filters filters() const;
    void setFilters(const advances::Filters &values);
    // The chosen layout (ppReport1, ppReport2 or, by age, ppReport3).
    rpt::Report &chosenReport() const;
    // A run to a PDF file through the report's "PDFFile" device: the
    // period check, the binding of a run, then the chosen layout printed.
    // The listing is read as the pages are laid out, not held whole.
    void writePdf(const QString &fileName);
    // The listing's rows for spreadsheets: the period check, the binding
    // of a run, then Q_Relatorio (the analytic master rows) or
    // Q_RelatorioSintetico opened through their before-open handlers.
    // The query stays open and belongs to the window; `onePass` opens
    // it unidirectional (for a writer that reads it once, front to back).
    db::Query *openListing(bool onePass = false);
    // Those rows written to `saida` as CSV (read once, as they come) or as
    // xlsx (its columns sized from every row), as the runner and the
    // preview save them; `progress` sees the rows written. The listing is
    // closed again; the file is not confirmed.
    void writeListing(output::OutputFile &out, bool csv);
    // Its preview saves the pages, or the listing's rows as the runner
    // writes them, under the layout's title and the period.
    forms::PreviewExport previewExport(rpt::Report *report) override;
    // The analytic preview opens the documents of a line (double-click,
    // or Enter on the current line) in "Documentos do Adiantamento".
    void previewOpening(TF_Preview &preview, rpt::Report *report) override;
    void openDocuments(TF_Preview &preview, const advances::Filters &run, int page, int line);

private:
    std::unique_ptr<advances::AdvanceReport> m_core;

public:
    // Called while a layout prints: rows printed so far and the total (0
    // while unknown: the listing is read as it prints). The core's.
    std::function<void(int feitos, int total)> &progress;

private:
    void createControls();
    void connectEvents();
    QLabel *caption(const QString &name, const QString &text, int yCampo, int xCampo);
    QLabel *nameLabel(const QString &name, int x, int y);
    QToolButton *lookupButton(const QString &name, int x, int y);
    void connectCodeField(TNumEdit *field, void (TF_RelAcompanhamentoAdiantFornec::*exit)(QObject *),
                         void (TF_RelAcompanhamentoAdiantFornec::*keyDown)(QObject *, int, Qt::KeyboardModifiers));
    // A field's exit check, run so that a refusal also ends the action that
    // took the focus (a report button, a lookup).
    void checkOnExit(const std::function<void()> &check);

    // A check's message: a box, or remembered for the error to come.
    void showMessage(ui::Msg::Icon icon, const QString &text);
    // A refusal of the core's checks: its message, the focus on its field,
    // and the action ended.
    [[noreturn]] void refuse(const advances::Refusal &refusal);
    // Ends the refused action: a silent abort after the box, or the
    // ValidationError in non-interactive mode.
    [[noreturn]] void abandon(QWidget *field);
    void focusField(QWidget *field);
    // Moves the focus to a lookup's field so the field being left is checked
    // first; ends the click when that check refused.
    void enterField(QWidget *field);
    // The lookup of `campo`: the shared search dialog, starting from the
    // text last searched for this field (not another field's).
    QVariant lookup(QWidget *field, const QString &sql, int resultField, int defaultField, int defaultOperator,
                      const QString &orderField);
    qint64 companyCode() const;

    bool m_nonInteractive = false;
    bool m_exitRefused = false;
    QString m_lastMessage;
    QHash<QString, QString> m_searches;   // last search text per lookup field
    ui::Msg::Icon m_lastIcon = ui::Msg::Icon::Warning;
};
