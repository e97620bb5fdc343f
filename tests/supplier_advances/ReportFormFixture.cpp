/*
 * Builds the surroundings that the report window's tests run in and reads back what a run
 * produced. The constructor opens the test connection under the name "host", then attaches the
 * component to that same name, so a test's own SQL runs on the connection the component is
 * attached to. Print jobs are diverted through a hook into numbered PDF files, which the
 * command-line helpers can then read.
 */
#include "ReportFormFixture.h"
#include "TestDatabase.h"
#include "TestLocale.h"

#include "lookup/C_PesquisaGlobal5.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"
#include "platform/db/Database.h"
#include "platform/report/PageModel.h"
#include "platform/report_view/PrinterDevice.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

ReportFormDatabase::ReportFormDatabase()
    : m_db(std::make_unique<TestDatabase>(QStringLiteral("host")))
{
    useBrazilianLocale();
    m_component = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    m_component->attach(QStringLiteral("host"));
    setSessionCompany(1);
    // Fills the global only when it is still null; m_search stays empty otherwise, which tells the
    // destructor whether the global is this object's to clear.
    if (!F_PesquisaGlobal5) {
        m_search = std::make_unique<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5 = m_search.get();
    }
}

ReportFormDatabase::~ReportFormDatabase()
{
    if (m_search) {
        F_PesquisaGlobal5 = nullptr;
        m_search.reset();
    }
    // The component goes before the database whose connection it is attached to.
    m_component.reset();
    m_db.reset();
}

bool ReportFormDatabase::exec(const QString &sql) const
{
    return TestDatabase::execute(sql);
}

QVariant ReportFormDatabase::scalar(const QString &sql) const
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("host")));
    // A failed statement and an empty result both give an invalid QVariant.
    if (!q.exec(sql) || !q.next()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {};
    }
    return q.value(0);
}

void ReportFormDatabase::setSessionCompany(const QVariant &code) const
{
    exec(QStringLiteral("select vorta.pkg_vorta__set_empresa(%1)")
             .arg(code.isNull() ? QStringLiteral("null") : code.toString()));
}

PrinterToPdf::PrinterToPdf()
{
    // Static, so the PDFs outlive the object that printed them; the counter gives each object its
    // own name, printed1.pdf, then printed2.pdf.
    static QTemporaryDir dir;
    static int n = 0;
    fileName = dir.filePath(QStringLiteral("printed%1.pdf").arg(++n));
    // The hook captures this, so the destructor has to remove it.
    rpt::devices::setPrinterHook([this](QPrinter &printer, bool) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fileName);
        ++prints;
        return true;
    });
}

PrinterToPdf::~PrinterToPdf()
{
    rpt::devices::setPrinterHook(nullptr);
}

QStringList textsOn(const rpt::PageModel &model, const rpt::Component *c)
{
    return model.textsOf(c);
}

const rpt::PageItem *itemOf(const rpt::PageModel &model, const rpt::Component *c, int page)
{
    const auto items = model.itemsOf(c, page);
    return items.empty() ? nullptr : items.front();
}

// Output that does not parse as JSON gives an empty list.
QList<QPair<QString, int>> bookmarks(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-key=outlines"), pdf});
    p.waitForFinished(60000);
    const QJsonArray marks = QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("outlines").toArray();
    QList<QPair<QString, int>> out;
    for (const QJsonValue &m : marks)
        out << qMakePair(m.toObject().value("title").toString(), m.toObject().value("destpageposfrom1").toInt());
    return out;
}

QString poppler(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void setDemoYear(TF_RelAcompanhamentoAdiantFornec &form)
{
    form.setNonInteractive(true);
    // Defaults are loaded first, so the filters set below are the ones that remain.
    form.loadDefaults();
    form.setCompany(0);
    form.setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
    form.setBaseDate(QDate(2026, 12, 31));
}
