/*
 * Adds the consultation buttons to the base window's toolbar and sorts a grid when one of its
 * column titles is clicked. A derived window passes its grid to bindTitleClick; each click then
 * finds the query behind the grid, replaces the tail of its SQL with a new ORDER BY and reopens
 * it. Marker comments inside the SQL text show where that tail starts, so the statement itself
 * carries the state between clicks.
 */
#include "C_Consult_Form5.h"

#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QPrintDialog>
#include <QTableView>
#include <QToolButton>
#include <stdexcept>

namespace {

const QString WhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString OrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// Doubles inner quotes so the name stays one identifier: a"b becomes "a""b".
QString quotedIdentifier(QString name)
{
    name.replace(u'"', QStringLiteral("\"\""));
    return u'"' + name + u'"';
}

} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    ToolButton1 = addToolDivider(QStringLiteral("ToolButton1"));
    B_Localiza = addSpeedButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                QStringLiteral("Localiza um registro"), glyph(Glyph::Localiza));
    b_detalhe = addSpeedButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                               QStringLiteral("Exibir detalhes do item selecionado"), glyph(Glyph::Detalhe));
    b_imprime = addSpeedButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                               QStringLiteral("Imprimir os dados da consulta"), glyph(Glyph::Imprime));
    b_grafico = addSpeedButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                               QStringLiteral("Exibir o gráfico da consulta"), glyph(Glyph::Grafico));
    // Starts hidden; a window that offers a chart has to show it.
    b_grafico->setVisible(false);

    ui::EventGuard::connect(B_Localiza, &QToolButton::clicked, this, [this](bool) { B_LocalizaClick(B_Localiza); });
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

QPrintDialog *TF_Consult_Form5::PrintDialog1()
{
    // Created on first use and reused afterwards, with the window as its Qt parent and therefore
    // its owner.
    if (!m_printDialog) {
        m_printDialog = new QPrintDialog(this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return m_printDialog;
}

void TF_Consult_Form5::B_LocalizaClick(QObject *)
{
    // Searches nothing itself; dropping the focus makes the widget being edited handle its
    // focus-out first.
    if (QWidget *active = focusWidget())
        active->clearFocus();
}

db::Query *TF_Consult_Form5::queryOf(QTableView *grid)
{
    // Works only when the model is a QueryModel whose QObject parent is the Query. A null grid,
    // another model or another parent gives null. The call is qualified because item models also
    // have a parent() that takes an index.
    auto *model = grid ? qobject_cast<db::QueryModel *>(grid->model()) : nullptr;
    return model ? qobject_cast<db::Query *>(model->QObject::parent()) : nullptr;
}

void TF_Consult_Form5::bindTitleClick(QTableView *grid)
{
    grid->horizontalHeader()->setSectionsClickable(true);
    // The query is looked up at click time, so the grid's model may be set or changed after this
    // call.
    ui::EventGuard::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                        [this, grid](int column) { CliqueTitulo(grid, column); });
}

void TF_Consult_Form5::CliqueTitulo(QTableView *grid, int column)
{
    ui::WaitCursor wait;
    db::Query *query = queryOf(grid);
    if (!query)
        throw std::logic_error("CliqueTitulo: the grid is not over a query");
    // The header reports the logical column, so the field is still right after the user has moved
    // columns.
    const QString field = query->fieldName(column);
    if (field.isEmpty())
        throw std::logic_error("CliqueTitulo: the grid has no such column");

    QStringList lines = query->sql();
    // Index 0 stands for "no marker": a marker on the first line alone is
    // not taken as the sort clause.
    int marker = 0;
    // The last match wins, and everything from that line on is discarded, so no other clause may
    // follow the marker.
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(OrderByMarker))
            marker = i;
    if (marker > 0)
        lines.erase(lines.begin() + marker, lines.end());
    else
        lines << WhereMarker;
    // With 5 lines and no marker, the first click gives 8 lines with this marker at index 6. The
    // next click cuts back to 6 lines and adds 2, so the text does not grow. No direction is
    // written, so the order is ascending on every click.
    lines << OrderByMarker << QStringLiteral("ORDER BY ") + quotedIdentifier(field);

    query->setSql(lines);
    query->open();
}
