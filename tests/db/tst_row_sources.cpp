#include "TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/StreamedRows.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

// The ways a query reads its rows (all in memory, on a second session, as
// the cursor moves, on a second session as the cursor moves) against the
// same statement: each gives the rows the driver gives, value for value and
// type for type.
class TestRowSources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void sameRowsEachWay_data();
    void sameRowsEachWay();
    void streamedRowsHoldFew();
    void forwardFilter_data();
    void forwardFilter();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_component;
};

namespace {

enum class Way { Buffered, Background, Streamed, BackgroundStreamed };

// Numbers, texts that repeat and that do not, dates, instants and nulls of
// each, over more rows than a streamed query keeps at once.
const QStringList kStatement = {
    QStringLiteral("select g, g * 0.25 quarto, cast(g as bigint) * 100000 grande,"),
    QStringLiteral("       'F' || (g / 100) fornecedor, md5(cast(g as text)) chave,"),
    QStringLiteral("       date '2026-01-01' + g dia, timestamp '2026-01-01 08:30' + g * interval '1 hour' instante,"),
    QStringLiteral("       case when g % 7 = 0 then null else g * 1.5 end talvez,"),
    QStringLiteral("       case when g % 5 = 0 then null else 'n' || g end nome,"),
    QStringLiteral("       case when g % 3 = 0 then null else date '2026-06-30' - g end vence"),
    QStringLiteral("  from generate_series(1, :ate) g order by g"),
};

} // namespace

void TestRowSources::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_component = std::make_unique<db::Database>();
    m_component->attach(m_db->connectionName());
}

void TestRowSources::cleanupTestCase()
{
    m_component.reset();
    m_db.reset();
}

void TestRowSources::sameRowsEachWay_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("rows");
    QTest::newRow("buffered") << int(Way::Buffered) << 6000;
    QTest::newRow("background") << int(Way::Background) << 6000;
    QTest::newRow("streamed") << int(Way::Streamed) << 6000;
    QTest::newRow("streamed on a second session") << int(Way::BackgroundStreamed) << 6000;
    QTest::newRow("buffered, no rows") << int(Way::Buffered) << 0;
    QTest::newRow("background, no rows") << int(Way::Background) << 0;
    QTest::newRow("streamed, no rows") << int(Way::Streamed) << 0;
    QTest::newRow("streamed on a second session, no rows") << int(Way::BackgroundStreamed) << 0;
}

void TestRowSources::sameRowsEachWay()
{
    QFETCH(int, way);
    QFETCH(int, rows);

    // What the driver gives, read the way a query reads it.
    QSqlQuery driver(QSqlDatabase::database(m_db->connectionName(), false));
    driver.setForwardOnly(true);
    driver.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    QString text = kStatement.join(u'\n');
    text.replace(QLatin1String(":ate"), QString::number(rows));
    QVERIFY(driver.exec(text));
    const QSqlRecord record = driver.record();
    QList<QVariantList> expected;
    while (driver.next()) {
        QVariantList row;
        for (int f = 0; f < record.count(); ++f)
            row << driver.value(f);
        expected << row;
    }
    driver.finish();

    db::Query q;
    q.setSql(kStatement);
    q.paramByName(QStringLiteral("ATE")).setAsInteger(rows);
    q.setUnidirectional(Way(way) == Way::Streamed || Way(way) == Way::BackgroundStreamed);
    if (Way(way) == Way::Background || Way(way) == Way::BackgroundStreamed)
        q.openInBackground();
    q.open();

    QCOMPARE(q.fieldCount(), record.count());
    for (int f = 0; f < record.count(); ++f) {
        QCOMPARE(q.fieldName(f), record.fieldName(f));
        QCOMPARE(q.fieldType(f), record.field(f).metaType());
    }
    int row = 0;
    for (; !q.eof(); q.next(), ++row) {
        QVERIFY(row < expected.size());
        QCOMPARE(q.recNo(), row);
        for (int f = 0; f < record.count(); ++f) {
            const QVariant a = q.value(f), b = expected[row][f];
            if (a != b || a.metaType() != b.metaType() || a.isNull() != b.isNull())
                QFAIL(qPrintable(QStringLiteral("row %1, %2: %3 (%4) against %5 (%6)")
                                     .arg(row)
                                     .arg(record.fieldName(f), a.toString(), QString::fromLatin1(a.typeName()),
                                          b.toString(), QString::fromLatin1(b.typeName()))));
        }
        q.releaseRowsBefore(q.recNo());
    }
    QCOMPARE(row, expected.size());
    QCOMPARE(q.recordCount(), int(expected.size()));
}

