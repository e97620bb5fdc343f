// One moment of the books per listing: an instalment paid with an advance
// and committed after the movement rows were read and before the master
// statement runs shows in neither; the supplier's and the grand
// "Compensado" equal the sum of the movement lines.
#include "StatementHarness.h"
#include "TestLocale.h"

#include "platform/db/BackgroundFetch.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "reports/supplier_advances/core/AdvanceReport.h"

#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// "1.150,00" as cents; a blank amount is 0.
qint64 cents(QString text)
{
    text.remove(u'.').remove(u'(').remove(u')');
    if (text.trimmed().isEmpty())
        return 0;
    text.replace(u',', u'.');
    return qRound64(text.toDouble() * 100);
}

qint64 sumOf(const QStringList &texts)
{
    qint64 sum = 0;
    for (const QString &t : texts)
        sum += cents(t);
    return sum;
}

// Commits on a session of its own (on whatever thread calls it).
bool commitOnOwnSession(const QString &from, const QString &sql)
{
    const QString name = QStringLiteral("snapshot_writer");
    bool done = false;
    {
        QSqlDatabase c = QSqlDatabase::cloneDatabase(from, name);
        if (c.open()) {
            QSqlQuery q(c);
            done = q.exec(sql);
            if (!done)
                qWarning() << q.lastError().text();
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

} // namespace

class TstSaSnapshot : public QObject
{
    Q_OBJECT
    std::unique_ptr<StatementHarness> h;

private slots:
    void initTestCase()
    {
        useBrazilianLocale();
        h = std::make_unique<StatementHarness>();
    }
    void cleanupTestCase()
    {
        advances::AdvanceReport::setBetweenStatementsHook({});
        db::BackgroundFetch::setProbe(-1, {});
        h.reset();
    }

    void postingBetweenTheStatements()
    {
        // Advance 1201 pays 300,00 and 200,00 of two invoices; 1202 pays
        // 500,00 of a third. The posting adds 150,00 of invoice 777 to 1201.
        h->loadScenario(QStringLiteral("b2_parcelas"));
        const QString posting = QStringLiteral("SELECT teste.parcela(3201, 2, 1201, 150.00)");
        advances::Filters f = StatementFilters::parse(QString()).core();
        f.listing = advances::Listing::Analytic;

        // The movement rows are read on the second session; once its first
        // row is in, the posting commits; the master statement waits for it.
        QSemaphore posted;
        bool committed = false;
        const QString from = h->connectionName();
        db::BackgroundFetch::setProbe(1, [&](int) {
            committed = commitOnOwnSession(from, posting);
            posted.release();
        });
        advances::AdvanceReport::setBetweenStatementsHook([&] { QVERIFY(posted.tryAcquire(1, 60000)); });

        advances::AdvanceReport report;
        report.prepare(f, true);
        const std::shared_ptr<const rpt::PageModel> pages = report.report(advances::Listing::Analytic).generate();
        report.endRun();
        advances::AdvanceReport::setBetweenStatementsHook({});
        QVERIFY(committed);

        const advances::AnalyticLayout &l = report.analytic();
        const rpt::Component *lines = l.ppSubReport1->detail().find(QStringLiteral("txtCOMPENSADO"));
        QVERIFY(lines);
        const qint64 movements = sumOf(pages->textsOf(lines));
        // The books as they were when the listing began.
        QCOMPARE(movements, qint64(100000));
        QCOMPARE(sumOf(pages->textsOf(l.DBCalc7)), movements);
        QCOMPARE(sumOf(pages->textsOf(l.DBCalc3)), movements);

        // The next listing sees the posting, in both statements.
        report.prepare(f, true);
        const std::shared_ptr<const rpt::PageModel> after = report.report(advances::Listing::Analytic).generate();
        report.endRun();
        QCOMPARE(sumOf(after->textsOf(lines)), qint64(115000));
        QCOMPARE(sumOf(after->textsOf(l.DBCalc3)), qint64(115000));
    }
};

QTEST_MAIN(TstSaSnapshot)
#include "tst_sa_snapshot.moc"
