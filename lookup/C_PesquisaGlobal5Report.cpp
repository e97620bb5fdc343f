/*
 * Runs a modal search dialog over a caller's SELECT and hands back the chosen values as texts.
 * Open takes the settings in parametrosPesquisa, opens the statement once to learn its columns,
 * binds them to the grid model and enters the dialog's loop. Showing the dialog queues a first
 * search; each search rebuilds the statement, reopens the query and accepts at once when one row
 * is found. The grid shows the query through a sort proxy, so a grid row must be mapped to its
 * query row before a tick is read or written.
 */
#include "C_PesquisaGlobal5Report.h"
#include "LookupGlyphs.h"
#include "LookupToolButton.h"
#include "ReportGridModel.h"
#include "ReportRowDelegate.h"
#include "SearchCondition.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {
// Grid columns that applyColumnLayout shows or hides by count. Without multi-selection field 0 is
// bound to grid column 1, so the data starts at 1 in both modes.
constexpr int kFirstDataColumn = 1;
constexpr int kLastDataColumn = 9;
} // namespace

// Only builds and wires the widgets. The statement, the column bindings and the visibility of the
// two optional panels are settled by Open for each call, so one dialog can serve calls with
// different settings.
TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : lookup::WordSearchDialog(parent, QStringLiteral("F_PesquisaGlobal5Report"), lookup::searchOperators5())
{
    resize(526, 380);
    // Only the button depends on the text. The first search and the flag boxes call
    // B_LocalizaClick directly, so they also run with an empty word.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });

    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto *flags = new QHBoxLayout(pnlAtivo);
    flags->setContentsMargins(2, 0, 2, 0);
    flags->setSpacing(16);
    chkAtivos = new QCheckBox(tr("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(tr("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    flags->addWidget(chkAtivos);
    flags->addWidget(chkInativos);
    flags->addStretch(1);
    fieldsLayout()->addWidget(pnlAtivo, 2, 0, 1, 2);
    // The handlers read both boxes themselves, so the state passed with the signal is dropped.
    ui::EventGuard::connect(chkAtivos, &QCheckBox::toggled, this, [this](auto &&...) { chkAtivosClick(); });
    ui::EventGuard::connect(chkInativos, &QCheckBox::toggled, this, [this](auto &&...) { chkInativosClick(); });

    cxGrid1 = new QFrame(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto *gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    cxGrid1DBTableView1 = new QTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_model = new lookup::ReportGridModel(Query, this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    // The edit role gives the proxy the raw field values, so numbers sort as numbers; as display
    // texts, 10 would come before 9.
    m_sorted->setSortRole(Qt::EditRole);
    // setTicked emits dataChanged for the whole row. With dynamic sorting off, the proxy does not
    // look at the row order again for that, and walkRows can count through the grid rows while it
    // changes them.
    m_sorted->setDynamicSortFilter(false);
    cxGrid1DBTableView1->setModel(m_sorted);
    cxGrid1DBTableView1->setItemDelegate(new lookup::ReportRowDelegate(lookup::ReportGridModel::CheckColumn, this));
    styleGrid(cxGrid1DBTableView1);
    cxGrid1DBTableView1->horizontalHeader()->setMinimumSectionSize(24);
    // Lets eventFilter see the space key before the view handles it.
    cxGrid1DBTableView1->installEventFilter(this);
    gridLayout->addWidget(cxGrid1DBTableView1);
    attachGrid(cxGrid1DBTableView1);
    body()->addWidget(cxGrid1, 1);

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *selection = new QHBoxLayout(pnlMultiplasSelecao);
    selection->setContentsMargins(0, 0, 0, 0);
    selection->setSpacing(2);
    b_SelecionarTodos = lookup::makePictureButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                          lookup::LookupGlyphs::selectAll(), tr("Selecionar Todos"));
    b_DesmarcarTodos = lookup::makePictureButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                         lookup::LookupGlyphs::selectNone(), tr("Desmarcar Todos"));
    b_InverterSelecao = lookup::makePictureButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                          lookup::LookupGlyphs::invertSelection(), tr("Inverter Seleção"));
    selection->addWidget(b_SelecionarTodos);
    selection->addWidget(b_DesmarcarTodos);
    selection->addWidget(b_InverterSelecao);
    selection->addStretch(1);
    body()->addWidget(pnlMultiplasSelecao);
    ui::EventGuard::connect(b_SelecionarTodos, &QToolButton::clicked, this, [this](auto &&...) { b_SelecionarTodosClick(); });
    ui::EventGuard::connect(b_DesmarcarTodos, &QToolButton::clicked, this, [this](auto &&...) { b_DesmarcarTodosClick(); });
    ui::EventGuard::connect(b_InverterSelecao, &QToolButton::clicked, this, [this](auto &&...) { b_InverterSelecaoClick(); });

    parametrosPesquisa.reset();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

// Starts from the caller's text each time, so conditions added by an earlier search never pile up.
void TF_PesquisaGlobal5Report::buildStatement(QStringList *lines) const
{
    *lines = lookup::SearchStatement::wrapForReport(parametrosPesquisa.Sql);
}

// The order of the steps matters: bindings are cleared before the query opens, the column list is
// filled from the open query, the layout is counted while SEL is still in that list, and the
// default positions are selected after it has gone.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // A failure kept by firstSearch in an earlier call must not be thrown again in this one.
    m_openError = nullptr;
    try {
        lookup::QueryCloser closer(Query);
        TParametrosPesquisa &p = parametrosPesquisa;
        m_multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(m_multi);
        // A column named by the caller wins; the search for the word, a plain substring match
        // without case, is only the fallback for an empty name.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        m_flagBar = !p.nomeCampoAtivo.isEmpty();
        pnlAtivo->setVisible(m_flagBar);

        QStringList lines;
        buildStatement(&lines);
        Query->close();
        // Opening the query resets the model, and views then read through its bindings. A field
        // number left from the previous statement could lie past the end of the new one.
        m_model->clearBindings();
        Query->setSql(lines);
        Query->open();

        B_Localiza->show();
        Panel1->show();
        Localizar1->setEnabled(true);

        fillColumns();
        int flagField = -1;
        int selField = -1;
        for (int i = 0; i < Query->fieldCount(); ++i) {
            const QString name = Query->fieldName(i).toUpper();
            if (name == p.nomeCampoAtivo.toUpper())
                flagField = i;
            if (m_multi) {
                if (name == QLatin1String("SEL"))
                    selField = i;
                // With multi-selection field and grid column have the same number, so a leading
                // SEL takes column 0. Otherwise each field moves one to the right, field 0 to grid
                // column 1, and column 0 stays unbound. A statement too wide for the grid makes
                // bind throw, and Open returns std::nullopt.
                m_model->bind(i, i);
            } else {
                m_model->bind(i + 1, i);
            }
        }
        // Ticks are stored in the SEL field of the rows themselves, so multi-selection cannot work
        // without it.
        if (m_multi && selField < 0)
            throw std::runtime_error(tr("A consulta não tem a coluna SEL.").toStdString());
        m_model->setSelectionField(m_multi ? selField : -1);
        m_model->setFlagField(flagField, m_flagBar);
        // Item positions still equal field numbers here, because SEL is removed only further down.
        // Taking SEL out first would shift them by one.
        if (flagField >= 0)
            ComboBox1->removeItem(flagField);
        // First grid column to hide. For SEL, ID, NOME, ATIVO with multi-selection the list now
        // holds 3 items, which gives 3: columns 1 and 2 show and the flag in column 3 is hidden.
        // For ID, NOME, ATIVO without it, 2 + 1 also gives 3.
        m_visibleData = ComboBox1->count() + (m_multi ? 0 : 1);
        // SEL counts here too: with multi-selection three data columns are enough for fitted
        // widths, without it four are needed.
        m_fitContents = ComboBox1->count() > 3;
        applyColumnLayout();
        // Goes backwards so that a removal does not shift the items still to be checked.
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("SEL"))
                ComboBox1->removeItem(i);
        selectPosition(ComboBox1, p.DefaultField.toInt());
        selectPosition(ComboBox2, p.DefaultOperator.toInt());
        m_searchBarInUse = true;
        B_Localiza->setEnabled(!Word_Search->text().isEmpty());

        // The search queued by showEvent runs inside this loop. An exception from it waits in
        // m_openError and is thrown again once the loop has ended.
        const int result = exec();
        if (m_openError)
            std::rethrow_exception(m_openError);
        if (result != QDialog::Accepted)
            return std::nullopt;
        // Must come before the reset, since resultList still reads ResultField from the settings.
        QStringList chosen = resultList();
        p.reset();
        return chosen;
    } catch (...) {
        // A caller sees a failure only as a missing result.
        m_openError = nullptr;
        parametrosPesquisa.reset();
        return std::nullopt;
    }
}

