/*
 * Opens db::Query on a real server and compares row counts, values, cursor positions and model
 * signals with figures that follow from a five-row table or a generated series. initTestCase
 * creates the database, fills t_mov and attaches m_component to its connection, which the queries
 * of the tests then use. Each test builds its own queries and none writes to the table after that,
 * so the tests do not depend on one another and the expected counts can be read off the insert
 * script. The last two tests read large generated results in forward-only mode, where rows arrive
 * while the cursor moves.
 */
#include "TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

// Queries against the private PostgreSQL: parameters, the comment trap,
// the row filter, the grid model and the attach rules of the database
// component.
class TestQuery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void oneValuePerName_data();
    void oneValuePerName();
    void unboundParameterIsNamed();
    void placeholdersInCommentsAreNotSent();
    void settingSqlKeepsValuesByName();
    void datesAndTexts();
    void serverErrorTextReachesCaller();
    void rowFilterByKey();
    void rowFilterErrors();
    void inMemoryEditNeverWrites();
    void modelFollowsTheQuery_data();
    void modelFollowsTheQuery();
    void attachRules();
    void closeClosesQueries();
    void unidirectionalReadsAsItGoes();
    void statementWhileRowsStream();

private:
    // Names the action a data row performs. It travels through the data table as an int and is
    // cast back in modelFollowsTheQuery.
    enum class ModelStep { Open, Close, FilterOn, FilterOff, FilterChanged, EditQuery, EditModel, Move };
    // Declared before m_component, so that even without cleanupTestCase the component is destroyed
    // first and the database it is attached to afterwards.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_component;
};

void TestQuery::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // Most counts below come from these rows: key 1 twice in company 1; key 2 once and key 3 twice
    // in company 2. One row of key 3 has neither day nor amount, and the row of key 2 lies at
    // 10:00 instead of midnight.
    QVERIFY(m_db->runScript(
        "CREATE TABLE t_mov (chave numeric(10), emp numeric(4), nome varchar(40), dia timestamp(0), valor numeric(15,2));"
        "INSERT INTO t_mov VALUES (1, 1, 'Alfa', '2026-03-01', 10.50), (1, 1, 'Alfa', '2026-03-02', 2.25),"
        " (2, 2, 'Beta''s', '2026-03-03 10:00', 7), (3, 2, 'Gama', '2026-04-01', 1), (3, 2, 'Gama', NULL, NULL);"));
    m_component = std::make_unique<db::Database>();
    // The component takes over a connection that is already open, by its name, instead of opening
    // one.
    m_component->attach(m_db->connectionName());
}

void TestQuery::cleanupTestCase()
{
    // The component goes before the connection it is attached to.
    m_component.reset();
    m_db.reset();
}

void TestQuery::oneValuePerName_data()
{
    QTest::addColumn<double>("emp");
    QTest::addColumn<int>("rows");
    // The statement's ":EMP = 0 or" lets 0 through for the five rows; company 2 has one row of key
    // 2 and two of key 3; company 9 does not occur.
    QTest::newRow("0 means all") << 0.0 << 5;
    QTest::newRow("company 2") << 2.0 << 3;
    QTest::newRow("none") << 9.0 << 0;
}

void TestQuery::oneValuePerName()
{
    QFETCH(double, emp);
    QFETCH(int, rows);
    db::Query q;
    // The same parameter stands here twice in different case and is set below in a third. It must
    // count as one, and a single value must reach both places.
    q.setSql({"select * from t_mov", "where (:EMP = 0 or emp = :emp)", "order by chave, dia"});
    QCOMPARE(q.paramCount(), 1);
    q.paramByName("Emp").setAsFloat(emp);
    q.open();
    QCOMPARE(q.recordCount(), rows);
}

