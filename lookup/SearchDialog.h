#pragma once
#include <QDialog>
#include <exception>

namespace db { class Query; }
class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QModelIndex;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace lookup {

// The frame every search dialog shares: the white tool bar with "&OK",
// "&Cancela", "&Localizar" and the hidden "&Tabela", the dialog's query on
// "Data_Base", the search text, the grid over the query, and the keys of
// the pop-up menus (F3 searches, Enter accepts, Escape cancels; Enter in
// the search text searches and moves to the grid). Every handler runs
// inside the event guard.
class SearchDialog : public QDialog
{
    Q_OBJECT
public:
    ~SearchDialog() override;

    QWidget *Panel_ToolBar = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QFrame *ToolButton1 = nullptr;         // divider
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Tabela = nullptr;       // hidden, no action
    ::db::Query *Query = nullptr;
    QLineEdit *Word_Search = nullptr;
    QMenu *PopupMenu1 = nullptr;           // window and grid
    QAction *Localizar1 = nullptr;         // F3
    QAction *OK1 = nullptr;                // Enter
    QAction *Cancela1 = nullptr;           // Escape
    QMenu *PopupMenu2 = nullptr;           // search text
    QAction *Localizar2 = nullptr;         // Enter in the search text

    void B_OKClick();
    void B_CancelaClick();
    virtual void B_LocalizaClick() = 0;

    // The grid that lists the rows (the component differs per member).
    QTableView *grid() const { return m_grid; }

protected:
    explicit SearchDialog(QWidget *parent, const QString &objectName);

    // Layout below the tool bar, for the search bar and the grid.
    QVBoxLayout *body() const { return m_body; }
    // Wires a grid: pop-up menu, double click, title clicks, current row.
    void attachGrid(QTableView *grid);
    // A read-only grid over the query's model, wired and added to body().
    QTableView *createQueryGrid(const QString &name);
    // The family's grid look: bold clickable titles, whole-row selection
    // in white on dark blue, compact rows.
    static void styleGrid(QTableView *grid);

    virtual void gridDoubleClicked(const QModelIndex &index);
    virtual void titleClicked(int section);
    // The query row a grid row shows (a sorting grid maps it).
    virtual int queryRow(const QModelIndex &gridIndex) const;
    // After every opening of the query (columns, first row).
    virtual void queryOpened();

    // Makes the query's first row the grid's current row.
    void goToFirstRow();
    // Enter in the search text: search, then the grid takes the focus.
    void searchFromText();

    bool eventFilter(QObject *watched, QEvent *event) override;

    bool m_searchBarInUse = false;

private:
    QVBoxLayout *m_body = nullptr;
    QTableView *m_grid = nullptr;
};

// Closes the query when the scope ends, on every path.
class QueryCloser
{
public:
    explicit QueryCloser(::db::Query *q) : m_query(q) {}
    ~QueryCloser();
    QueryCloser(const QueryCloser &) = delete;
    QueryCloser &operator=(const QueryCloser &) = delete;

private:
    ::db::Query *m_query;
};

} // namespace lookup
