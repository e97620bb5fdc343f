/*
 * Checks, without a server, how statement text written for Oracle turns into what each driver
 * receives. Each slot ending in _data fills a table, and Qt Test runs the slot of the same name
 * once for each row, so a new case is a new row with its values in the order the columns were
 * added. Parsing and dialect rewriting are tested alone first; prepare then runs them together
 * with bound values. The remaining slots cover line splitting and values that are missing or
 * carried over to a new text.
 */
#include "platform/db/DatabaseError.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqlParams.h"
#include "platform/db/SqlStatement.h"

#include <QtTest>

// Statement text handling that needs no server: parameter parsing, the
// dialect table, and a statement made ready for each kind of driver.
class TestSqlParams : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void dialect_data();
    void dialect();
    void oracleDialectIsEmpty();
    void linesOf_data();
    void linesOf();
    void prepare_data();
    void prepare();
    void missingValueIsNamed();
};

void TestSqlParams::parse_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("joined");   // pieces joined with "#" for each occurrence

    // Two occurrences give three pieces, "a = ", " and b = " and an empty last one; names lose
    // their colon but keep their spelling.
    QTest::newRow("plain") << "a = :X and b = :y" << QStringList{"X", "y"} << "a = # and b = #";
    // The first spelling wins: :EMP and :emp give the single name EMP, yet both split the text.
    QTest::newRow("same name twice, any case")
        << "(:EMP = 0 or c = :emp)" << QStringList{"EMP"} << "(# = 0 or c = #)";
    QTest::newRow("double colon is one literal colon") << "x = '1' || ::A" << QStringList{} << "x = '1' || :A";
    QTest::newRow("not inside string literals") << "x = ':A' and y = :B" << QStringList{"B"} << "x = ':A' and y = #";
    QTest::newRow("doubled quote inside literal") << "x = 'it''s :A' and :B" << QStringList{"B"} << "x = 'it''s :A' and #";
    QTest::newRow("not inside quoted names") << "select \":A\" from t where :B" << QStringList{"B"}
                                             << "select \":A\" from t where #";
    // Outside a comment "::ID" would shrink to ":ID". Inside one a blank follows the colon, giving
    // ": ID", so a driver that scans the text itself finds no name there.
    QTest::newRow("switched-off block: comment, no placeholder for the driver")
        << "a /*OV(R) and b = ::ID OV(R)*/ and c = :C" << QStringList{"C"}
        << "a /*OV(R) and b = : ID OV(R)*/ and c = #";
    // The question mark is replaced by one blank, so the comment keeps its length.
    QTest::newRow("question marks in comments are hidden from the driver")
        << "select 1 /* why? */ from dual" << QStringList{} << "select 1 /* why  */ from dual";
    QTest::newRow("line comment") << "select :A -- :B\nfrom dual" << QStringList{"A"} << "select # -- :B\nfrom dual";
    QTest::newRow("numeric name") << "where k = :1" << QStringList{"1"} << "where k = #";
    // A colon followed by a blank starts no name and passes through as text.
    QTest::newRow("lone colon") << "x : y" << QStringList{} << "x : y";
}

void TestSqlParams::parse()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QFETCH(QString, joined);
    const db::ParsedSql p = db::ParsedSql::parse(sql);
    QCOMPARE(p.names, names);
    // Pieces surround the occurrences, so there is one more of them. Even a text without
    // parameters has one piece, which first() below relies on.
    QCOMPARE(p.pieces.size(), qsizetype(p.occurrences.size()) + 1);
    QString j = p.pieces.first();
    for (qsizetype i = 1; i < p.pieces.size(); ++i)
        j += u'#' + p.pieces[i];
    QCOMPARE(j, joined);
}

