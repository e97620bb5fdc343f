// The open advances by age count each advance with the balance the analytic
// listing shows for it: on the demo books and on a generated book, every
// line's buckets and count from the analytic master rows, and the grand
// total from the analytic layout's own grand balance.
#include "StatementHarness.h"
#include "TestLocale.h"

#include "platform/report/Components.h"
#include "reports/supplier_advances/core/AdvanceReport.h"
#include "reports/supplier_advances/core/AgeLimits.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

using advances::AgeingTable;

const QString Period = QStringLiteral("empresa=0 inicial=2000-01-01 final=2026-12-31 ano=2026 ");

qint64 cents(const QString &amount)
{
    return qint64(std::llround(amount.toDouble() * 100.0));
}

// The lines as this test makes them from the analytic master rows, by its
// own reading of the buckets (0: after the base date; a tie in the lower).
QStringList expectedLines(StatementHarness &h, const StatementFilters &f, const std::vector<int> &limits)
{
    QStringList lines;
    QString key;
    int count = 0;
    std::vector<qint64> buckets;
    auto flush = [&] {
        if (count == 0)
            return;
        QStringList amounts;
        qint64 total = 0;
        for (qint64 c : buckets) {
            amounts << QString::number(c);
            total += c;
        }
        lines << QStringLiteral("%1 %2: %3 = %4").arg(key).arg(count).arg(amounts.join(u' ')).arg(total);
    };
    for (const QString &row : h.rows(QStringLiteral("Q_Relatorio"), f,
                                     {"CODIGO_FORNECEDOR:0", "CODIGO_EMPRESA:0", "DATA", "VALOR_ADIANTAMENTO",
                                      "T_COMPENSADO", "T_RESARCIDO"})) {
        const QStringList c = row.split(u'|');
        const QString k = c[0] + u'/' + c[1];
        if (k != key) {
            flush();
            key = k;
            count = 0;
            buckets.assign(limits.size() + 2, 0);
        }
        const qint64 balance = cents(c[3]) - cents(c[4]) - cents(c[5]);
        if (balance == 0)
            continue;
        const qint64 age = QDate::fromString(c[2].left(10), Qt::ISODate).daysTo(f.base);
        size_t bucket = 0;
        if (age >= 0) {
            bucket = 1;
            while (bucket <= limits.size() && age > limits[bucket - 1])
                ++bucket;
        }
        buckets[bucket] += balance;
        ++count;
    }
    flush();
    return lines;
}

QStringList tableLines(const AgeingTable &t)
{
    QStringList lines;
    for (const AgeingTable::Line &l : t.lines()) {
        QStringList amounts;
        for (qint64 c : l.cents)
            amounts << QString::number(c);
        lines << QStringLiteral("%1/%2 %3: %4 = %5").arg(l.supplier).arg(l.company).arg(l.count).arg(amounts.join(u' ')).arg(l.total);
    }
    return lines;
}

} // namespace

class TstSaAgeingAgreement : public QObject
{
    Q_OBJECT
    std::unique_ptr<StatementHarness> h;

private slots:
    void initTestCase()
    {
        useBrazilianLocale();
        h = std::make_unique<StatementHarness>(StatementHarness::Dados::Demo);
    }
    void cleanupTestCase() { h.reset(); }

    void sameBalanceAsAnalytic_data();
    void sameBalanceAsAnalytic();
};

void TstSaAgeingAgreement::sameBalanceAsAnalytic_data()
{
    QTest::addColumn<int>("generated");   // advances added to the demo books
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("limits");
    QTest::newRow("demo, end of the year") << 0 << "base=2026-12-31" << "30,60,90,180";
    QTest::newRow("demo, base date inside the year") << 0 << "base=2026-06-30" << "15,45,120";
    QTest::newRow("demo, alphabetic, pending only") << 0 << "base=2026-09-30 ordem=alfabetica compensado=N"
                                                   << "30,60,90,180";
    QTest::newRow("generated, end of the year") << 2000 << "base=2026-12-31" << "30,60,90,180";
    QTest::newRow("generated, base date before many movements") << 0 << "base=2025-09-30" << "7,30,60,90,180,365";
}

void TstSaAgeingAgreement::sameBalanceAsAnalytic()
{
    QFETCH(int, generated);
    QFETCH(QString, filters);
    QFETCH(QString, limits);
    if (generated > 0)
        QVERIFY(h->generate(generated, 0.61));
    const StatementFilters sf = StatementFilters::parse(Period + filters);
    const std::vector<int> bucketLimits = *advances::ageing::parseLimits(limits, nullptr);

    advances::Filters f = sf.core();
    f.listing = advances::Listing::Ageing;
    f.ageLimits = bucketLimits;
    advances::AdvanceReport report;
    report.prepare(f, true);
    const AgeingTable &t = report.ageingTable();
    const QStringList expected = expectedLines(*h, sf, bucketLimits);
    QVERIFY(expected.size() > 3);
    QCOMPARE(tableLines(t), expected);

    // The analytic layout's grand balance, as it prints it.
    QTemporaryDir dir;
    f.listing = advances::Listing::Analytic;
    report.writePdf(f, dir.filePath(QStringLiteral("analitico.pdf")));
    QCOMPARE(qint64(std::llround(report.analytic().ppVariable2->value().toDouble() * 100.0)), t.total());
}

QTEST_MAIN(TstSaAgeingAgreement)
#include "tst_sa_ageing_agreement.moc"
