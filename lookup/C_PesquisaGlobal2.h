#pragma once
#include "WordSearchDialog.h"
#include "pgStyle.h"

#include <QVariant>

class QTableView;
class QToolButton;

// The older member of the search family: the same wrapped statement and
// search, with "Contendo" first among the operators, its search button
// "&Pesquisar" in the search bar, no initial order, the ROWID column shown
// and offered, and no acceptance of a single row found.
class TF_PesquisaGlobal2 : public lookup::WordSearchDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    QTableView *DBGrid1 = nullptr;
    QToolButton *B_Pesquisa = nullptr;

    int ResultField = 0;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;

    // As TF_PesquisaGlobal5::Open, without the initial order.
    QVariant Open(const QString &sql, int resultField, int defaultField, int defaultOperator, pgStyle style);

    void B_LocalizaClick() override;

protected:
    void titleClicked(int section) override;
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
