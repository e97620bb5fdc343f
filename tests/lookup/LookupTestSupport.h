#pragma once
#include "DialogAnswers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db { class Database; }
class QDialog;
class QLineEdit;
namespace db { class Query; }
class QTableView;
class QTimer;
class QWidget;
class TestDatabase;

// A fresh copy of the stand-in ERP database with the "Data_Base" component
// attached to it, and a few extra suppliers whose names carry quotes,
// percent signs and underscores.
class LookupDatabase
{
public:
    LookupDatabase();
    ~LookupDatabase();
    bool exec(const QString &sql) const;   // on the test connection

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_component;
};

// A caller's own supplier statement, with its search condition in place
// (:WordSearch).
QString callerStatement();

// The supplier lookup statement of the report (captions as the report's).
QString supplierStatement();

// Clicks a column title of a grid.
void clickTitle(QTableView *grid, int section);
// Clicks (or double-clicks) a cell.
void clickCell(QTableView *grid, int row, int column);
void doubleClickCell(QTableView *grid, int row, int column);
// Texts of one column of a grid, in the grid's row order.
QStringList columnTexts(QTableView *grid, int column);

// Saves a picture of the widget when LOOKUP_SCREENSHOTS names a folder.
void screenshot(QWidget *widget, const QString &name);

// The codes of a query's rows, in its order (the "Código" column unless
// another is named).
QList<int> codes(db::Query *q, const QString &field = QStringLiteral("Código"));
QList<int> sorted(QList<int> list);
// Types a search text as a person would (letters beyond ASCII inserted).
void typeSearch(QLineEdit *edit, const QString &text);
