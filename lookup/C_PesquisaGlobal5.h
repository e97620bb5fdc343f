#pragma once
#include "WordSearchDialog.h"
#include "pgStyle.h"

#include <QVariant>

class QTableView;

// The search dialog that program windows open for their lookups: lists the
// rows of the caller's SELECT, narrows them by one column, sorts them by a
// title click and returns one value of the accepted row. A search that
// finds exactly one row accepts it at once.
class TF_PesquisaGlobal5 : public lookup::WordSearchDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    QTableView *DBGrid1 = nullptr;

    // Published for the family; Open takes its settings as arguments.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;

    // Shows the rows of `sql` modally. Positions are 1-based: the returned
    // column, the starting search column (counting every column, ROWID
    // included) and the starting operator. `orderField` is the caption of
    // the first order, empty for the statement's own. Returns the value of
    // the accepted row with its column's type, or a null QVariant when the
    // user cancels. Errors of the statement propagate; the query is closed
    // on every path.
    QVariant Open(const QString &sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                  const QString &orderField);

    void B_LocalizaClick() override;

protected:
    void titleClicked(int section) override;
    void queryOpened() override;
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
