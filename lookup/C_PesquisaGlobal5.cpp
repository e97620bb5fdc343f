/*
 * Lists the rows of a caller's SELECT, in a given first order, and returns one value of the
 * accepted row. Open() prepares the wrapped statement through the base class and waits in exec().
 * A search that leaves one row accepts it at once, which ends exec() without a further click.
 */
#include "C_PesquisaGlobal5.h"
#include "SearchCondition.h"
#include "platform/db/Query.h"

#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : lookup::WordSearchDialog(parent, QStringLiteral("F_PesquisaGlobal5"), lookup::searchOperators5())
{
    resize(540, 438);
    DBGrid1 = createQueryGrid(QStringLiteral("DBGrid1"));
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

QVariant TF_PesquisaGlobal5::Open(const QString &sql, int resultField, int defaultField, int defaultOperator,
                                  pgStyle style, const QString &orderField)
{
    lookup::QueryCloser closer(Query);
    prepareWrapped(lookup::SearchStatement::wrap(sql, orderField), defaultField, defaultOperator, style,
                   /*offerRowid=*/false, B_Localiza);
    // textChanged fires only when the text changes, so the button's first state has to be set
    // here.
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
    if (exec() != QDialog::Accepted)
        return QVariant();
    return Query->value(resultField - 1);
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    const int rows = searchWrapped();
    // No row found leaves the dialog open for another search.
    if (rows == 1)
        B_OKClick();
    else if (rows > 1)
        goToFirstRow();
}

void TF_PesquisaGlobal5::titleClicked(int section)
{
    sortWrapped(section);
}

void TF_PesquisaGlobal5::queryOpened()
{
    // Each column is set both ways, so one hidden for an earlier statement is shown again when it
    // is not a ROWID now.
    for (int c = 0; c < Query->fieldCount(); ++c)
        DBGrid1->setColumnHidden(c, isRowid(Query->fieldName(c)));
    lookup::WordSearchDialog::queryOpened();
}
