/*
 * Turns an already loaded set of advance documents into a modal window of read-only tables, and
 * sends the same data to the preview for printing and export. The constructor does all the
 * building: it takes over the documents, fills one table per part through two local helpers, then
 * arranges them in captioned boxes. Nothing here queries a database; tables, notices and printout
 * all read the dialog's own copy, so they agree with each other.
 */
#include "AdvanceDocumentsDialog.h"
#include "core/DocumentsLayout.h"

#include "forms/C_Global_Form5.h"
#include "forms/U_Preview.h"
#include "platform/output/OutputFile.h"
#include "platform/report/Report.h"
#include "platform/ui/EventGuard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace advances {

namespace {

QTableView *tableView(QWidget *parent, const QString &name, const DocumentTable &t)
{
    // The view does not own its model, so the model is parented to the dialog and lives as long as
    // the tables do.
    auto *model = new QStandardItemModel(int(t.rows.size()), int(t.columns.size()), parent);
    model->setHorizontalHeaderLabels(t.columns);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        for (int c = 0; c < t.columns.size(); ++c) {
            // A row shorter than the column list gives empty cells, since value() returns an empty
            // string past the end.
            auto *item = new QStandardItem(t.rows[r].value(c));
            item->setEditable(false);
            // Indexed without a range check: numeric needs one entry per column.
            if (t.numeric[size_t(c)])
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            model->setItem(int(r), c, item);
        }
    }
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    view->resizeColumnsToContents();
    return view;
}

// The optional widget goes above the content. Adding them to the box's layout also reparents both
// from the dialog to the box.
QGroupBox *group(QWidget *parent, const QString &name, const QString &caption, QWidget *content, QWidget *more = nullptr)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 4, 6, 6);
    if (more)
        layout->addWidget(more);
    if (content)
        layout->addWidget(content);
    return box;
}

} // namespace

// The argument is moved into m_documents, so the body must read the member and not the emptied
// parameter.
AdvanceDocumentsDialog::AdvanceDocumentsDialog(AdvanceDocuments documents, QWidget *parent)
    : QDialog(parent), m_documents(std::move(documents))
{
    setObjectName(QStringLiteral("F_DocumentosAdiantamento"));
    setWindowTitle(tr("Documentos do Adiantamento"));
    // Set before any child exists: the tables inherit this font and take their row height from it
    // while being built.
    setFont(TF_Global_Form5::formFont());
    auto *layout = new QVBoxLayout(this);

    lblAviso = new QLabel(m_documents.notice, this);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setWordWrap(true);
    lblAviso->setStyleSheet(QStringLiteral("QLabel { color: #A00000; font-weight: bold; padding: 4px; "
                                           "background: #FFF3CD; border: 1px solid #E0C060; }"));
    lblAviso->setVisible(!m_documents.notice.isEmpty());
    layout->addWidget(lblAviso);

    // The title's caption and value pairs become a two-column table, so the same helper can show
    // them.
    DocumentTable titleTable;
    titleTable.columns = {tr("Campo"), tr("Valor")};
    titleTable.numeric = {false, false};
    for (const auto &[caption, value] : m_documents.title)
        titleTable.rows.push_back({caption, value});
    grdTitulo = tableView(this, QStringLiteral("grdTitulo"), titleTable);
    grdTitulo->horizontalHeader()->hide();
    grdRegistros = tableView(this, QStringLiteral("grdRegistros"), m_documents.records);
    grdMovimentos = tableView(this, QStringLiteral("grdMovimentos"), m_documents.movements);
    grdLancamentos = tableView(this, QStringLiteral("grdLancamentos"), m_documents.postings);
    lblContabilidade = new QLabel(m_documents.ledgerNotice, this);
    lblContabilidade->setObjectName(QStringLiteral("lblContabilidade"));
    lblContabilidade->setWordWrap(true);
    // Notice and postings grid exclude each other: exactly one of them is shown in the accounting
    // box.
    lblContabilidade->setVisible(!m_documents.ledgerAvailable);
    grdLancamentos->setVisible(m_documents.ledgerAvailable);

    auto *top = new QHBoxLayout;
    grpTitulo = group(this, QStringLiteral("grpTitulo"), tr("Título"), grdTitulo);
    top->addWidget(grpTitulo, 2);
    top->addWidget(group(this, QStringLiteral("grpRegistros"), tr("Registros e ordens"), grdRegistros), 5);
    // The title's rows whole, without a scroll bar.
    const int titleRows = grdTitulo->model()->rowCount();
    // With a font 15 pixels high a row takes 21, so six rows ask for 21 * 6 + 4 = 130 pixels. The
    // hidden header needs no room.
    grdTitulo->setMinimumHeight(grdTitulo->verticalHeader()->defaultSectionSize() * titleRows + 4);
    layout->addLayout(top, 3);
    layout->addWidget(group(this, QStringLiteral("grpMovimentos"), tr("Movimentos"), grdMovimentos), 5);
    layout->addWidget(group(this, QStringLiteral("grpContabilidade"), tr("Lançamentos contábeis"), grdLancamentos,
                            lblContabilidade),
                      m_documents.ledgerAvailable ? 2 : 0);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    B_Imprime = new QPushButton(tr("&Imprimir / Exportar ..."), this);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    B_Imprime->setEnabled(m_documents.found);
    // Dialog buttons are auto-default unless told otherwise; with both switched off, Enter in a
    // table triggers neither.
    B_Imprime->setAutoDefault(false);
    B_Fechar = new QPushButton(tr("&Fechar"), this);
    B_Fechar->setObjectName(QStringLiteral("B_Fechar"));
    B_Fechar->setAutoDefault(false);
    buttons->addWidget(B_Imprime);
    buttons->addWidget(B_Fechar);
    layout->addLayout(buttons);

    ui::EventGuard::connect(B_Imprime, &QPushButton::clicked, this, [this](bool) { B_ImprimeClick(); });
    // Closes by the same route as Escape.
    connect(B_Fechar, &QPushButton::clicked, this, &QDialog::reject);

    // A negative index means no movement is to be highlighted. Otherwise it is a row of the
    // movements table, so the rows must keep the order of m_documents.movements.
    if (m_documents.selected >= 0) {
        const QModelIndex row = grdMovimentos->model()->index(m_documents.selected, 0);
        grdMovimentos->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grdMovimentos->setCurrentIndex(row);
        grdMovimentos->scrollTo(row, QAbstractItemView::PositionAtCenter);
        grdMovimentos->setFocus(Qt::OtherFocusReason);
    }
    resize(1100, 640);
}

void AdvanceDocumentsDialog::B_ImprimeClick()
{
    // Declared before the preview, and so destroyed after it: the export callback holds this
    // layout by reference.
    DocumentsLayout layout(m_documents);
    TF_Preview preview(this);
    preview.setWindowTitle(windowTitle());
    preview.setExport(forms::PreviewExport(
        forms::PreviewExport::fileNameFor(layout.title(), QString()),
        [&layout](const QString &fileName, forms::PreviewExport::Format format) {
            output::OutputFile out(fileName);
            if (format == forms::PreviewExport::Format::Csv)
                layout.writeCsv(out);
            else
                layout.writeXlsx(out);
            // Reached only when the writer returned normally; an exception skips the commit.
            out.commit();
        }));
    layout.report().deviceType = rpt::DeviceScreen;
    preview.Execute(&layout.report());
}

} // namespace advances