void TestQuery::unboundParameterIsNamed()
{
    db::Query q;
    q.setSql({"select * from t_mov where emp = :EMPRESA"});
    try {
        q.open();
        QFAIL("opened with an unbound parameter");
    } catch (const db::DatabaseError &e) {
        // The message has to name the parameter, so that the caller can tell which value is
        // missing.
        QVERIFY2(e.message().contains("EMPRESA"), qPrintable(e.message()));
    }
    QVERIFY(!q.isOpen());
    try {
        // Asking for an unknown name raises an error; it does not add a parameter that the
        // statement lacks.
        q.paramByName("NOPE");
        QFAIL("found a parameter that is not in the SQL");
    } catch (const db::DatabaseError &e) {
        QVERIFY(e.message().contains("NOPE"));
    }
}

void TestQuery::placeholdersInCommentsAreNotSent()
{
    // A switched-off block keeps its condition inside a comment; the
    // driver must not take ":ID" or "?" there for placeholders.
    db::Query q;
    q.setSql({"select chave /* why? */ from t_mov", "where emp = :EMP",
              "/*BLOCO(R) and chave = ::ID BLOCO(R)*/", "order by chave"});
    // Only the condition outside the comment gives a parameter. Neither the "?" nor the ID in the
    // switched-off block may ask for a value, or the open below would fail for want of one.
    QCOMPARE(q.paramNames(), QStringList{"EMP"});
    q.paramByName("EMP").setAsFloat(1);
    q.open();
    QCOMPARE(q.recordCount(), 2);
}

void TestQuery::settingSqlKeepsValuesByName()
{
    db::Query q;
    q.setSql({"select * from t_mov where emp = :EMP"});
    q.paramByName("EMP").setAsFloat(2);
    // The new text writes the name in lower case, yet the value 2 bound before must carry over,
    // while CHAVE is new and starts without one.
    q.setSql({"select * from t_mov where emp = :emp and chave = :CHAVE"});
    QVERIFY(q.paramByName("EMP").isBound());
    QCOMPARE(q.paramByName("EMP").value().toDouble(), 2.0);
    QVERIFY(!q.paramByName("CHAVE").isBound());
    q.paramByName("CHAVE").setAsFloat(3);
    q.open();
    // Company 2 with key 3 gives the two Gama rows, the one without a day included.
    QCOMPARE(q.recordCount(), 2);
}

void TestQuery::datesAndTexts()
{
    db::Query q;
    // The row without a day drops out as well, because BETWEEN is not true for a null, and the
    // April row lies past the range. That leaves the two Alfa rows.
    q.setSql({"select nome, dia, valor from t_mov", "where dia between :INI and :FIM and nome <> :NOME",
              "order by dia"});
    q.paramByName("INI").setAsDate(QDate(2026, 3, 1));
    q.paramByName("FIM").setAsDate(QDate(2026, 3, 3));
    q.paramByName("NOME").setAsString("Gama");
    q.open();
    // The last day is bound at midnight: a row later that day is outside.
    QCOMPARE(q.recordCount(), 2);
    QCOMPARE(q.value("NOME").toString(), QString("Alfa"));
    QCOMPARE(q.value("dia").toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    QCOMPARE(q.value("valor").toDouble(), 10.5);
    q.next();
    QCOMPARE(q.value("valor").toDouble(), 2.25);
    // The end is reached by stepping past the last row, not by standing on it: two rows take two
    // calls of next().
    q.next();
    QVERIFY(q.eof());
}

void TestQuery::serverErrorTextReachesCaller()
{
    db::Query q;
    q.setSql({"select 1/0 from t_mov"});
    try {
        q.open();
        QFAIL("no error");
    } catch (const db::DatabaseError &e) {
        // The words come from the server, so the test expects its messages in English.
        QVERIFY2(e.message().contains("division by zero"), qPrintable(e.message()));
    }
}

void TestQuery::rowFilterByKey()
{
    db::Query q;
    q.setSql({"select chave, dia from t_mov order by chave, dia"});
    q.open();
    QCOMPARE(q.recordCount(), 5);
    // Keys arrive as text built from a double of another query.
    const QList<QPair<QString, int>> cases{{"1", 2}, {"2", 1}, {"3", 2}, {"4", 0}, {"3.0", 2}};
    // "3.0" must find the same two rows as "3", which shows that the key is compared as a number
    // and not as text.
    for (const auto &[key, count] : cases) {
        // Switched off before the text changes, so that each case is applied by the
        // setFiltered(true) below. Changing the text while the filter is on is covered by
        // modelFollowsTheQuery.
        q.setFiltered(false);
        q.setFilter("chave = " + key);
        q.setFiltered(true);
        // With the filter on, recordCount() counts the rows that pass, and the walk below must
        // meet exactly those.
        QCOMPARE(q.recordCount(), count);
        int seen = 0;
        for (q.first(); !q.eof(); q.next()) {
            QCOMPARE(q.value("CHAVE").toDouble(), key.toDouble());
            ++seen;
        }
        QCOMPARE(seen, count);
    }
    q.setFiltered(false);
    QCOMPARE(q.recordCount(), 5);
    // The filter survives a reopen.
    q.setFiltered(true);
    q.close();
    q.open();
    // The filter text is still "chave = 3.0" from the last case, hence two rows.
    QCOMPARE(q.recordCount(), 2);
}

void TestQuery::rowFilterErrors()
{
    db::Query q;
    q.setSql({"select chave from t_mov"});
    q.open();
    // Setting a filter on an unknown column is accepted; the error comes when the filter is
    // switched on.
    q.setFilter("nada = 1");
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, q.setFiltered(true));
}

