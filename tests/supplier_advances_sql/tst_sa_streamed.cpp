// The analytic PDF written as it is laid out streams the movement rows on
// their second session and takes each advance's run as its master row
// prints: the same pages as a listing whose movements are read whole, also
// where advances have no movement up to the base date, where movement rows
// belong to advances the master listing leaves out, and in the alphabetic
// order.
#include "StatementHarness.h"
#include "TestLocale.h"

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "reports/supplier_advances/core/AdvanceReport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString pdfText(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed on ") + file;
    // The time of issue may turn a minute between the two files.
    static const QRegularExpression issued(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
    return QString::fromUtf8(p.readAllStandardOutput()).replace(issued, QStringLiteral("(emissão)"));
}

} // namespace

class TstSaStreamed : public QObject
{
    Q_OBJECT
    std::unique_ptr<StatementHarness> h;

private slots:
    void initTestCase()
    {
        useBrazilianLocale();
        h = std::make_unique<StatementHarness>(StatementHarness::Dados::Demo);
        QVERIFY(h->generate(1500, 0.37));
    }
    void cleanupTestCase() { h.reset(); }

    void samePagesAsMovementsReadWhole_data()
    {
        QTest::addColumn<QString>("filters");
        const QString period = QStringLiteral("inicial=2025-01-01 final=2026-12-31 ano=2026 ");
        QTest::newRow("numeric order") << period + QStringLiteral("base=2026-12-31");
        QTest::newRow("base date before most movements") << period + QStringLiteral("base=2025-02-28");
        QTest::newRow("alphabetic, base date before most movements")
            << period + QStringLiteral("base=2025-02-28 ordem=alfabetica");
        // Advances settled only after the base date have movement rows but
        // no master row: their runs are passed over.
        QTest::newRow("settled only, base date half way") << period + QStringLiteral("base=2025-12-31 pendente=N");
        QTest::newRow("alphabetic, settled only, base date half way")
            << period + QStringLiteral("base=2025-12-31 ordem=alfabetica pendente=N");
    }
    void samePagesAsMovementsReadWhole()
    {
        QFETCH(QString, filters);
        advances::Filters f = StatementFilters::parse(filters).core();
        f.listing = advances::Listing::Analytic;
        QTemporaryDir dir;
        const QString streamed = dir.filePath(QStringLiteral("streamed.pdf"));
        const QString whole = dir.filePath(QStringLiteral("whole.pdf"));

        advances::AdvanceReport report;
        report.writePdf(f, streamed);
        QVERIFY(!report.Q_SubRelatorio->isUnidirectional());

        report.prepare(f, true);
        rpt::Report &r = report.report(advances::Listing::Analytic);
        r.deviceType = rpt::DevicePdfFile;
        r.outputFileName = whole;
        r.showPrintDialog = false;
        r.printToPdf(whole);
        report.endRun();

        const QString expected = pdfText(whole);
        QVERIFY2(expected.contains(QStringLiteral("TOTAL")), qPrintable(expected.left(500)));
        const QString actual = pdfText(streamed);
        if (actual != expected) {
            const QStringList a = actual.split(u'\n'), e = expected.split(u'\n');
            for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i)
                QVERIFY2(a.value(i) == e.value(i),
                         qPrintable(QStringLiteral("line %1\n  whole:    %2\n  streamed: %3")
                                        .arg(i)
                                        .arg(e.value(i), a.value(i))));
        }
    }
};

QTEST_MAIN(TstSaStreamed)
#include "tst_sa_streamed.moc"
