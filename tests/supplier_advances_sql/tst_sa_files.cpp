// The listings' files as the runner writes them (the statement's rows and
// columns through the CSV and xlsx writers): the synthetic lines end with
// the company's code and name, so one supplier's lines in two companies can
// be told apart; the analytic line keeps the advance's whole list of
// purchase orders.
#include "StatementHarness.h"

#include "platform/output/ListingWriter.h"
#include "platform/output/OutputFile.h"
#include "platform/db/Query.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Row 0 is the header. The newline that ends the file yields an empty last part, which
// SkipEmptyParts drops so that it doesn't count as a row. Splitting at each newline assumes that
// no field holds a line break.
QStringList csvRows(const QString &file)
{
    QFile f(file);
    // An unreadable file gives no rows, so the callers' size or column checks fail instead of the
    // process stopping here.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The sheet's rows as texts (numbers without decimals when whole).
QList<QStringList> xlsxRows(const QString &file)
{
    QProcess p;
    // %g turns both 901 and 901.0 into "901", so codes compare as plain text; it keeps six
    // significant digits, so 1234567 would read 1.23457e+06. Empty cells become "" and hold their
    // place in the row.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import json,sys,openpyxl\n"
                            "ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                            "print(json.dumps([[('%g' % c.value) if isinstance(c.value,(int,float)) else "
                            "('' if c.value is None else str(c.value)) for c in r] for r in ws.iter_rows()],"
                            "ensure_ascii=False))"),
             file});
    // A failed run only warns: output that isn't complete JSON parses to an empty array, and the
    // caller then sees zero rows.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning() << p.readAllStandardError();
    QList<QStringList> rows;
    for (const QJsonValue &r : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue &c : r.toArray())
            cells << c.toString();
        rows << cells;
    }
    return rows;
}

// The commit follows the last row written, and the tests read the file only after this returns.
void csv(db::Query &q, const QString &file)
{
    output::OutputFile outFile(file);
    output::writeCsv(q, outFile);
    outFile.commit();
}

void xlsx(db::Query &q, const QString &file)
{
    output::OutputFile outFile(file);
    output::writeXlsx(q, outFile, QStringLiteral("Listagem"));
    outFile.commit();
}

} // namespace

class TstSaFiles : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<StatementHarness> h;
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // The scenario is loaded once for all the tests, which only read from it.
        h = std::make_unique<StatementHarness>();
        h->loadScenario(QStringLiteral("varios_registros"));
    }
    void cleanupTestCase() { h.reset(); }

    void syntheticCsvEndsWithTheCompany()
    {
        auto q = h->open(QStringLiteral("Q_RelatorioSintetico"), StatementFilters{});
        const QString file = dir.filePath(QStringLiteral("sintetico.csv"));
        csv(*q, file);
        const QStringList rows = csvRows(file);
        // The header and three lines. A mismatch leaves the test here, so the indexing below stays
        // in range.
        QCOMPARE(rows.size(), 4);
        QVERIFY2(rows[0].endsWith(QStringLiteral(";P_ANO_ORDEM_COMPRA;CODIGO_EMPRESA;RAZAO_EMPRESA")),
                 qPrintable(rows[0]));
        // Supplier 9001 in companies 901 and 902, then 9002 in 901.
        QVERIFY2(rows[1].startsWith(QStringLiteral("9001 - ZULU INSUMOS;"))
                     && rows[1].endsWith(QStringLiteral(";901;EMPRESA TESTE UM")),
                 qPrintable(rows[1]));
        // It starts like the line before; only the tail, 902 instead of 901, tells them apart.
        QVERIFY2(rows[2].startsWith(QStringLiteral("9001 - ZULU INSUMOS;"))
                     && rows[2].endsWith(QStringLiteral(";902;EMPRESA TESTE DOIS")),
                 qPrintable(rows[2]));
        QVERIFY2(rows[3].endsWith(QStringLiteral(";901;EMPRESA TESTE UM")), qPrintable(rows[3]));
    }

    void syntheticXlsxEndsWithTheCompany()
    {
        auto q = h->open(QStringLiteral("Q_RelatorioSintetico"), StatementFilters{});
        const QString file = dir.filePath(QStringLiteral("sintetico.xlsx"));
        xlsx(*q, file);
        const QList<QStringList> rows = xlsxRows(file);
        QCOMPARE(rows.size(), 4);
        // mid(size - 2) takes the last two cells, so columns added further left don't disturb the
        // check.
        QCOMPARE(rows[0].mid(rows[0].size() - 2), (QStringList{"CODIGO_EMPRESA", "RAZAO_EMPRESA"}));
        QCOMPARE(rows[1].mid(rows[1].size() - 2), (QStringList{"901", "EMPRESA TESTE UM"}));
        QCOMPARE(rows[2].mid(rows[2].size() - 2), (QStringList{"902", "EMPRESA TESTE DOIS"}));
        // Equal first cells show that both lines belong to one supplier.
        QCOMPARE(rows[1].first(), rows[2].first());
    }

    // One open query feeds both writers in turn, so the two files come from the same statement and
    // filters.
    void analyticFilesKeepEveryPurchaseOrder()
    {
        auto q = h->open(QStringLiteral("Q_Relatorio"), StatementFilters{});
        const QString csvFile = dir.filePath(QStringLiteral("analitico.csv"));
        const QString xlsxFile = dir.filePath(QStringLiteral("analitico.xlsx"));
        ::csv(*q, csvFile);
        ::xlsx(*q, xlsxFile);
        // The position comes from the CSV header and serves the sheet too, so both writers must
        // keep the same column order. A missing file or column gives -1, which stops the test at
        // the next line.
        const int column = int(csvRows(csvFile).value(0).split(u';').indexOf(QStringLiteral("ORDEM_COMPRA")));
        QVERIFY(column >= 0);
        // The list's own separator is a comma, so splitting at semicolons leaves it whole; a list
        // cut to its first order would read 2024/9001 alone.
        QCOMPARE(csvRows(csvFile).value(1).split(u';').value(column), QStringLiteral("2024/9001, 2024/9002"));
        QCOMPARE(xlsxRows(xlsxFile).value(1).value(column), QStringLiteral("2024/9001, 2024/9002"));
    }
};

QTEST_GUILESS_MAIN(TstSaFiles)
#include "tst_sa_files.moc"
