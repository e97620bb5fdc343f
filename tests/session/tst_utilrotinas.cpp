/*
 * Checks free functions that look up company data, the server's user and clock and single column
 * values, and that switch marked blocks of SQL text on and off. The lookups are given no
 * connection: they reach the database through the alias set up in initTestCase over the test
 * connection, so session settings made by exec() on that connection affect them too. Of the block
 * tests, only blocoParametersFollowTheSwitch opens its query; the others compare text and
 * parameter lists. One test takes the alias away and has to put it back for the tests after it.
 */
#include "TestDatabase.h"
#include "TestLocale.h"
#include "session/UtilRotinas.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QBuffer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

// The database utility routines, over the host's connection.
class TestUtilRotinas : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls initTestCase before the first test and cleanupTestCase after the last. The
    // tests between them run in declaration order, and a slot ending in _data supplies the rows
    // for the slot it is named after.
    void initTestCase();
    void cleanupTestCase();

    void nomeEmpresaWithoutServer();
    void nomeEmpresa_data();
    void nomeEmpresa();
    void logotipo_data();
    void logotipo();
    void usuarioEDataHora();
    void valorCampo_data();
    void valorCampo();
    void substituiTexto_data();
    void substituiTexto();
    void blocoOffOnRestoresText();
    void blocoSameNameTwiceAndAbsent();
    void blocoParametersFollowTheSwitch();
    void blocoMarkersOutOfOrder_data();
    void blocoMarkersOutOfOrder();

private:
    void exec(const QString &sql, const QVariantList &values = {});
    std::unique_ptr<TestDatabase> m_db;
    // Attached to the connection that m_db names, so it is declared after m_db and is destroyed
    // before it.
    std::unique_ptr<db::Database> m_base;
};

namespace {

// The 4 x 3 size is what logotipo() expects to read back, so the two change together. The fill is
// needed because a new QImage has undefined pixels.
QByteArray bitmapBytes()
{
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return bytes;
}

// The block tests quote entries 2, 3 and 4 by index. OV marks two entries that share one
// parameter, OC holds two parameters, and the colon in 'a:b' sits inside a literal outside the
// block, where it must be neither doubled nor taken for a parameter.
const QStringList kBlockSql{
    "SELECT CHAVE FROM T",
    "WHERE EMP = :EMP",
    "/*OV(I)*/ AND OV = :OV /*OV(F)*/",
    "AND X = 'a:b' /*OC(I)*/ AND OC = :OC AND ANO = :ANO /*OC(F)*/",
    "/*OV(I)*/ AND OV2 = :OV /*OV(F)*/",
};

} // namespace

void TestUtilRotinas::initTestCase()
{
    useBrazilianLocale();
    m_db = std::make_unique<TestDatabase>();
    m_base = std::make_unique<db::Database>("Data_Base");
    m_base->attach(m_db->connectionName());
    // One company for each logo case: 901 has a real bitmap, 902 a NULL and 903 bytes that do not
    // decode. The accents in the first name serve nomeEmpresa and valorCampo.
    exec("insert into vorta_fis.empresa (codigo_empresa, razao_social, logotipo) values"
         " (901, 'Câmara São João ltda', ?), (902, 'Sem logo', NULL), (903, 'Logo ruim', ?)",
         {bitmapBytes(), QByteArray("not a bitmap")});
}

void TestUtilRotinas::cleanupTestCase()
{
    // The alias goes first, while the connection it is attached to still exists.
    m_base.reset();
    m_db.reset();
}

// Runs a statement on the test connection, binding the values by position to the ? marks. A failed
// check returns from this helper only; the caller carries on, with the test already marked as
// failed.
void TestUtilRotinas::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database(m_db->connectionName()));
    if (values.isEmpty()) {
        QVERIFY2(q.exec(sql), qPrintable(sql));
        return;
    }
    QVERIFY(q.prepare(sql));
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(sql));
}

void TestUtilRotinas::nomeEmpresaWithoutServer()
{
    // No database alias at all: 0 and negative codes never reach one.
    m_base.reset();
    QCOMPARE(RetornaNomeEmpresa(0), QString("<Todas>"));
    QCOMPARE(RetornaNomeEmpresa(-5), QString("<Todas>"));
    // Code 1 is the first that needs the database, so without the alias it throws instead of
    // returning a name.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, RetornaNomeEmpresa(1));
    // The later lookups need the alias again, set up as initTestCase did it.
    m_base = std::make_unique<db::Database>("Data_Base");
    m_base->attach(m_db->connectionName());
}

void TestUtilRotinas::nomeEmpresa_data()
{
    QTest::addColumn<double>("code");
    QTest::addColumn<QString>("name");
    // Only a to z are raised: the stored "Câmara" becomes "CâMARA", where a Unicode upper-casing
    // would give "CÂMARA".
    QTest::newRow("accents stay, a-z raised") << 901.0 << QString("CâMARA SãO JOãO LTDA");
    // An unknown code gives an empty name, not an error.
    QTest::newRow("no such company") << 999.0 << QString("");
}