void TestSqlParams::dialect_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("engine");

    // Schema, package and routine become schema.package__routine in lower case, and "()" is added
    // because the source omits it. The alias and "from dual" stay as written.
    QTest::newRow("package function without parentheses")
        << "select VORTA.PKG_VORTA.Get_Empresa EMPRESA from dual"
        << "select vorta.pkg_vorta__get_empresa() EMPRESA from dual";
    QTest::newRow("routine in a WHERE clause")
        << " WHERE CODIGO_EMPRESA = VORTA.PKG_VORTA.GET_EMPRESA"
        << " WHERE CODIGO_EMPRESA = vorta.pkg_vorta__get_empresa()";
    // A block with a single call becomes a SELECT, which can take $1; a PostgreSQL DO block
    // accepts no parameters.
    QTest::newRow("block with one call and a parameter")
        << "BEGIN VORTA.PKG_VORTA.SET_EMPRESA($1); END;" << "SELECT vorta.pkg_vorta__set_empresa($1)";
    QTest::newRow("block with a procedure without parentheses")
        << "BEGIN VORTA.SET_NLS_PARAMETERS; END;" << "SELECT vorta.set_nls_parameters()";
    QTest::newRow("error translation function")
        << "select vorta.pkg_erro.mensagem_erro($1) mensagem from dual"
        << "select vorta.pkg_erro__mensagem_erro($1) mensagem from dual";
    QTest::newRow("block of a call without parentheses, on lines")
        << "BEGIN  VORTA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"
        << "SELECT vorta_fis.pkg_inconsistencia_contabil__grava_inconsistencia()";
    // Several statements need a DO block, where a call whose result is dropped is written with
    // PERFORM. The table name keeps its upper case; just the routine name is lowered.
    QTest::newRow("block of several statements, DELETE without FROM")
        << "BEGIN  VORTA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
           "VORTA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"
        << "DO $vorta$ BEGIN PERFORM vorta_fis.pkg_inconsistencia_contabil__zera_inconsistencia(); DELETE FROM "
           "VORTA_FIS.INCONSISTENCIA_CONTABILIZACAO; END $vorta$";
    QTest::newRow("receivable open balance")
        << "VORTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQ, $1)"
        << "vorta_fin.pkg_titulo_receber__valor_aberto(TR.SEQ, $1)";
    // The blank before the parenthesis survives, and no second pair of parentheses is added.
    QTest::newRow("compensated amount (mixed case name)")
        << "VORTA_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento (TP.SEQ, $2)"
        << "vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento (TP.SEQ, $2)";
    QTest::newRow("reimbursed amount")
        << "VORTA_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(ADF.ID, $3)"
        << "vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(ADF.ID, $3)";
    // The role name moves into a lower-case string literal, and nothing after it reaches the
    // output.
    QTest::newRow("role password clause goes")
        << "SET ROLE VORTA_USER IDENTIFIED BY \"s3cr:t\"" << "SELECT vorta.enable_role('vorta_user')";
    // Guards against a doubled FROM when the rule for a bare DELETE meets a complete one.
    QTest::newRow("DELETE FROM stays") << "delete from vorta.vorta_session where 1=1"
                                       << "delete from vorta.vorta_session where 1=1";
    // A dotted name followed by parentheses is not enough to trigger a rewrite: this two-part name
    // keeps even its case.
    QTest::newRow("plain schema functions unchanged")
        << "VORTA_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO)"
        << "VORTA_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO)";
}

void TestSqlParams::dialect()
{
    QFETCH(QString, oracle);
    QFETCH(QString, engine);
    QCOMPARE(db::Dialect::forDriver("QPSQL").translate(oracle), engine);
}

// For this driver translate must hand the text back unchanged. The last check shows that the empty
// table belongs to the driver and is not the state of every dialect.
void TestSqlParams::oracleDialectIsEmpty()
{
    const db::Dialect &d = db::Dialect::forDriver("QOCI");
    QVERIFY(d.entries().isEmpty());
    const QString sql = "BEGIN VORTA.PKG_VORTA.SET_EMPRESA(:empresa); END;";
    QCOMPARE(d.translate(sql), sql);
    QVERIFY(!db::Dialect::forDriver("QPSQL").entries().isEmpty());
}

