#pragma once
#include "C_Consult_Form5.h"
#include "ReportExporter.h"

#include <memory>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QToolButton;
namespace rpt {
class Report;
}

// The export dialog: the user picks "Excel" or "PDF" and a file, and
// "&Salvar" writes the caller's query as a workbook or its report as a PDF.
// The dialog stays open after an export.
class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel *Label1 = nullptr;
    QComboBox *cxComboFormaExportar = nullptr;   // "Excel" (0), "PDF" (1)
    QLabel *Label11 = nullptr;
    QLineEdit *caminho = nullptr;
    QToolButton *b_arquivo = nullptr;
    // Default extension "xlsx", no filter; created on first use.
    QFileDialog *SaveDialog1();

    // Handed over by the caller.
    db::Query *Q_Registro = nullptr;
    rpt::Report *ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;   // not used by the dialog's exports

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void b_arquivoClick(QObject *Sender);
    void B_LocalizaClick(QObject *Sender) override;

    // The routines the dialog exports with; they live as long as the dialog.
    forms::ReportExporter &exporter() { return *F_Print_Form5; }

private:
    std::unique_ptr<forms::ReportExporter> F_Print_Form5;
    QFileDialog *m_saveDialog = nullptr;
};
