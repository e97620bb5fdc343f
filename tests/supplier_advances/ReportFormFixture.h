#pragma once
#include "DialogAnswers.h"

#include <QDate>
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
    void setSessionCompany(const QVariant &codigo) const;

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_component;
    std::unique_ptr<TF_PesquisaGlobal5> m_search;
};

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
