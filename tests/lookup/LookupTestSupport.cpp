/*
 * Builds the database the lookup tests run against and drives the dialogs' grids and search boxes
 * as a user would. LookupDatabase creates the test database, attaches a component to the same
 * connection name, "host", and then adds four suppliers. The free functions keep no state: the
 * click helpers turn a row and column into a point of the grid's viewport and send mouse events
 * there, and the reading helpers copy values out in their current order, so that tests can compare
 * plain lists.
 */
#include "LookupTestSupport.h"
#include "TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <algorithm>

LookupDatabase::LookupDatabase()
    : m_db(std::make_unique<TestDatabase>(QStringLiteral("host")))
{
    // The initializer list has already created the "host" database, so the component finds a
    // connection to attach to.
    m_component = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    m_component->attach(QStringLiteral("host"));
    // Doubled quotes put one quote in the name, and "\\" puts in one backslash. 9002 and 9003
    // differ in "100%" against "1000", so a percent sign taken as a wildcard finds both.
    const bool ok = exec(QStringLiteral(
        "INSERT INTO vorta_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, cgc) VALUES "
        "(9001, 'D''Avila & Filhos Ltda', 'D''Avila', NULL), "
        "(9002, 'Beta 100% Natural Ltda', 'Beta Cem', NULL), "
        "(9003, 'Beta 1000 Natural Ltda', 'Beta Mil', NULL), "
        "(9004, 'Agro C:\\Sul Ltda', 'Agro Barra', NULL)"));
    if (!ok)
        qFatal("could not add the test suppliers");
}

LookupDatabase::~LookupDatabase()
{
    // The component goes before the database it is attached to.
    m_component.reset();
    m_db.reset();
}

bool LookupDatabase::exec(const QString &sql) const
{
    return TestDatabase::execute(sql);
}

QString supplierStatement()
{
    return QStringLiteral(
        "SELECT razao_social \"Razão Social\", codigo_fornecedor \"Código\", cgc \"CGC\", nome_fantasia \"Fantasia\" "
        "FROM VORTA_MAT.Fornecedor "
        "UNION ALL SELECT '< Todos >', 0, '', '' FROM dual");
}

namespace {
QPoint cellCentre(QTableView *grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    return grid->visualRect(index).center();
}
} // namespace

void clickTitle(QTableView *grid, int section)
{
    QHeaderView *titles = grid->horizontalHeader();
    // sectionViewportPosition already counts horizontal scrolling, so the point fits the header's
    // viewport.
    const QPoint at(titles->sectionViewportPosition(section) + titles->sectionSize(section) / 2,
                    titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

void clickCell(QTableView *grid, int row, int column)
{
    // The cell's rectangle follows the scroll position, so the scrolling comes before the point is
    // worked out.
    grid->scrollTo(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
}

void doubleClickCell(QTableView *grid, int row, int column)
{
    grid->scrollTo(grid->model()->index(row, column));
    const QPoint at = cellCentre(grid, row, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

QStringList columnTexts(QTableView *grid, int column)
{
    QStringList out;
    QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, column).data().toString();
    return out;
}

void screenshot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("LOOKUP_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    // Lets pending layout and paint events run, so the picture shows the current state.
    QCoreApplication::processEvents();
    widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

QList<int> codes(db::Query *q, const QString &field)
{
    QList<int> out;
    const int f = q->fieldIndex(field);
    for (int r = 0; r < q->recordCount(); ++r)
        out << q->valueAt(r, f).toInt();
    return out;
}

QList<int> sorted(QList<int> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

void typeSearch(QLineEdit *edit, const QString &text)
{
    edit->clear();
    // Qt Test types ASCII only; other letters are inserted as typed text.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    // insert() sends no key events, so key handling is exercised by ASCII texts only.
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

QString callerStatement()
{
    return QStringLiteral("SELECT razao_social \"Razão Social\", codigo_fornecedor \"Código\" "
                          "FROM vorta_mat.fornecedor WHERE Upper(razao_social) LIKE :WordSearch");
}
