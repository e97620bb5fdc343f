// The column store behind fetched rows: every value comes back as the
// variant that went in, nulls keep their column's type, and a column whose
// values do not match its declared type still keeps them all.
#include "platform/db/RowStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QtTest>

class TstRowStore : public QObject
{
    Q_OBJECT
private slots:
    void valuesComeBackAsTheyWent_data()
    {
        QTest::addColumn<QMetaType>("type");
        QTest::addColumn<QVariantList>("values");
        const QMetaType d(QMetaType::Double), i(QMetaType::Int), ll(QMetaType::LongLong), dt(QMetaType::QDate),
            s(QMetaType::QString), ts(QMetaType::QDateTime), ba(QMetaType::QByteArray);
        QTest::newRow("double") << d << QVariantList{1234.56, QVariant(d), -0.01, 0.0};
        QTest::newRow("int") << i << QVariantList{7, QVariant(i), -3, 0};
        QTest::newRow("long long") << ll << QVariantList{qint64(1) << 40, QVariant(ll), qint64(-5)};
        QTest::newRow("date") << dt << QVariantList{QDate(2026, 7, 14), QVariant(dt), QDate(1900, 1, 1)};
        QTest::newRow("text") << s << QVariantList{"AD-1020", "AD-1020", QVariant(s), QString(""), "AD-1020", "x"};
        QTest::newRow("timestamp") << ts
                                   << QVariantList{QDateTime(QDate(2026, 1, 2), QTime(10, 30)), QVariant(ts)};
        QTest::newRow("bytes") << ba << QVariantList{QByteArray("BM\x00\x01", 4), QVariant(ba)};
        // The driver promised numbers and sent a text: the column keeps both.
        QTest::newRow("double, then a text") << d << QVariantList{2.5, QVariant(d), "n/d", 3.0};
        QTest::newRow("text, then an untyped null") << s << QVariantList{"a", QVariant(), "b"};
    }
    void valuesComeBackAsTheyWent()
    {
        QFETCH(QMetaType, type);
        QFETCH(QVariantList, values);
        db::RowStore store;
        store.reset({QMetaType(QMetaType::Int), type});
        for (qsizetype r = 0; r < values.size(); ++r)
            store.appendRow([&](int c) { return c == 0 ? QVariant(int(r)) : values[r]; });
        QCOMPARE(store.rowCount(), int(values.size()));
        for (qsizetype r = 0; r < values.size(); ++r) {
            const QVariant got = store.value(int(r), 1);
            QCOMPARE(got.metaType(), values[r].metaType());
            QCOMPARE(got.isNull(), values[r].isNull());
            QCOMPARE(got, values[r]);
            QCOMPARE(store.value(int(r), 0), QVariant(int(r)));
        }
    }

    // Equal texts on consecutive rows share one copy.
    void repeatedTextsShareOneCopy()
    {
        db::RowStore store;
        store.reset({QMetaType(QMetaType::QString)});
        for (int r = 0; r < 3; ++r)
            store.appendRow([&](int) { return QVariant(QStringLiteral("< TODOS >")); });
        const QString a = store.value(0, 0).toString();
        const QString c = store.value(2, 0).toString();
        QCOMPARE(a, c);
        QCOMPARE(a.constData(), c.constData());
    }

    // Texts shared between neighbouring rows stay right through edits and
    // rows forgotten at the front (a cursor that only moves forward):
    // random appends, edits and drops against a plain list of the values.
    void sharedTextsThroughEditsAndDrops()
    {
        const QVariant nullText{QMetaType(QMetaType::QString)};
        const QList<QVariant> alphabet{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"),
                                       QStringLiteral(""), nullText};
        QRandomGenerator random(20261215);
        db::RowStore store;
        store.reset({QMetaType(QMetaType::QString)});
        QList<QVariant> expected;
        for (int step = 0; step < 4000; ++step) {
            const int op = random.bounded(10);
            if (op < 6 || expected.isEmpty()) {
                const QVariant v = alphabet[random.bounded(alphabet.size())];
                store.appendRow([&](int) { return v; });
                expected << v;
            } else if (op < 8) {
                const int row = random.bounded(int(expected.size()));
                const QVariant v = alphabet[random.bounded(alphabet.size())];
                store.setValue(row, 0, v);
                expected[row] = v;
            } else {
                const int n = random.bounded(int(expected.size()) + 1);
                store.dropFront(n);
                expected.remove(0, n);
            }
            QCOMPARE(store.rowCount(), int(expected.size()));
            for (int r = 0; r < expected.size(); ++r) {
                const QVariant got = store.value(r, 0);
                QCOMPARE(got.isNull(), expected[r].isNull());
                QCOMPARE(got.toString(), expected[r].toString());
            }
        }
    }

    // Chunks read on another thread are taken over whole: texts keep their
    // rows after the join and after rows are forgotten at the front, and a
    // chunk whose column fell back to variants joins one that did not (and
    // the other way round).
    void chunksAppendedWhole()
    {
        const QMetaType d(QMetaType::Double), s(QMetaType::QString);
        const QList<QVariant> numbers{1.5, QVariant(d), -2.0, QStringLiteral("n/d")};
        const QList<QVariant> texts{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QVariant(s)};
        QRandomGenerator random(20261218);
        db::RowStore store;
        store.reset({d, s});
        QList<QVariantList> expected;
        for (int step = 0; step < 300; ++step) {
            db::RowStore chunk;
            chunk.reset({d, s});
            // Most chunks keep plain numbers; a few carry a text among them.
            const int plain = random.bounded(4) == 0 ? 4 : 3;
            const int rows = random.bounded(6);
            for (int r = 0; r < rows; ++r) {
                const QVariantList row{numbers[random.bounded(plain)], texts[random.bounded(texts.size())]};
                chunk.appendRow([&](int c) { return row[c]; });
                expected << row;
            }
            store.appendStore(std::move(chunk));
            QCOMPARE(chunk.rowCount(), 0);
            if (random.bounded(3) == 0) {
                const int n = random.bounded(int(expected.size()) + 1);
                store.dropFront(n);
                expected.remove(0, n);
            }
            QCOMPARE(store.rowCount(), int(expected.size()));
            for (int r = 0; r < expected.size(); ++r)
                for (int c = 0; c < 2; ++c) {
                    const QVariant got = store.value(r, c);
                    QCOMPARE(got.isNull(), expected[r][c].isNull());
                    QCOMPARE(got.toString(), expected[r][c].toString());
                }
        }
    }

    // In-memory edits: a value of the column's type, a null, and a value of
    // another type, each read back without touching the other rows.
    void editsKeepTheOtherRows()
    {
        db::RowStore store;
        store.reset({QMetaType(QMetaType::Double)});
        for (double v : {1.0, 2.0, 3.0})
            store.appendRow([&](int) { return QVariant(v); });
        store.setValue(0, 0, 10.5);
        store.setValue(1, 0, QVariant(QMetaType(QMetaType::Double)));
        QCOMPARE(store.value(0, 0), QVariant(10.5));
        QVERIFY(store.value(1, 0).isNull());
        QCOMPARE(store.value(1, 0).metaType(), QMetaType(QMetaType::Double));
        store.setValue(2, 0, QStringLiteral("três"));
        QCOMPARE(store.value(2, 0), QVariant(QStringLiteral("três")));
        QCOMPARE(store.value(0, 0), QVariant(10.5));
        QVERIFY(store.value(1, 0).isNull());
        store.clear();
        QCOMPARE(store.rowCount(), 0);
        QCOMPARE(store.columnCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TstRowStore)
#include "tst_rowstore.moc"