void TestQuery::inMemoryEditNeverWrites()
{
    db::Query q;
    q.setSql({"select 0 sel, chave from t_mov order by chave, dia"});
    q.open();
    // Rows count from 0, so this is the third one, the same row that the model is asked for below.
    q.moveTo(2);
    q.setValue("SEL", 1);
    QCOMPARE(q.value("sel").toInt(), 1);
    QCOMPARE(q.model()->data(q.model()->index(2, 0), Qt::EditRole).toInt(), 1);
    q.close();
    // Opening again runs the statement anew and builds fresh rows, which drops the edit.
    q.open();
    q.moveTo(2);
    QCOMPARE(q.value("sel").toInt(), 0);
}

// What a grid sees of a query: every change of the rows resets the model,
// an in-memory edit announces its row only, and the model's counts and
// values are the query's at every step.
void TestQuery::modelFollowsTheQuery_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("resets");     // at least this many; 0: none at all
    QTest::addColumn<int>("editedRow");  // the row dataChanged names; -1: none
    QTest::newRow("open") << int(ModelStep::Open) << 1 << -1;
    QTest::newRow("close") << int(ModelStep::Close) << 1 << -1;
    QTest::newRow("filter on") << int(ModelStep::FilterOn) << 1 << -1;
    QTest::newRow("filter off") << int(ModelStep::FilterOff) << 1 << -1;
    QTest::newRow("new filter while on") << int(ModelStep::FilterChanged) << 1 << -1;
    // The row numbers here and in the next line must match the moveTo(2) and index(3, 0) of the
    // edit steps in the test.
    QTest::newRow("edit through the query") << int(ModelStep::EditQuery) << 0 << 2;
    QTest::newRow("edit through the model") << int(ModelStep::EditModel) << 0 << 3;
    QTest::newRow("cursor moves") << int(ModelStep::Move) << 0 << -1;
}