// Streamed rows take the memory of a few rows however long the result: the
// rows held stay within one step of release, and the end is told once.
void TestRowSources::streamedRowsHoldFew()
{
    db::Database &db = *m_component;
    auto result = std::make_unique<QSqlQuery>(db.connection());
    result->setForwardOnly(true);
    QVERIFY(result->exec(QStringLiteral("select g, repeat('x', 40) t from generate_series(1, 100000) g")));
    int ends = 0;
    bool wasCut = true;
    db::StreamedRows rows(db, std::move(result), [&](bool cut) {
        ++ends;
        wasCut = cut;
    });
    QCOMPARE(rows.fieldNames(), (QStringList{"g", "t"}));
    int held = 0;
    int r = 0;
    for (; rows.hasRow(r); ++r) {
        if (rows.value(r, 0).toInt() != r + 1)
            QFAIL(qPrintable(QStringLiteral("row %1 holds %2").arg(r).arg(rows.value(r, 0).toInt())));
        rows.releaseRowsBefore(r);
        held = std::max(held, rows.rows().rowCount());
    }
    QCOMPARE(r, 100000);
    QCOMPARE(rows.rowCount(), 100000);
    QVERIFY2(held > 0 && held <= 1025, qPrintable(QString::number(held)));
    QVERIFY(!rows.hasRow(100));   // released
    QCOMPARE(ends, 1);
    QVERIFY(!wasCut);
    QVERIFY(!rows.hasRow(100000));
    QCOMPARE(ends, 1);
}

void TestRowSources::forwardFilter_data()
{
    QTest::addColumn<bool>("secondSession");
    QTest::newRow("on this session") << false;
    QTest::newRow("on a second session") << true;
}

// A unidirectional query filtered key after key, in the order its rows come:
// each key shows its run of rows (a quarter of the keys have none, and some
// keys are skipped, as a master listing passes advances without movements),
// asking the same key again shows the same run, and a key without rows
// does not lose the rows of the keys after it.
void TestRowSources::forwardFilter()
{
    QFETCH(bool, secondSession);
    db::Query q;
    q.setSql({QStringLiteral("select k, n, 'k' || k || '.' || n texto"
                             "  from generate_series(1, 30000) k, generate_series(1, k % 4) n order by k, n")});
    q.setUnidirectional(true);
    if (secondSession)
        q.openInBackground();
    q.open();
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, [&] {
        q.setFilter(QStringLiteral("k = 1"));
        q.setFiltered(true);
    }());
    q.setFiltered(false);
    int wanted = 0;
    q.setForwardFilterStop([&wanted](const db::Query &query, int row) {
        return query.heldValue(row, 0).toInt() > wanted;
    });
    for (wanted = 1; wanted <= 30000; ++wanted) {
        if (wanted % 7 == 2)
            continue;   // passed by the caller, between keys with rows
        // One search per key, as a report's band asks it.
        q.setFiltered(false);
        q.setFilter(QStringLiteral("k = %1").arg(wanted));
        q.setFiltered(true);
        for (int again = 0; again < (wanted % 11 == 0 ? 2 : 1); ++again) {
            if (again) {
                q.setFiltered(false);
                q.setFiltered(true);
            }
            QCOMPARE(q.recordCount(), wanted % 4);
            int n = 0;
            for (q.first(); !q.eof(); q.next()) {
                ++n;
                QCOMPARE(q.value(QStringLiteral("k")).toInt(), wanted);
                QCOMPARE(q.value(QStringLiteral("texto")).toString(), QStringLiteral("k%1.%2").arg(wanted).arg(n));
            }
            QCOMPARE(n, wanted % 4);
        }
    }
}

QTEST_GUILESS_MAIN(TestRowSources)
#include "tst_row_sources.moc"
