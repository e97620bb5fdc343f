#pragma once
#include "core/AdvanceDocuments.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QGroupBox;

namespace advances {

// "Documentos do Adiantamento": what stands behind a line of the analytic
// listing's preview, opened modal from there (Escape closes it). The
// advance's title, its records with their orders, its movements (the line's
// document selected) and the ledger's postings, each in a table; printed
// and exported through the preview like the listings.
class AdvanceDocumentsDialog : public QDialog
{
    Q_OBJECT
public:
    AdvanceDocumentsDialog(AdvanceDocuments documents, QWidget *parent = nullptr);

    const AdvanceDocuments &documents() const { return m_documents; }

    QLabel *lblAviso = nullptr;             // a deleted advance or document
    QGroupBox *grpTitulo = nullptr;
    QTableView *grdTitulo = nullptr;
    QTableView *grdRegistros = nullptr;
    QTableView *grdMovimentos = nullptr;
    QLabel *lblContabilidade = nullptr;     // why no postings are shown
    QTableView *grdLancamentos = nullptr;
    QPushButton *B_Imprime = nullptr;
    QPushButton *B_Fechar = nullptr;

    // The same content laid out by the report engine, in a preview (print,
    // PDF, CSV, xlsx from there).
    void B_ImprimeClick();

private:
    AdvanceDocuments m_documents;
};

} // namespace advances