// A final break ends the last line and does not open another, so "a\n\n" gives "a" and one empty
// line. A break alone is the exception: it gives no line at all.
void TestSqlParams::linesOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << "select 1\r\nfrom dual\r\n" << QStringList{"select 1", "from dual"};
    QTest::newRow("LF, no final break") << "select 1\nfrom dual" << QStringList{"select 1", "from dual"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("a break alone") << "\r\n" << QStringList{};
    QTest::newRow("an empty last line") << "a\n\n" << QStringList{"a", ""};
}

void TestSqlParams::linesOf()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(db::SqlStatement::linesOf(text), lines);
    db::SqlStatement s;
    s.setSql(lines);
    // Round trip: the text built from the lines must split into the same list, including an empty
    // list and an empty last line.
    QCOMPARE(db::SqlStatement::linesOf(s.sqlText()), lines);
}

void TestSqlParams::prepare_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QVariantMap>("binds");   // by name, in any case
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("values");
    // True for the one row that ends up as a DO block, false for the others.
    QTest::addColumn<bool>("direct");

    // Both drivers get the same lines and one bound name, so the differing results come from the
    // driver alone. Each line of the text ends in CR LF, the last one too.
    const QStringList company{"select * from t", "where (:EMP = 0 or emp = :emp)"};
    // PostgreSQL numbers placeholders: one value per name.
    QTest::newRow("postgres, one value per name")
        << "QPSQL" << company << QVariantMap{{"emp", 2.0}} << "select * from t\r\nwhere ($1 = 0 or emp = $1)\r\n"
        << QVariantList{2.0} << false;
    // Other engines take one "?" per occurrence, each with its value.
    QTest::newRow("oracle, one value per occurrence")
        << "QOCI" << company << QVariantMap{{"EMP", 2.0}} << "select * from t\r\nwhere (? = 0 or emp = ?)\r\n"
        << QVariantList{2.0, 2.0} << false;
    // B occurs first and takes $1, a takes $2, and the second b reuses $1, so the values are 2, 1.
    // With "?" the value of B is repeated: 2, 1, 2. The map is walked as A, B, so the order of
    // binding must not matter.
    const QStringList order{"select :B, :a, :b"};
    QTest::newRow("postgres, numbered by first occurrence")
        << "QPSQL" << order << QVariantMap{{"A", 1}, {"B", 2}} << "select $1, $2, $1\r\n"
        << QVariantList{qlonglong(2), qlonglong(1)} << false;
    QTest::newRow("oracle, in order of occurrence")
        << "QOCI" << order << QVariantMap{{"A", 1}, {"B", 2}} << "select ?, ?, ?\r\n"
        << QVariantList{qlonglong(2), qlonglong(1), qlonglong(2)} << false;
    // The int 7 is expected as a qlonglong, while date, timestamp and text keep their types.
    QTest::newRow("values of their own types")
        << "QPSQL" << QStringList{"select :N, :D, :T, :S"}
        << QVariantMap{{"N", 7}, {"D", QDate(2026, 3, 1)}, {"T", QDateTime(QDate(2026, 3, 1), QTime(8, 30))},
                       {"S", "x"}}
        << "select $1, $2, $3, $4\r\n"
        << QVariantList{qlonglong(7), QDate(2026, 3, 1), QDateTime(QDate(2026, 3, 1), QTime(8, 30)), QString("x")}
        << false;
    // Only A needs a value: the name inside the comment is no parameter, so leaving B unbound
    // raises nothing.
    QTest::newRow("no parameter inside a switched-off block")
        << "QPSQL" << QStringList{"select 1 from t where a = :A", "/*OV(R) and b = ::B OV(R)*/"}
        << QVariantMap{{"A", "k"}} << "select 1 from t where a = $1\r\n/*OV(R) and b = : B OV(R)*/\r\n"
        << QVariantList{QString("k")} << false;
    // The dialect works on the text with placeholders in place.
    QTest::newRow("routine call with a parameter: prepared")
        << "QPSQL" << QStringList{"BEGIN VORTA.PKG_VORTA.SET_EMPRESA(:EMP); END;"} << QVariantMap{{"EMP", 3}}
        << "SELECT vorta.pkg_vorta__set_empresa($1)" << QVariantList{qlonglong(3)} << false;
    // The translated block has no final CR LF, unlike text the dialect leaves alone.
    QTest::newRow("block without parameters: run directly")
        << "QPSQL" << QStringList{"BEGIN VORTA.SET_NLS_PARAMETERS; DELETE T; END;"} << QVariantMap{}
        << "DO $vorta$ BEGIN PERFORM vorta.set_nls_parameters(); DELETE FROM T; END $vorta$" << QVariantList{}
        << true;
    // The same kind of block stays untranslated here, so it is not direct and keeps its CR LF.
    QTest::newRow("oracle keeps the block")
        << "QOCI" << QStringList{"BEGIN VORTA.SET_NLS_PARAMETERS; END;"} << QVariantMap{}
        << "BEGIN VORTA.SET_NLS_PARAMETERS; END;\r\n" << QVariantList{} << false;
}