void TestUtilRotinas::nomeEmpresa()
{
    QFETCH(double, code);
    QFETCH(QString, name);
    QCOMPARE(RetornaNomeEmpresa(code), name);
}

void TestUtilRotinas::logotipo_data()
{
    QTest::addColumn<QString>("empresa");   // as SET_EMPRESA receives it, "" = never set
    QTest::addColumn<bool>("hasLogo");
    QTest::newRow("bitmap") << "901" << true;
    QTest::newRow("null logo") << "902" << false;
    QTest::newRow("not a bitmap") << "903" << false;
    QTest::newRow("no such company") << "999" << false;
}

void TestUtilRotinas::logotipo()
{
    QFETCH(QString, empresa);
    QFETCH(bool, hasLogo);
    // RetornaLogotipoEmpresa takes no argument; the company comes from this session setting, so it
    // has to be made first and on the same connection.
    exec("select vorta.pkg_vorta__set_empresa(?)", {empresa.toDouble()});
    const std::optional<QImage> logo = RetornaLogotipoEmpresa();
    // A NULL logo, undecodable bytes and a missing company all end as an empty optional, without
    // an exception.
    QCOMPARE(logo.has_value(), hasLogo);
    if (hasLogo)
        QCOMPARE(logo->size(), QSize(4, 3));
}

void TestUtilRotinas::usuarioEDataHora()
{
    QCOMPARE(RetornaUsuarioBanco().toLower(), QString("vorta_app"));
    // Moves the server's clock 26 hours ahead, so that an answer taken from the local clock would
    // miss by 93600 seconds.
    exec("set vorta.clock_offset = '1 day 2 hours'");
    const QDateTime server = RetornaDataHoraServidor();
    // Stands before the checks because a failing check leaves the function at once and would skip
    // it.
    exec("set vorta.clock_offset = ''");
    const qint64 ahead = QDateTime::currentDateTime().secsTo(server);
    // The two seconds of slack cover the missing milliseconds and the time between the two clock
    // readings. The local and server clocks have to agree that closely.
    QVERIFY2(qAbs(ahead - 26 * 3600) <= 2, qPrintable(QString::number(ahead)));
    QCOMPARE(server.time().msec(), 0);
}

void TestUtilRotinas::valorCampo_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("found by a double key") << QString() << QVariant(901.0) << QVariant("Câmara São João ltda");
    QTest::newRow("extra condition holds") << "codigo_empresa > 900" << QVariant(902) << QVariant("Sem logo");
    // Row 902 exists, but 902 < 900 is false: the condition is joined to the key with AND, and no
    // match gives a null value.
    QTest::newRow("extra condition fails") << "codigo_empresa < 900" << QVariant(902) << QVariant();
    QTest::newRow("no row") << QString() << QVariant(12345) << QVariant();
}

void TestUtilRotinas::valorCampo()
{
    QFETCH(QString, condition);
    QFETCH(QVariant, key);
    QFETCH(QVariant, expected);
    const QVariant v = RetornaValorCampo("VORTA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", condition, key);
    // Nullness is compared first, since a null and an empty text would look the same through
    // toString().
    QCOMPARE(v.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(v.toString(), expected.toString());
}

void TestUtilRotinas::substituiTexto_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("para");
    QTest::addColumn<QString>("result");
    // Each colon is replaced once and the inserted text is not searched again: ":x" becomes "::x"
    // and "::" becomes "::::".
    QTest::newRow("colons doubled once") << "a :x :: b" << ":" << "::" << "a ::x :::: b";
    QTest::newRow("case-sensitive") << "Abc abc" << "abc" << "X" << "Abc X";
    QTest::newRow("empty to find") << "abc" << "" << "X" << "abc";
    // The first two letters become "a" and the search goes on behind them, leaving "aa". Searching
    // the result again would shrink it to "a".
    QTest::newRow("no overlap rescans") << "aaa" << "aa" << "a" << "aa";
    QTest::newRow("delete") << "*BDE*A*BDE*" << "*BDE*" << "" << "A";
}

void TestUtilRotinas::substituiTexto()
{
    QFETCH(QString, text);
    QFETCH(QString, de);
    QFETCH(QString, para);
    QFETCH(QString, result);
    QCOMPARE(SubstituiTexto(text, de, para), result);
}

