// The pieces of the search dialogs that do not need a database: the
// operator-to-condition routine, the case changes of the search bar, the
// wrapped statement with its anchors, and the toggling title sort.
#include "lookup/OrdenaPorTitulo.h"
#include "lookup/SearchCondition.h"
#include "lookup/SearchStatement.h"

#include <QtTest>
#include <stdexcept>

using namespace lookup::SearchStatement;

// A slot ending in _data fills the table for the slot named without that ending, which then runs
// once per row; the other slots run once. Each slot builds its own input, so they share no state
// and can run in any order. Whole strings and whole lists are compared, so spacing, anchors and
// quoting are all part of what is checked.
class TestLookupStatement : public QObject
{
    Q_OBJECT
private slots:
    void searchConditions_data();
    void searchConditions();
    void predicadoRefusesUnknownOperator();
    void operatorLists();
    void caseChangesTouchOnlyAsciiLetters();
    void wrapBuildsTheAnchoredStatement();
    void searchReplacesOnlyTheFilter();
    void sortReplacesOnlyTheOrder();
    void whereWithoutOrderAnchorDropsTheOldFilter();
    void columnExpression_data();
    void columnExpression();
    void toggleSortSequence();
    void toggleSortKeepsTheFilter();
    void toggleSortBackToStatementOrder();
};

void TestLookupStatement::searchConditions_data()
{
    // QFETCH looks these columns up by name and type, so a change here needs the same change in
    // searchConditions().
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("bound");

    // The percent sign goes into the bound value, never into the SQL text: all three word
    // operators give the same LIKE :PESQUISA and differ only in where the value is open.
    QTest::newRow("Iniciado") << "Iniciado" << "ALFA" << "LIKE :PESQUISA" << "ALFA%";
    QTest::newRow("Finalizado") << "Finalizado" << "LTDA" << "LIKE :PESQUISA" << "%LTDA";
    QTest::newRow("Contendo") << "Contendo" << "SUL" << "LIKE :PESQUISA" << "%SUL%";
    // The symbol operators go into the SQL as they are, and the value is bound without a percent
    // sign. It stays a string here, even when it looks like a number.
    QTest::newRow("=") << "=" << "7" << "= :PESQUISA" << "7";
    QTest::newRow("<") << "<" << "7" << "< :PESQUISA" << "7";
    QTest::newRow("<=") << "<=" << "7" << "<= :PESQUISA" << "7";
    QTest::newRow(">") << ">" << "7" << "> :PESQUISA" << "7";
    QTest::newRow(">=") << ">=" << "7" << ">= :PESQUISA" << "7";
    QTest::newRow("<>") << "<>" << "7" << "<> :PESQUISA" << "7";
    // The value is trimmed, and nothing typed reaches the statement text.
    QTest::newRow("trimmed") << "Contendo" << "  rota  " << "LIKE :PESQUISA" << "%rota%";
    // The quote is not doubled, because a bound value is not parsed as SQL; doubling it would
    // search for two quotes.
    QTest::newRow("quote stays a character") << "Contendo" << "D'AVILA" << "LIKE :PESQUISA" << "%D'AVILA%";
    QTest::newRow("injection stays a value") << "=" << "x' OR '1'='1" << "= :PESQUISA" << "x' OR '1'='1";
    // A typed % or _ is not escaped and still works as a wildcard: BETA%_1% also finds BETA-01-X.
    QTest::newRow("patterns kept") << "Iniciado" << "BETA%_1" << "LIKE :PESQUISA" << "BETA%_1%";
}

void TestLookupStatement::searchConditions()
{
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, sql);
    QFETCH(QString, bound);
    const lookup::SearchCondition c = lookup::searchCondition(op, value);
    QCOMPARE(c.sql, sql);
    QCOMPARE(c.value, bound);
}

// Only the names in the operator lists are accepted. LIKE appears in the generated SQL but is not
// itself an operator name, so it throws just as the empty string does.
void TestLookupStatement::predicadoRefusesUnknownOperator()
{
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, lookup::searchCondition(QString(), QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, lookup::searchCondition(QStringLiteral("LIKE"), QStringLiteral("x")));
}