void TestQuery::modelFollowsTheQuery()
{
    QFETCH(int, step);
    QFETCH(int, resets);
    QFETCH(int, editedRow);
    db::Query q;
    q.setSql({"select 0 sel, chave, nome from t_mov order by chave, dia"});
    db::QueryModel *model = q.model();
    // Checks the model's own consistency whenever it signals a change, and reports a breach as a
    // test failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Brings the query to the state the step starts from. This has to come before the spies are
    // created, or the resets caused by the preparation would be counted as the step's.
    switch (ModelStep(step)) {
    case ModelStep::Open:
        break;
    // These two steps need a query that is already open with its filter on.
    case ModelStep::FilterOff:
    case ModelStep::FilterChanged:
        q.setFilter("chave = 3");
        q.setFiltered(true);
        q.open();
        break;
    default:
        q.open();
        break;
    }
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    switch (ModelStep(step)) {
    case ModelStep::Open:
        q.open();
        break;
    case ModelStep::Close:
        q.close();
        break;
    case ModelStep::FilterOn:
        q.setFilter("chave = 1");
        q.setFiltered(true);
        break;
    case ModelStep::FilterOff:
        q.setFiltered(false);
        break;
    case ModelStep::FilterChanged:
        // Changing the text while the filter is on must take effect at once, with no second
        // setFiltered(): the two rows of key 3 give way to the two of key 1.
        q.setFilter("chave = 1");
        break;
    case ModelStep::EditQuery:
        q.moveTo(2);
        q.setValue("SEL", 1);
        break;
    case ModelStep::EditModel:
        // The cursor is put on another row than the one edited next, so that a cursor dragged
        // along would show.
        q.moveTo(1);
        QVERIFY(model->setData(model->index(3, 0), 1, Qt::EditRole));
        QCOMPARE(q.recNo(), 1);   // the grid's edit leaves the cursor where it was
        break;
    case ModelStep::Move:
        q.moveTo(3);
        break;
    }
    // A step that changes the rows may reset the model more than once, but an edit or a cursor
    // move must not reset it at all, as a grid would lose its selection and scroll position.
    if (resets == 0)
        QCOMPARE(reset.count(), 0);
    else
        QVERIFY2(reset.count() >= resets, qPrintable(QString::number(reset.count())));
    if (editedRow < 0) {
        QCOMPARE(changed.count(), 0);
    } else {
        // One signal covers the whole row, from the first to the last column, even though a single
        // field changed.
        QCOMPARE(changed.count(), 1);
        const QModelIndex from = changed.first().at(0).value<QModelIndex>();
        const QModelIndex to = changed.first().at(1).value<QModelIndex>();
        QCOMPARE(from, model->index(editedRow, 0));
        QCOMPARE(to, model->index(editedRow, q.fieldCount() - 1));
        QCOMPARE(model->data(from, Qt::EditRole).toInt(), 1);
    }
    // A closed query shows as an empty model, without rows or columns.
    QCOMPARE(model->rowCount(), q.isOpen() ? q.recordCount() : 0);
    QCOMPARE(model->columnCount(), q.isOpen() ? q.fieldCount() : 0);
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            QCOMPARE(model->data(model->index(r, c), Qt::EditRole), q.valueAt(r, c));
}

void TestQuery::attachRules()
{
    db::Database other("Outra_Base");
    // A failed attach leaves the component usable: it reports no connection and can be attached
    // properly just after.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, other.attach("no such connection"));
    QVERIFY(!other.isConnected());
    other.attach(m_db->connectionName());
    QVERIFY(other.isAttached());
    other.close();
    // Detaching never closes the host's connection.
    QSqlQuery probe(QSqlDatabase::database(m_db->connectionName()));
    QVERIFY(probe.exec("select 1"));
    // Components are found by name without regard to case, even after close(). The one made
    // without a name in initTestCase answers to "data_base".
    QVERIFY(db::Database::find("data_base") == m_component.get());
    QVERIFY(db::Database::find("OUTRA_BASE") == &other);
}

void TestQuery::closeClosesQueries()
{
    db::Database second("Segunda");
    second.attach(m_db->connectionName());
    // The query is tied to its component by name, again in different case, so closing second
    // closes it too.
    db::Query a(nullptr, "segunda");
    a.setSql({"select chave from t_mov"});
    a.open();
    QVERIFY(a.isOpen());
    second.close();
    QVERIFY(!a.isOpen());
    second.attach(m_db->connectionName());
    // An attached component uses a connection that others have set up, so setting connection
    // parameters on it is refused.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, second.setParams({"A=1"}));
}

