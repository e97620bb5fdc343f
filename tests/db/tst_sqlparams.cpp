#include "platform/db/Dialect.h"
#include "platform/db/SqlParams.h"

#include <QtTest>

// Statement text handling that needs no server: parameter parsing and the
// dialect table.
class TestSqlParams : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void dialect_data();
    void dialect();
    void oracleDialectIsEmpty();
};

void TestSqlParams::parse_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("joined");   // pieces joined with "#" for each occurrence

    QTest::newRow("plain") << "a = :X and b = :y" << QStringList{"X", "y"} << "a = # and b = #";
    QTest::newRow("same name twice, any case")
        << "(:EMP = 0 or c = :emp)" << QStringList{"EMP"} << "(# = 0 or c = #)";
    QTest::newRow("double colon is one literal colon") << "x = '1' || ::A" << QStringList{} << "x = '1' || :A";
    QTest::newRow("not inside string literals") << "x = ':A' and y = :B" << QStringList{"B"} << "x = ':A' and y = #";
    QTest::newRow("doubled quote inside literal") << "x = 'it''s :A' and :B" << QStringList{"B"} << "x = 'it''s :A' and #";
    QTest::newRow("not inside quoted names") << "select \":A\" from t where :B" << QStringList{"B"}
                                             << "select \":A\" from t where #";
    QTest::newRow("switched-off block: comment, no placeholder for the driver")
        << "a /*OV(R) and b = ::ID OV(R)*/ and c = :C" << QStringList{"C"}
        << "a /*OV(R) and b = : ID OV(R)*/ and c = #";
    QTest::newRow("question marks in comments are hidden from the driver")
        << "select 1 /* why? */ from dual" << QStringList{} << "select 1 /* why  */ from dual";
    QTest::newRow("line comment") << "select :A -- :B\nfrom dual" << QStringList{"A"} << "select # -- :B\nfrom dual";
    QTest::newRow("numeric name") << "where k = :1" << QStringList{"1"} << "where k = #";
    QTest::newRow("lone colon") << "x : y" << QStringList{} << "x : y";
}

void TestSqlParams::parse()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QFETCH(QString, joined);
    const ParsedSql p = ParsedSql::parse(sql);
    QCOMPARE(p.names, names);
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

    QTest::newRow("package function without parentheses")
        << "select VORTA.PKG_VORTA.Get_Empresa EMPRESA from dual"
        << "select vorta.pkg_vorta__get_empresa() EMPRESA from dual";
    QTest::newRow("routine in a WHERE clause")
        << " WHERE CODIGO_EMPRESA = VORTA.PKG_VORTA.GET_EMPRESA"
        << " WHERE CODIGO_EMPRESA = vorta.pkg_vorta__get_empresa()";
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
    QTest::newRow("block of several statements, DELETE without FROM")
        << "BEGIN  VORTA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
           "VORTA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"
        << "DO $vorta$ BEGIN PERFORM vorta_fis.pkg_inconsistencia_contabil__zera_inconsistencia(); DELETE FROM "
           "VORTA_FIS.INCONSISTENCIA_CONTABILIZACAO; END $vorta$";
    QTest::newRow("receivable open balance")
        << "VORTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQ, $1)"
        << "vorta_fin.pkg_titulo_receber__valor_aberto(TR.SEQ, $1)";
    QTest::newRow("compensated amount (mixed case name)")
        << "VORTA_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento (TP.SEQ, $2)"
        << "vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento (TP.SEQ, $2)";
    QTest::newRow("reimbursed amount")
        << "VORTA_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(ADF.ID, $3)"
        << "vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(ADF.ID, $3)";
    QTest::newRow("role password clause goes")
        << "SET ROLE VORTA_USER IDENTIFIED BY \"s3cr:t\"" << "SELECT vorta.enable_role('vorta_user')";
    QTest::newRow("DELETE FROM stays") << "delete from vorta.vorta_session where 1=1"
                                       << "delete from vorta.vorta_session where 1=1";
    QTest::newRow("plain schema functions unchanged")
        << "VORTA_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO)"
        << "VORTA_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO)";
}

void TestSqlParams::dialect()
{
    QFETCH(QString, oracle);
    QFETCH(QString, engine);
    QCOMPARE(Dialect::forDriver("QPSQL").translate(oracle), engine);
}

void TestSqlParams::oracleDialectIsEmpty()
{
    const Dialect &d = Dialect::forDriver("QOCI");
    QVERIFY(d.entries().isEmpty());
    const QString sql = "BEGIN VORTA.PKG_VORTA.SET_EMPRESA(:empresa); END;";
    QCOMPARE(d.translate(sql), sql);
    QVERIFY(!Dialect::forDriver("QPSQL").entries().isEmpty());
}

QTEST_APPLESS_MAIN(TestSqlParams)
#include "tst_sqlparams.moc"