// Both lists hold the same nine operators and differ only in the order of the first three. The
// comparison depends on order, so moving an entry fails the test.
void TestLookupStatement::operatorLists()
{
    QCOMPARE(lookup::searchOperators5(), (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    QCOMPARE(lookup::searchOperators2(), (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
}

void TestLookupStatement::caseChangesTouchOnlyAsciiLetters()
{
    // Only a to z change: in "ação" the a and the o are raised while ç and ã stay, giving "AçãO".
    // A Unicode case change such as QString::toUpper would give "AÇÃO" and fail here.
    QCOMPARE(base::asciiUpper(QStringLiteral("ação são jorge 1a")), QStringLiteral("AçãO SãO JORGE 1A"));
    QCOMPARE(base::asciiLower(QStringLiteral("AÇÃO SÃO JORGE 1A")), QStringLiteral("aÇÃo sÃo jorge 1a"));
}

void TestLookupStatement::wrapBuildsTheAnchoredStatement()
{
    const QString sql = QStringLiteral("SELECT a \"A\" FROM t");
    QCOMPARE(wrap(sql), (QStringList{"SELECT * FROM (", sql, ") T", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
    // The title is trimmed, each quote inside it is doubled, and the result is quoted as an
    // identifier. Without a title, as above, the list ends at the ORDER BY anchor.
    QCOMPARE(wrap(sql, QStringLiteral("  Razão \"Social\" ")),
             (QStringList{"SELECT * FROM (", sql, ") T", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                          "ORDER BY \"Razão \"\"Social\"\"\""}));
    // The report form differs in its first and third lines, down to the two spaces before FROM and
    // the space after T.
    QCOMPARE(wrapForReport(sql),
             (QStringList{"SELECT T.*  FROM (", sql, ") T ", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
}

void TestLookupStatement::searchReplacesOnlyTheFilter()
{
    QStringList lines = wrap(QStringLiteral("SELECT 1"), QStringLiteral("A"));
    replaceWhere(lines, QStringLiteral("WHERE x LIKE :PESQUISA"));
    // The second call must take out the first filter. If it only inserted, both WHERE lines would
    // stand between the anchors and the statement would be invalid.
    replaceWhere(lines, QStringLiteral("WHERE y LIKE :PESQUISA"));
    QCOMPARE(lines, (QStringList{"SELECT * FROM (", "SELECT 1", ") T", "/* Clausula WHERE */",
                                 "WHERE y LIKE :PESQUISA", "/* Clausula ORDER BY */", "ORDER BY \"A\""}));
}

void TestLookupStatement::sortReplacesOnlyTheOrder()
{
    QStringList lines = wrap(QStringLiteral("SELECT 1"));
    replaceWhere(lines, QStringLiteral("WHERE x LIKE :PESQUISA"));
    // wrap() got no title, so this call adds the first order line and the next one replaces it.
    // The filter above the ORDER BY anchor must survive both.
    replaceOrder(lines, QStringLiteral("B"));
    replaceOrder(lines, QStringLiteral("C\"D"));
    QCOMPARE(lines, (QStringList{"SELECT * FROM (", "SELECT 1", ") T", "/* Clausula WHERE */",
                                 "WHERE x LIKE :PESQUISA", "/* Clausula ORDER BY */", "ORDER BY \"C\"\"D\""}));
}

void TestLookupStatement::whereWithoutOrderAnchorDropsTheOldFilter()
{
    // With no ORDER BY anchor to end it, the old filter runs to the end of the list.
    QStringList lines{"SELECT * FROM t", "/* Clausula WHERE */", "WHERE old = 1"};
    replaceWhere(lines, QStringLiteral("WHERE new = 1"));
    QCOMPARE(lines, (QStringList{"SELECT * FROM t", "/* Clausula WHERE */", "WHERE new = 1"}));
    // With no anchor at all, the WHERE anchor is appended along with the filter, so a later call
    // can find its place.
    QStringList bare{"SELECT * FROM t"};
    replaceWhere(bare, QStringLiteral("WHERE new = 1"));
    QCOMPARE(bare, (QStringList{"SELECT * FROM t", "/* Clausula WHERE */", "WHERE new = 1"}));
}

void TestLookupStatement::columnExpression_data()
{
    QTest::addColumn<bool>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("like");
    QTest::addColumn<QString>("expected");
    // The mode travels through the table as an int and is cast back to CaseMode in
    // columnExpression().
    const int up = int(CaseMode::Upper), low = int(CaseMode::Lower), same = int(CaseMode::AsTyped);
    QTest::newRow("text upper") << true << up << true << "Upper(\"Nome\")";
    QTest::newRow("text lower") << true << low << false << "Lower(\"Nome\")";
    QTest::newRow("text as typed") << true << same << true << "\"Nome\"";
    // A column that is not text is cast before Upper is applied, even when the operator is not
    // LIKE.
    QTest::newRow("number upper") << false << up << false << "Upper(CAST(\"Nome\" AS VARCHAR(4000)))";
    QTest::newRow("number like") << false << same << true << "CAST(\"Nome\" AS VARCHAR(4000))";
    // Without LIKE or a case change the column stays uncast, so the database compares numbers: 7 <
    // 10 holds, while as text '10' sorts before '7'.
    QTest::newRow("number compared as number") << false << same << false << "\"Nome\"";
}

void TestLookupStatement::columnExpression()
{
    QFETCH(bool, text);
    QFETCH(int, mode);
    QFETCH(bool, like);
    QFETCH(QString, expected);
    // The full name is needed: inside this class, plain columnExpression means the test slot,
    // which hides the function.
    QCOMPARE(lookup::SearchStatement::columnExpression(QStringLiteral("Nome"), text, CaseMode(mode), like), expected);
}

namespace {
// Ends every line with CR LF, the last one included, which is the form of input sortedByTitleSql()
// is tested with.
QString asText(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}
} // namespace

void TestLookupStatement::toggleSortSequence()
{
    const QString start = asText({"SELECT a, b FROM t"});
    const QString first = lookup::sortedByTitleSql(start, QStringLiteral("a"));
    QCOMPARE(first, QStringLiteral("SELECT a, b FROM t order by \"a\" ASC /* ORDER ASC */"));
    // The result has no closing line break, so one is added before it is fed back. The earlier
    // order and its marker are read from that text, which turns ASC into DESC and then back to
    // ASC.
    const QString second = lookup::sortedByTitleSql(first + QStringLiteral("\r\n"), QStringLiteral("a"));
    QCOMPARE(second, QStringLiteral("SELECT a, b FROM t order by \"a\" DESC /* ORDER DESC */"));
    const QString third = lookup::sortedByTitleSql(second + QStringLiteral("\r\n"), QStringLiteral("a"));
    QCOMPARE(third, first);
    // Another column starts ascending.
    QCOMPARE(lookup::sortedByTitleSql(first + QStringLiteral("\r\n"), QStringLiteral("b")),
             QStringLiteral("SELECT a, b FROM t order by \"b\" ASC /* ORDER ASC */"));
}

void TestLookupStatement::toggleSortKeepsTheFilter()
{
    // The old order is the unquoted a, which does not count as the quoted column, so it is
    // replaced by an ascending sort. The filter keeps its text and parameter; only its keyword
    // comes back as lower-case where.
    const QString start = asText({"SELECT a FROM t", "WHERE Upper(a) LIKE :WordSearch", "ORDER BY a"});
    QCOMPARE(lookup::sortedByTitleSql(start, QStringLiteral("a")),
             QStringLiteral("SELECT a FROM t\r\n where Upper(a) LIKE :WordSearch order by \"a\" ASC /* ORDER ASC */"));
}

void TestLookupStatement::toggleSortBackToStatementOrder()
{
    // An old order that is exactly the quoted column is dropped, not replaced.
    const QString start = asText({"SELECT a FROM t order by \"a\""});
    QCOMPARE(lookup::sortedByTitleSql(start, QStringLiteral("a")), QStringLiteral("SELECT a FROM t"));
}

// No application object is created, which is enough because the slots only work on strings and
// lists.
QTEST_APPLESS_MAIN(TestLookupStatement)
#include "tst_lookup_statement.moc"