void TestUtilRotinas::blocoOffOnRestoresText()
{
    db::Query q;
    q.setSql(kBlockSql);
    q.paramByName("EMP").setAsFloat(1);
    // Bound before the block goes off, so that the end of the test can show the value is lost.
    q.paramByName("OC").setAsFloat(7);
    HabilitaBlocoSQL(q, {"OC", "OV"}, false);
    // Off turns the block into one long comment and doubles the colons inside it, which keeps OC
    // and ANO out of the parameter list. Text outside the markers is untouched.
    QCOMPARE(q.sql().at(3), QString("AND X = 'a:b' /*OC(R) AND OC = ::OC AND ANO = ::ANO OC(R)*/"));
    QCOMPARE(q.paramNames(), QStringList{"EMP"});
    QCOMPARE(q.paramByName("EMP").value().toDouble(), 1.0);
    HabilitaBlocoSQL(q, {"OC", "OV"}, true);
    QCOMPARE(q.sql(), kBlockSql);
    // Names come in order of first appearance, and OV is listed once although two entries use it.
    QCOMPARE(q.paramNames(), (QStringList{"EMP", "OV", "OC", "ANO"}));
    QCOMPARE(q.paramByName("EMP").value().toDouble(), 1.0);
    // A switched-off parameter is gone from the list, so its value is too.
    QVERIFY(!q.paramByName("OC").isBound());
}

void TestUtilRotinas::blocoSameNameTwiceAndAbsent()
{
    db::Query q;
    q.setSql(kBlockSql);
    HabilitaBlocoSQL(q, {"OV"}, false);
    QCOMPARE(q.sql().at(2), QString("/*OV(R) AND OV = ::OV OV(R)*/"));
    QCOMPARE(q.sql().at(4), QString("/*OV(R) AND OV2 = ::OV OV(R)*/"));
    const QStringList off = q.sql();
    // A second switch off must not double the colons again: "::OV" stays and does not become
    // "::::OV".
    HabilitaBlocoSQL(q, {"OV"}, false);     // already off
    QCOMPARE(q.sql(), off);
    HabilitaBlocoSQL(q, {"NADA"}, true);    // not in the text
    QCOMPARE(q.sql(), off);
}

void TestUtilRotinas::blocoParametersFollowTheSwitch()
{
    exec("create table t_bloco (chave int, emp int, ov int)");
    exec("insert into t_bloco values (1, 1, 5), (2, 1, 6), (3, 2, 5)");
    db::Query q;
    q.setSql({"select chave from t_bloco where emp = :EMP", "/*OV(I)*/ and ov = :OV /*OV(F)*/", "order by chave"});
    q.paramByName("EMP").setAsFloat(1);
    HabilitaBlocoSQL(q, {"OV"}, false);
    q.open();
    // With the block off only emp = 1 counts, which matches rows 1 and 2; OV needs no value.
    QCOMPARE(q.recordCount(), 2);
    HabilitaBlocoSQL(q, {"OV"}, true);
    // Changing the text closes the open query, so it has to be opened again to see the new rows.
    QVERIFY(!q.isOpen());
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, q.open());   // OV is back and unbound
    q.paramByName("OV").setAsFloat(6);
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.value("chave").toInt(), 2);
}

// Markers in the wrong order or sharing characters: the switch ends (it
// used to loop for ever on an end marker that overlaps a later start),
// still switches a whole block that follows a stray end marker, and
// switches a block whose start marker another name's switch completed.
void TestUtilRotinas::blocoMarkersOutOfOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("blocos");
    QTest::addColumn<bool>("habilitar");
    QTest::addColumn<QString>("result");
    const QStringList x{"X"};
    // The end marker's last slash is also the start marker's first. Nothing closes that start, so
    // the text must stay as it is.
    QTest::newRow("on, end shares the start's slash") << "A X(R)*/*X(R) B" << x << true << "A X(R)*/*X(R) B";
    QTest::newRow("off, end shares the start's slash") << "/*X(F)*/*X(I)*/ C" << x << false << "/*X(F)*/*X(I)*/ C";
    QTest::newRow("on, stray end before a block") << "X(R)*/ a /*X(R) b ::c X(R)*/" << x << true
                                                  << "X(R)*/ a /*X(I)*/ b :c /*X(F)*/";
    QTest::newRow("off, stray end before a block") << "/*X(F)*/ a /*X(I)*/ b :c /*X(F)*/" << x << false
                                                   << "/*X(F)*/ a /*X(R) b ::c X(R)*/";
    QTest::newRow("on, Y's new start completes X's") << "/*Y(R)*X(R) ::a X(R)*/ b Y(R)*/" << QStringList{"X", "Y"}
                                                     << true << "/*Y(I)*/*X(I)*/ :a /*X(F)*/ b /*Y(F)*/";
}

void TestUtilRotinas::blocoMarkersOutOfOrder()
{
    QFETCH(QString, text);
    QFETCH(QStringList, blocos);
    QFETCH(bool, habilitar);
    QFETCH(QString, result);
    db::Query q;
    q.setSql({text});
    HabilitaBlocoSQL(q, blocos, habilitar);
    QCOMPARE(q.sql(), QStringList{result});
    // Nothing is left to switch.
    HabilitaBlocoSQL(q, blocos, habilitar);
    QCOMPARE(q.sql(), QStringList{result});
}

QTEST_GUILESS_MAIN(TestUtilRotinas)
#include "tst_utilrotinas.moc"