// A unidirectional query holds the rows near its cursor only, goes
// forward only, and says so when asked to go back.
void TestQuery::unidirectionalReadsAsItGoes()
{
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    q.setObjectName(QStringLiteral("Q_Teste"));
    q.setUnidirectional(true);
    q.setSql({QStringLiteral("select g, 'r' || g t from generate_series(1, 5000) g")});
    q.open();
    QVERIFY(!q.eof());
    QVERIFY(q.recordCount() < 5000);   // not everything on open
    int expected = 1;
    for (; !q.eof(); q.next()) {
        QCOMPARE(q.value(0).toInt(), expected);
        QCOMPARE(q.value(QStringLiteral("t")).toString(), QStringLiteral("r%1").arg(expected));
        QVERIFY(q.hasRow(q.recNo()));
        // Drops the rows behind the cursor; the current one stays readable. Without this call they
        // would not be shown as forgotten further down.
        q.releaseRowsBefore(q.recNo());
        ++expected;
        // expected has already been raised, so the cursor stands on the row with value 3000,
        // number 2999 counted from 0, and the rows before it are released. The refused moves must
        // leave it there.
        if (expected == 3001) {
            QVERIFY(!q.valueAt(100, 0).isValid());   // forgotten
            QVERIFY_THROWS_EXCEPTION(db::DatabaseError, q.first());
            QVERIFY_THROWS_EXCEPTION(db::DatabaseError, q.prior());
            QVERIFY_THROWS_EXCEPTION(db::DatabaseError, q.last());
            QCOMPARE(q.recNo(), 2999);
        }
    }
    QCOMPARE(expected, 5001);
    // Counts the rows read so far, released ones included, so it reaches the full number at the
    // end.
    QCOMPARE(q.recordCount(), 5000);
    q.setFilter(QStringLiteral("g = 4"));
    try {
        // A filter would have to go over rows that may be gone already, so it is refused with a
        // message that names the query object.
        q.setFiltered(true);
        QFAIL("a unidirectional query cannot filter");
    } catch (const db::DatabaseError &e) {
        QVERIFY2(e.message().contains(QLatin1String("Q_Teste")), qPrintable(e.message()));
    }
    // Closed, it is an ordinary query again when asked.
    q.setUnidirectional(false);
    q.setFiltered(false);
    q.open();
    // In ordinary mode the full count is known right after open(), unlike the partial one at the
    // start of this test.
    QCOMPARE(q.recordCount(), 5000);
}

// The connection carries one result at a time: a statement run while
// another query's rows are still coming reads them in first, so that
// query still gets every row (not a short listing).
void TestQuery::statementWhileRowsStream()
{
    db::Query rows(nullptr, QStringLiteral("Data_Base"));
    rows.setUnidirectional(true);
    // Large enough for rows to be still on their way when the second statement runs.
    rows.setSql({QStringLiteral("select g from generate_series(1, 200000) g")});
    rows.open();
    for (int i = 0; i < 10; ++i)
        rows.next();
    db::Query other(nullptr, QStringLiteral("Data_Base"));
    other.setSql({QStringLiteral("select 42 x")});
    other.open();
    QCOMPARE(other.value(0).toInt(), 42);
    // open() stands on value 1 and ten steps lead to 11, the first value the loop must see.
    int expected = 11;
    for (; !rows.eof(); rows.next()) {
        if (rows.value(0).toInt() != expected)
            QFAIL(qPrintable(QStringLiteral("row %1 holds %2").arg(expected).arg(rows.value(0).toInt())));
        rows.releaseRowsBefore(rows.recNo());
        ++expected;
    }
    // One past the last value. A listing cut short by the other statement would end the loop early
    // with a smaller number.
    QCOMPARE(expected, 200001);
}

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
