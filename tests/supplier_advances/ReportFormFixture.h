#pragma once
#include "DialogAnswers.h"

#include <QDate>
#include <QObject>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace db { class Database; }
class QTimer;
class TestDatabase;
class TF_PesquisaGlobal5;
class TF_RelAcompanhamentoAdiantFornec;
namespace rpt {
class Component;
class PageModel;
struct PageItem;
}

// A fresh copy of the demo database with "Data_Base" attached to it, the
// session's company set to 1, Brazilian number formats, and the shared
// search dialog.
class ReportFormDatabase
{
public:
    ReportFormDatabase();
    ~ReportFormDatabase();

    // Runs SQL on the test connection; false (with a warning) on error.
    bool exec(const QString &sql) const;
    QVariant scalar(const QString &sql) const;
    void setSessionCompany(const QVariant &code) const;

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_component;
    std::unique_ptr<TF_PesquisaGlobal5> m_search;
};

// Base of the window's test classes: one copy of the demo database for the
// whole class (QtTest runs these slots once, before and after the tests).
class ReportFormTest : public QObject
{
    Q_OBJECT
protected:
    std::unique_ptr<ReportFormDatabase> db;

private slots:
    void initTestCase() { db = std::make_unique<ReportFormDatabase>(); }
    void cleanupTestCase() { db.reset(); }
};

// The window as the runner drives it, with the demo year's filters: every
// company, 01/01/2026 to 31/12/2026, base date 31/12/2026; the rest as the
// window opens.
void setDemoYear(TF_RelAcompanhamentoAdiantFornec &form);

// The printer device writes a PDF file instead of asking for a printer.
class PrinterToPdf
{
public:
    PrinterToPdf();
    ~PrinterToPdf();
    QString fileName;
    int prints = 0;
};

// Page model helpers.
QStringList textsOn(const rpt::PageModel &model, const rpt::Component *c);
const rpt::PageItem *itemOf(const rpt::PageModel &model, const rpt::Component *c, int page = -1);
// Text of a poppler tool run on a file.
QString poppler(const QString &tool, const QStringList &args);
// Top-level titles of a PDF's bookmarks and each one's page (1-based).
QList<QPair<QString, int>> bookmarks(const QString &pdf);
