/*
 * Lists the rows of a caller's SELECT in a modal dialog and returns one value of the accepted row.
 * Open() wraps the statement, hands it to the base class with the starting field, operator and
 * style, and then waits in exec(). Searches and title sorts also run in the base class; this class
 * adds its own button and decides what follows a search.
 */
#include "C_PesquisaGlobal2.h"
#include "LookupGlyphs.h"
#include "LookupToolButton.h"
#include "SearchCondition.h"
#include "platform/db/Query.h"
#include "platform/ui/EventGuard.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : lookup::WordSearchDialog(parent, QStringLiteral("F_PesquisaGlobal2"), lookup::searchOperators2())
{
    resize(705, 440);
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    B_Localiza->hide();
    ToolButton1->hide();
    Localizar1->setText(tr("&Pesquisar"));
    Localizar2->setText(tr("&Localizar"));
    B_Pesquisa = lookup::makeBarButton(Panel1, QStringLiteral("B_Pesquisa"), tr("&Pesquisar"), lookup::LookupGlyphs::search());
    fieldsLayout()->addWidget(B_Pesquisa, 1, 2);
    ui::EventGuard::connect(B_Pesquisa, &QToolButton::clicked, this, [this](auto &&...) { B_LocalizaClick(); });
    DBGrid1 = createQueryGrid(QStringLiteral("DBGrid1"));
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

QVariant TF_PesquisaGlobal2::Open(const QString &sql, int resultField, int defaultField, int defaultOperator,
                                  pgStyle style)
{
    // Lives until Open() returns or throws, so the value below is read before its destructor runs.
    lookup::QueryCloser closer(Query);
    prepareWrapped(lookup::SearchStatement::wrap(sql), defaultField, defaultOperator, style,
                   /*offerRowid=*/true, nullptr);
    if (exec() != QDialog::Accepted)
        return QVariant();
    // resultField counts from 1, the query's columns from 0.
    return Query->value(resultField - 1);
}

void TF_PesquisaGlobal2::B_LocalizaClick()
{
    // One row or none needs no move to the first row, and a single hit still waits for the user to
    // accept it.
    if (searchWrapped() > 1)
        goToFirstRow();
}

void TF_PesquisaGlobal2::titleClicked(int section)
{
    sortWrapped(section);
}