QStringList TF_PesquisaGlobal5Report::resultList()
{
    // ResultField counts the data columns from 1. The value 1 means field 0, or field 1 with
    // multi-selection, where field 0 is SEL.
    const int field = parametrosPesquisa.ResultField.toInt() - 1 + (m_multi ? 1 : 0);
    if (field < 0 || field >= Query->fieldCount())
        throw std::out_of_range("ResultField");
    if (Query->recordCount() == 0)
        return {};
    // value reads the query's current record, while valueAt below takes a row number, so the
    // accepted row has to be the current one by now.
    if (!m_multi)
        return {db::QueryModel::displayText(Query->value(field))};
    Query->first();
    // A lone row needs no tick, because B_LocalizaClick accepts it before the user could set one.
    if (Query->recordCount() == 1)
        return {db::QueryModel::displayText(Query->value(field))};
    // Walks the query's rows and not the proxy's, so a sort by title does not change the order of
    // the result.
    QStringList chosen;
    for (int row = 0; row < Query->recordCount(); ++row)
        if (m_model->isTicked(row))
            chosen << db::QueryModel::displayText(Query->valueAt(row, field));
    return chosen;
}

// Relies on m_visibleData and m_fitContents, which Open sets once per call. queryOpened runs it
// again because fitted widths depend on the rows just fetched.
void TF_PesquisaGlobal5Report::applyColumnLayout()
{
    QTableView *view = cxGrid1DBTableView1;
    QHeaderView *titles = view->horizontalHeader();
    view->setColumnHidden(lookup::ReportGridModel::CheckColumn, !m_multi);
    for (int c = kFirstDataColumn; c <= kLastDataColumn; ++c)
        view->setColumnHidden(c, c >= m_visibleData);
    view->setColumnHidden(lookup::ReportGridModel::FlagColumn, true);
    titles->setStretchLastSection(false);
    titles->setSectionResizeMode(lookup::ReportGridModel::CheckColumn, QHeaderView::Fixed);
    view->setColumnWidth(lookup::ReportGridModel::CheckColumn, 41);
    for (int c = kFirstDataColumn; c <= kLastDataColumn; ++c) {
        if (view->isColumnHidden(c))
            continue;
        // A width can be set only on an Interactive section, which the user can also drag. Stretch
        // sections share the view's width and ignore widths set by code.
        if (m_fitContents) {
            titles->setSectionResizeMode(c, QHeaderView::Interactive);
            view->resizeColumnToContents(c);
        } else {
            titles->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
    // Keeps a column of short codes readable: a fitted width of 32 becomes 50, one of 80 stays.
    if (m_fitContents && view->columnWidth(kFirstDataColumn) < 50)
        view->setColumnWidth(kFirstDataColumn, 50);
}

// Sorting by column -1 gives the proxy the source order back. It also clears the remembered sort
// column, so the next title click starts ascending.
void TF_PesquisaGlobal5Report::queryOpened()
{
    // A new result starts in the query's order.
    m_sorted->sort(-1);
    cxGrid1DBTableView1->horizontalHeader()->setSortIndicatorShown(false);
    applyColumnLayout();
    goToFirstRow();
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *event)
{
    lookup::WordSearchDialog::showEvent(event);
    {
        // Both boxes are set before the one search of the showing.
        const QSignalBlocker blockActive(chkAtivos);
        const QSignalBlocker blockInactive(chkInativos);
        // Each showing starts with the active rows only, whatever the last call left. The dialog
        // already counts as visible here, so without the blockers each change would pass the
        // isVisible test in the click handlers and search.
        chkInativos->setChecked(false);
        chkAtivos->setChecked(true);
    }
    // The first search runs once the dialog's own loop runs, so that a
    // single row found can close it.
    QMetaObject::invokeMethod(this, [this] { firstSearch(); }, Qt::QueuedConnection);
}

void TF_PesquisaGlobal5Report::firstSearch()
{
    // The call was queued, so the dialog may have been closed in the meantime.
    if (!isVisible())
        return;
    // A SilentAbort ends the search and leaves the dialog open. Any other exception must not
    // travel through Qt's event loop, so it is stored for Open and the dialog is closed.
    try {
        B_LocalizaClick();
    } catch (const ui::SilentAbort &) {
    } catch (...) {
        m_openError = std::current_exception();
        reject();
    }
}

void TF_PesquisaGlobal5Report::done(int result)
{
    // After an accept the settings have to survive, because Open still needs them for resultList
    // and resets them itself.
    if (result != QDialog::Accepted)
        parametrosPesquisa.reset();
    lookup::WordSearchDialog::done(result);
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    if (m_flagBar && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::Msg::show(ui::Msg::Icon::Information, QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    QString value;
    // The condition goes into the statement as text, while the value comes back separately and is
    // bound further down.
    const QString where = whereLine(&value);
    QStringList lines;
    buildStatement(&lines);
    ui::WaitCursor wait;
    lookup::SearchStatement::replaceWhere(lines, where);
    // The flag test is added as a last line starting with AND, so it must follow the where line
    // set just above. With only the first box ticked and the column ATIVO the line reads "AND
    // ATIVO = 1"; with both ticked it is empty and rows of either state are found.
    if (m_flagBar) {
        const QString flag = parametrosPesquisa.nomeCampoAtivo;
        if (chkAtivos->isChecked() && !chkInativos->isChecked())
            lines << QStringLiteral(" AND ") + flag + QStringLiteral(" = 1 ");
        else if (chkInativos->isChecked() && !chkAtivos->isChecked())
            lines << QStringLiteral(" AND ") + flag + QStringLiteral(" = 0 ");
        else
            lines << QString();
    }
    Query->close();
    Query->setSql(lines);
    // The parameter belongs to the new statement, so it is bound after setSql and before open.
    bindSearchValue(value);
    Query->open();
    // One row accepts the dialog, several put the user on the first, and none leaves the dialog
    // open for another try.
    const int rows = Query->recordCount();
    if (rows == 1)
        B_OKClick();
    else if (rows > 1)
        goToFirstRow();
}

// A change of either box searches again while the list is shown.
void TF_PesquisaGlobal5Report::chkAtivosClick()
{
    if (isVisible())
        B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick()
{
    if (isVisible())
        B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::gridDoubleClicked(const QModelIndex &index)
{
    cxGrid1DBTableView1DblClick(index);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(const QModelIndex &index)
{
    if (m_model->rowCount() == 0)
        return;
    // A double click sets the tick and never clears it. Rows ticked earlier are returned together
    // with this one.
    if (m_multi && index.isValid())
        m_model->setTicked(queryRow(index), true);
    B_OKClick();
}

// The model's rows are the query's records, so the proxy's source row is the query row.
int TF_PesquisaGlobal5Report::queryRow(const QModelIndex &gridIndex) const
{
    return m_sorted->mapToSource(gridIndex).row();
}

int TF_PesquisaGlobal5Report::queryRowAt(int gridRow) const
{
    return m_sorted->mapToSource(m_sorted->index(gridRow, 0)).row();
}

template <class F>
void TF_PesquisaGlobal5Report::walkRows(F change)
{
    // The model reports no rows for a closed query, so without this the walk would end at once.
    if (!Query->isOpen())
        Query->open();
    if (m_model->rowCount() == 0)
        return;
    const QModelIndex current = cxGrid1DBTableView1->currentIndex();
    for (int row = 0; row < m_sorted->rowCount(); ++row) {
        // Ticks are addressed by query row. If three rows are shown in reverse order, grid row 0
        // is query row 2.
        const int queryRowNo = queryRowAt(row);
        m_model->setTicked(queryRowNo, change(m_model->isTicked(queryRowNo)));
    }
    if (current.isValid())
        cxGrid1DBTableView1->setCurrentIndex(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    walkRows([](bool) { return true; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    walkRows([](bool) { return false; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    walkRows([](bool ticked) { return !ticked; });
}

void TF_PesquisaGlobal5Report::titleClicked(int section)
{
    // The grid's own sort, within the fetched rows.
    if (section == lookup::ReportGridModel::CheckColumn || m_model->boundField(section) < 0)
        return;
    QHeaderView *titles = cxGrid1DBTableView1->horizontalHeader();
    // Only a click on the column already sorted ascending turns to descending. A third click, or a
    // click on another column, sorts ascending.
    const Qt::SortOrder order = m_sorted->sortColumn() == section && m_sorted->sortOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    m_sorted->sort(section, order);
    titles->setSortIndicatorShown(true);
    titles->setSortIndicator(section, order);
}

bool TF_PesquisaGlobal5Report::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxGrid1DBTableView1 && event->type() == QEvent::KeyPress && m_multi) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A plain space toggles the current row from any column. The key is consumed even without
        // a current row, so the view never acts on it as well.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            const QModelIndex current = cxGrid1DBTableView1->currentIndex();
            if (current.isValid())
                ui::EventGuard::run([&] {
                    const int row = queryRow(current);
                    m_model->setTicked(row, !m_model->isTicked(row));
                });
            return true;
        }
    }
    return lookup::WordSearchDialog::eventFilter(watched, event);
}
