// The client-side row filter on its own, over rows made here: how it reads
// an expression, which rows a value keeps in each kind of column, and that
// its index follows edits and other fields.
#include "platform/db/RowFilter.h"
#include "platform/db/RowStore.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

namespace {

// Column 0 holds the given values under their type, column 1 the row's own index as an Int. Values
// 1.0, 2.0 become the rows (1.0, 0) and (2.0, 1), so a search on column 1 has an answer known
// beforehand.
db::RowStore storeOf(QMetaType type, const QVariantList &values)
{
    db::RowStore store;
    store.reset({type, QMetaType(QMetaType::Int)});
    for (qsizetype r = 0; r < values.size(); ++r)
        store.appendRow([&](int c) { return c == 0 ? values[r] : QVariant(int(r)); });
    return store;
}

} // namespace

class TestRowFilter : public QObject
{
    Q_OBJECT
private slots:
    // Field and literal are compared only where valid is true; the rows that must be refused leave
    // them empty.
    void parse_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("literal");
        QTest::newRow("number") << "chave = 123" << true << "chave" << "123";
        QTest::newRow("no spaces") << "CHAVE=3.0" << true << "CHAVE" << "3.0";
        // The outer blanks and the enclosing quotes go, and the doubled quote becomes one, leaving
        // Beta's.
        QTest::newRow("quoted, doubled quote inside") << "  nome = 'Beta''s'  " << true << "nome" << "Beta's";
        QTest::newRow("quoted empty text") << "nome = ''" << true << "nome" << "";
        QTest::newRow("one quote is no quoting") << "nome = 'x" << true << "nome" << "'x";
        // This one character is both the first and the last of the literal, so looking at the two
        // ends without the length would take it for a quoted text.
        QTest::newRow("a lone quote stays") << "nome = '" << true << "nome" << "'";
        QTest::newRow("the first = splits") << "a = b = c" << true << "a" << "b = c";
        // An empty literal is still a condition, since in a number column it is what finds the
        // nulls; a missing = is what makes an expression invalid.
        QTest::newRow("nothing after =") << "chave =" << true << "chave" << "";
        QTest::newRow("no =") << "chave 3" << false << "" << "";
        QTest::newRow("empty") << "" << false << "" << "";
    }
    void parse()
    {
        QFETCH(QString, expression);
        QFETCH(bool, valid);
        QFETCH(QString, field);
        QFETCH(QString, literal);
        const std::optional<db::RowFilter::Condition> c = db::RowFilter::parse(expression);
        // Compared before the early return, so a wrongly accepted or refused expression fails here
        // and c is read only when it holds a condition.
        QCOMPARE(c.has_value(), valid);
        if (!c)
            return;
        QCOMPARE(c->field, field);
        QCOMPARE(c->literal, literal);
    }

    // The expected rows are indexes from 0 in ascending order; the comparison of the vectors
    // counts order as well.
    void rowsMatching_data()
    {
        QTest::addColumn<QMetaType>("type");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QVector<int>>("rows");
        const QMetaType d(QMetaType::Double), i(QMetaType::Int), ll(QMetaType::LongLong), s(QMetaType::QString),
            dt(QMetaType::QDate);
        // Rows 1 and 3 are duplicates, row 2 is a null that still has its type, and row 4 starts
        // with the same digit as 3.
        const QVariantList keys{1.0, 3.0, QVariant(d), 3.0, 30.0, 0.1 + 0.2};
        // Keys come as text made from another query's double.
        QTest::newRow("double, integral text") << d << keys << "3" << QVector<int>{1, 3};
        QTest::newRow("double, decimal text") << d << keys << "3.0" << QVector<int>{1, 3};
        QTest::newRow("double, leading zero") << d << keys << "03" << QVector<int>{1, 3};
        QTest::newRow("double, quoted") << d << keys << "'3'" << QVector<int>{1, 3};
        QTest::newRow("double, no prefix match") << d << keys << "30" << QVector<int>{4};
        // The sum 0.1 + 0.2 is held as 0.30000000000000004; written with 15 significant digits it
        // is 0.3, so row 5 matches.
        QTest::newRow("double, 15 digits") << d << keys << "0.3" << QVector<int>{5};
        QTest::newRow("double, none") << d << keys << "4" << QVector<int>{};
        QTest::newRow("double, empty finds nulls") << d << keys << "" << QVector<int>{2};
        QTest::newRow("int, decimal text") << i << QVariantList{1, 2, 2} << "2.0" << QVector<int>{1, 2};
        // 2 to the 40th does not fit in 32 bits, so a key narrowed to int would miss it.
        QTest::newRow("long long") << ll << QVariantList{qint64(1) << 40, qint64(5)} << "1099511627776"
                                   << QVector<int>{0};
        // Texts compare as written: "3" is not "3.0".
        QTest::newRow("text, as written") << s << QVariantList{"3", "3.0", "03", QVariant(s)} << "3"
                                          << QVector<int>{0};
        QTest::newRow("text, case counts") << s << QVariantList{"Alfa", "ALFA", "alfa"} << "ALFA" << QVector<int>{1};
        QTest::newRow("text with a quote") << s << QVariantList{"Beta's", "Betas"} << "'Beta''s'" << QVector<int>{0};
        QTest::newRow("text, empty finds empty and null") << s << QVariantList{QVariant(s), "", "a"} << "''"
                                                          << QVector<int>{0, 1};
        QTest::newRow("date, ISO text") << dt << QVariantList{QDate(2026, 3, 1), QDate(2026, 3, 2)} << "2026-03-02"
                                        << QVector<int>{1};
    }
    void rowsMatching()
    {
        QFETCH(QMetaType, type);
        QFETCH(QVariantList, values);
        QFETCH(QString, literal);
        QFETCH(QVector<int>, rows);
        const db::RowStore store = storeOf(type, values);
        // Going through parse takes off the quotes of the quoted cases; the name k plays no part,
        // as the column is passed by index.
        const std::optional<db::RowFilter::Condition> c = db::RowFilter::parse("k = " + literal);
        QVERIFY(c);
        db::RowFilter filter;
        QCOMPARE(filter.rowsMatching(store, 0, type, c->literal), rows);
        // Asked again, from its index: the same.
        QCOMPARE(filter.rowsMatching(store, 0, type, c->literal), rows);
    }

    // The index is built for one field at a time: another field, an edit of
    // the indexed one, or other rows are never answered from a stale one.
    void indexFollowsChanges()
    {
        const QMetaType d(QMetaType::Double), in(QMetaType::Int);
        db::RowStore store = storeOf(d, {1.0, 2.0, 2.0, 3.0});
        db::RowFilter filter;
        QCOMPARE(filter.rowsMatching(store, 0, d, "2"), (QVector<int>{1, 2}));
        // The second column holds each row's number.
        QCOMPARE(filter.rowsMatching(store, 1, in, "3"), (QVector<int>{3}));
        // Besides checking the way back from column 1, this leaves column 0 as the last one
        // searched, the one edited next.
        QCOMPARE(filter.rowsMatching(store, 0, d, "3"), (QVector<int>{3}));

        // The store changes without the filter being told, so valueEdited must come before the
        // next search. Row 0 goes from 1.0 to 3.0 and joins row 3.
        store.setValue(0, 0, 3.0);
        filter.valueEdited(0);
        QCOMPARE(filter.rowsMatching(store, 0, d, "3"), (QVector<int>{0, 3}));

        // The new rows sit in the same store object, so its address tells the filter nothing;
        // forget has to follow.
        store = storeOf(d, {2.0, 5.0});
        filter.forget();
        QCOMPARE(filter.rowsMatching(store, 0, d, "2"), (QVector<int>{0}));
        // Row 3 matched in the old rows, but the store now has two; a stale answer would point
        // past its end.
        QCOMPARE(filter.rowsMatching(store, 0, d, "3"), (QVector<int>{}));
    }

    // Keys held as numbers take a short way to their text; it must be the
    // text the general rule gives (through the value's own text), or two
    // equal keys would stop matching.
    void numberKeysAsTheirText()
    {
        // The reference rule: the trimmed text is read as a double and written with 15 significant
        // digits, so "12.50" gives 12.5, while "x" is no number and stays as it is.
        const auto general = [](const QVariant &v) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            return ok ? QString::number(d, 'g', 15) : v.toString();
        };
        // The values crowd around 1e15, where 15 digits stop being enough: 1e15 - 1 is written
        // whole, 1e15 as 1e+15. 9007199254740993 is 2 to the 53rd plus 1, which no double holds
        // exactly.
        QVariantList values{0.0, -0.0, 1.0, -1.0, 0.5, 123456.0, 1e14, 1e15 - 1, 1e15, 1e15 + 1, 1e17, 123.456,
                            0.1 + 0.2, std::nan(""), qInf(), -qInf(), 9007199254740993LL, -42LL, 7, -7, 0,
                            QStringLiteral(" 12 "), QStringLiteral("12.50"), QStringLiteral("x")};
        // The fixed seed gives the same values on every run, so a failure can be repeated.
        QRandomGenerator rng(20270105);
        for (int i = 0; i < 100000; ++i) {
            // The exponent, 1 to 17, is drawn first, so short numbers come up as often as long
            // ones; a single draw below 1e17 would give almost only the longest.
            const qint64 n = qint64(rng.bounded(std::pow(10.0, int(rng.bounded(1, 18))))) * (rng.bounded(2) ? 1 : -1);
            values << QVariant(double(n)) << QVariant(n) << QVariant(double(n) / 1000.0);
        }
        // The column type stays Double even for the integers and texts in the list, so the key
        // must follow the value actually held.
        const QMetaType numeric(QMetaType::Double);
        for (const QVariant &v : values)
            QCOMPARE(db::RowFilter::keyText(numeric, v), general(v));
    }
};

QTEST_APPLESS_MAIN(TestRowFilter)
#include "tst_rowfilter.moc"
