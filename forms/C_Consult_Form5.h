#pragma once
#include "C_Form5.h"

class QFrame;
class QPrintDialog;
class QTableView;
namespace db { class Query; }

// Query window: search, details, print and chart buttons, and sorting a grid
// by a click on a column title.
class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);
    ~TF_Consult_Form5() override;

    QFrame *ToolButton1 = nullptr;       // divider after B_Sair
    QToolButton *B_Localiza = nullptr;
    QToolButton *b_detalhe = nullptr;    // no handler here
    QToolButton *b_imprime = nullptr;    // no handler here
    QToolButton *b_grafico = nullptr;    // hidden, no handler here
    // Created on first use, owned by the form.
    QPrintDialog *PrintDialog1();

    // Takes the focus from the active control, so its exit handling runs
    // before a descendant searches.
    virtual void B_LocalizaClick(QObject *Sender);

    // Sorts the grid's query by the clicked column: rewrites the statement's
    // ORDER BY clause and re-opens it. The grid's model must be the
    // QueryModel of a Query (a usage error otherwise). The wait cursor is
    // shown and always restored; a failure propagates unchanged.
    virtual void CliqueTitulo(QTableView *grid, int column);
    // Makes a title click of `grid` run CliqueTitulo (inside the event guard).
    void bindTitleClick(QTableView *grid);

    // The query behind a grid, or null.
    static db::Query *queryOf(QTableView *grid);

private:
    QPrintDialog *m_printDialog = nullptr;
};