void TestSqlParams::prepare()
{
    QFETCH(QString, driver);
    QFETCH(QStringList, sql);
    QFETCH(QVariantMap, binds);
    QFETCH(QString, text);
    QFETCH(QVariantList, values);
    QFETCH(bool, direct);
    db::SqlStatement s;
    s.setSql(sql);
    // Values can be set only after setSql, because findParam looks among the names found in the
    // text. It ignores case and gives a negative index for an unknown name.
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        const int i = s.findParam(it.key());
        QVERIFY2(i >= 0, qPrintable(it.key()));
        s.param(i).setValue(it.value());
    }
    const db::PreparedStatement p = s.prepare(db::Dialect::forDriver(driver));
    QCOMPARE(p.text, text);
    QCOMPARE(p.values, values);
    // QVariant treats an int and a qlonglong of equal value as equal, so the comparison above
    // would miss a wrong type.
    for (qsizetype i = 0; i < values.size(); ++i)
        QCOMPARE(p.values[i].metaType(), values[i].metaType());
    QCOMPARE(p.direct, direct);
}

// Follows one statement from a missing value, through binding it, to a new text that keeps part of
// the values.
void TestSqlParams::missingValueIsNamed()
{
    db::SqlStatement s;
    s.setSql({"select :A, :b from t"});
    s.param(s.findParam("a")).setAsFloat(1);
    // Numbered and "?" placeholders collect their values differently, so the missing one must be
    // noticed for both.
    for (const char *driver : {"QPSQL", "QOCI"}) {
        try {
            s.prepare(db::Dialect::forDriver(driver));
            QFAIL("prepared without a value for B");
        } catch (const db::DatabaseError &e) {
            // The message quotes the name as the text spells it, "b" and not "B".
            QVERIFY2(e.message().contains("\"b\""), qPrintable(e.message()));
        }
    }
    // The same demand can be made without a dialect; it passes once b has its value.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, s.requireValues());
    s.param(s.findParam("B")).setAsString("x");
    s.requireValues();
    // Setting the text again keeps values by name, in any case.
    s.setSql({"select :a, :C from t"});
    // The new spelling "a" replaces "A" but takes over its 1.0. C was not in the old text and
    // starts unbound.
    QCOMPARE(s.paramNames(), (QStringList{"a", "C"}));
    QVERIFY(s.param(0).isBound());
    QCOMPARE(s.param(0).value().toDouble(), 1.0);
    QVERIFY(!s.param(1).isBound());
}

// No application object is created, so a slot added here cannot use anything that needs one.
QTEST_APPLESS_MAIN(TestSqlParams)
#include "tst_sqlparams.moc"
