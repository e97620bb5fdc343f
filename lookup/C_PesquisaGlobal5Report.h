#pragma once
#include "WordSearchDialog.h"
#include "pgStyle.h"

#include <QStringList>
#include <QVariant>
#include <exception>
#include <optional>

class QCheckBox;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;
namespace lookup { class ReportGridModel; }

// The settings of one call of the multi-selection dialog. The dialog puts
// them back to these values when it is created and after every call
// (accepted, cancelled or failed), so a caller fills every field it needs
// before each call.
struct TParametrosPesquisa
{
    QString Sql;                              // the caller's SELECT
    QVariant ResultField = 1;                 // 1-based, over the data columns
    QVariant DefaultField = 2;                // 1-based, in the column list
    QVariant DefaultOperator = 3;             // 1-based ("Contendo")
    QString nomeCampoAtivo;                   // active-flag column, upper case
    pgStyle Style = pgWordSearch;             // not read: the bar always shows
    bool utilizaMultiplasSelecao = false;     // let the user tick several rows

    void reset() { *this = TParametrosPesquisa(); }
};

// The search dialog for reports. Besides the family's search it can let
// the user tick several rows (statement's first column SEL, 0 or 1) and
// filter by an active flag (statement's last column, 1 = active; a
// statement that mentions ATIVO anywhere uses the column ATIVO). Each
// search runs the statement afresh; one row found is accepted at once.
class TF_PesquisaGlobal5Report : public lookup::WordSearchDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    QFrame *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    QFrame *cxGrid1 = nullptr;
    QTableView *cxGrid1DBTableView1 = nullptr;
    QFrame *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;

    // Shows the dialog modally with parametrosPesquisa. Returns the chosen
    // values as texts, the caller's own list: without multi-selection the
    // accepted row's value; with it, the ticked rows' values in the query's
    // row order (empty when none is ticked), or the only row's value when
    // the list holds one row. Returns std::nullopt when the user cancels or
    // anything fails; errors never leave Open.
    std::optional<QStringList> Open();

    void B_LocalizaClick() override;
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick(const QModelIndex &index);
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    lookup::ReportGridModel *gridModel() const { return m_model; }
    // The query row shown at a row of the grid, in the grid's order.
    int queryRowAt(int gridRow) const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void gridDoubleClicked(const QModelIndex &index) override;
    void titleClicked(int section) override;
    int queryRow(const QModelIndex &gridIndex) const override;
    void queryOpened() override;

private:
    void buildStatement(QStringList *lines) const;
    void firstSearch();
    void applyColumnLayout();
    // Sets SEL of every row, in the grid's order, to what `change` gives
    // for its current tick; the current row stays.
    template <class F> void walkRows(F change);
    QStringList resultList();

    lookup::ReportGridModel *m_model = nullptr;
    QSortFilterProxyModel *m_sorted = nullptr;
    bool m_multi = false;
    bool m_flagBar = false;
    int m_visibleData = 0;       // grid columns before this one are shown
    bool m_fitContents = false;
    std::exception_ptr m_openError;
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
