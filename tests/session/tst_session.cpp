/*
 * Runs the data module against a real test database through two routes: taking over the host's
 * already open connection, and opening its own on the first query. In the hand-off tests, rows are
 * written to vorta.vorta_session, HandOff is called, and the resulting parameter list, language
 * and company are checked. One database serves the whole run while each test gets a new module, so
 * session rows outlive a test but module state does not. The last two tests cover the translation
 * file, both loaded and refused.
 */
#include "TestDatabase.h"
#include "TestLocale.h"
#include "session/U_Datamodule_Library.h"
#include "session/UtilRotinas.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageBoxes.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include "platform/ui/TranslationFile.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The data module's hand-off from the host and its own-connection path.
class TestSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void handOffTakesRowsInOrder();
    void handOffLanguage_data();
    void handOffLanguage();
    void secondHandOffWithoutRowsEmptiesList();
    void handOffFailureKeepsOldList();
    void ownConnection_data();
    void ownConnection();
    void setEmpresa();
    void reconnectKeepsTheHandedCompany();
    void translationFile();
    void refusedTranslationFileIsToldAtHandOff();

private:
    int sessionRows(const QString &pattern);
    void exec(const QString &sql);
    // Declared before m_dm so that it is destroyed after it: the module goes before the database
    // it uses.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDataModule_Library> m_dm;
};

void TestSession::initTestCase()
{
    useBrazilianLocale();
    m_db = std::make_unique<TestDatabase>();
    // The data module's design-time list names the database it connects to.
    qputenv("VORTA_DB_NAME", m_db->databaseName().toUtf8());
}

// Qt Test calls this before every test and every data row, so a language or list set by one never
// reaches the next. Rows in vorta_session do remain, hence the deletes at the start of tests that
// depend on them.
void TestSession::init()
{
    m_dm = std::make_unique<TDataModule_Library>();
}

void TestSession::cleanup()
{
    m_dm.reset();
}

void TestSession::cleanupTestCase()
{
    m_db.reset();
}

// A failing QVERIFY2 returns from this helper only: the test is marked as failed, but its caller
// carries on with the next statement.
void TestSession::exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(m_db->connectionName()));
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// The pattern is for LIKE, where % matches anything and * is an ordinary character, so "*BDE*%"
// finds names that begin with the marker.
int TestSession::sessionRows(const QString &pattern)
{
    QSqlQuery q(QSqlDatabase::database(m_db->connectionName()));
    q.prepare("select count(*) from vorta.vorta_session where name like ?");
    q.addBindValue(pattern);
    q.exec();
    q.next();
    return q.value(0).toInt();
}

void TestSession::handOffTakesRowsInOrder()
{
    exec("delete from vorta.vorta_session");
    // Inserted out of n_value order on purpose: ana has 3 and comes first here, erp has 1 and must
    // lead the list.
    exec("insert into vorta.vorta_session (name, c_value, n_value) values"
         " ('*BDE*USER NAME', 'ana', 3),"
         " ('*BDE*SERVER NAME', 'erp', 1),"
         " ('*BDE*LANGUAGE', '3', 2),"
         " ('*BDE*USER NAME', 'bia', 4),"          // the same name twice
         " ('*BDE*A*BDE*B', NULL, 5),"              // the marker again inside
         " ('OUTRO', 'fica', 6), ('x*BDE*', 'fica', 7)");
    m_dm->HandOff(m_db->connectionName());

    // Sorted by n_value 1 to 5. Both markers vanish from '*BDE*A*BDE*B' and its NULL becomes an
    // empty value, giving "AB=". 'x*BDE*' is not taken because the marker is not at its start.
    QCOMPARE(m_dm->Database1->params(),
             (QStringList{"SERVER NAME=erp", "LANGUAGE=3", "USER NAME=ana", "USER NAME=bia", "AB="}));
    // The lookup ignores case and, of the two USER NAME entries, returns the first.
    QCOMPARE(m_dm->Database1->paramValue("user name"), QString("ana"));
    QVERIFY(m_dm->Database1->isAttached());
    QCOMPARE(sessionRows("*BDE*%"), 0);
    QCOMPARE(sessionRows("%"), 2);   // rows of other names are untouched
    QCOMPARE(m_dm->siLangDispatcher_Main->activeLanguage(), 3);
    QCOMPARE(m_dm->siLangDispatcher_Main->languageName(), QString("English"));
    // The host's connection stays open and usable.
    exec("select 1");
}

void TestSession::handOffLanguage_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("language");
    // Each first column is SQL text spliced in after "values". Missing or non-integer text falls
    // back to language 1, while 7 is kept as it is, not clamped.
    QTest::newRow("spanish") << "('*BDE*LANGUAGE', '2', 1)" << 2;
    QTest::newRow("not a whole number") << "('*BDE*LANGUAGE', 'dois', 1)" << 1;
    QTest::newRow("fraction") << "('*BDE*LANGUAGE', '2,5', 1)" << 1;
    QTest::newRow("missing") << "('*BDE*USER NAME', 'ana', 1)" << 1;
    QTest::newRow("out of range kept") << "('*BDE*LANGUAGE', '7', 1)" << 7;
}

void TestSession::handOffLanguage()
{
    QFETCH(QString, rows);
    QFETCH(int, language);
    exec("delete from vorta.vorta_session");
    exec("insert into vorta.vorta_session (name, c_value, n_value) values " + rows);
    m_dm->HandOff(m_db->connectionName());
    QCOMPARE(m_dm->siLangDispatcher_Main->activeLanguage(), language);
}

void TestSession::secondHandOffWithoutRowsEmptiesList()
{
    exec("delete from vorta.vorta_session");
    exec("insert into vorta.vorta_session values ('*BDE*LANGUAGE', '3', 1)");
    m_dm->HandOff(m_db->connectionName());
    QCOMPARE(m_dm->siLangDispatcher_Main->activeLanguage(), 3);
    // The first hand-off consumed the row, so this one finds none. The list must be replaced by an
    // empty one and the language return to 1, not stay at 3.
    m_dm->HandOff(m_db->connectionName());
    QVERIFY(m_dm->Database1->params().isEmpty());
    QCOMPARE(m_dm->siLangDispatcher_Main->activeLanguage(), 1);
}

void TestSession::handOffFailureKeepsOldList()
{
    const QStringList before = m_dm->Database1->params();
    QVERIFY(m_db->runSuperScript("alter table vorta.vorta_session rename to vorta_session_x"));
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, m_dm->HandOff(m_db->connectionName()));
    // Renamed back before the comparisons, since a failing QCOMPARE returns at once and would
    // leave later tests without the table.
    QVERIFY(m_db->runSuperScript("alter table vorta.vorta_session_x rename to vorta_session"));
    QCOMPARE(m_dm->Database1->params(), before);
    QVERIFY(m_dm->Database1->isAttached());
}

void TestSession::ownConnection_data()
{
    QTest::addColumn<QString>("defaultCompany");
    QTest::addColumn<int>("expected");
    QTest::newRow("design-time 1") << QString() << 1;
    QTest::newRow("from the list") << "DEFAULT COMPANY=2" << 2;
    QTest::newRow("not a number") << "DEFAULT COMPANY=dois" << 1;
}

void TestSession::ownConnection()
{
    QFETCH(QString, defaultCompany);
    QFETCH(int, expected);
    if (!defaultCompany.isEmpty()) {
        QStringList params = m_dm->Database1->params();
        // Drops the existing entry so the prepended one is the only DEFAULT COMPANY in the list.
        // This has to happen before the first query, which connects with whatever the list holds
        // then.
        params.removeIf([](const QString &l) { return l.startsWith("DEFAULT COMPANY"); });
        params.prepend(defaultCompany);
        m_dm->Database1->setParams(params);
    }
    QVERIFY(!m_dm->Database1->isConnected());
    // The first query on the alias connects with the list and runs the
    // after-connect steps: role, language settings, company.
    QCOMPARE(RetornaEmpresaAtual(), expected);
    QVERIFY(m_dm->Database1->isConnected());
    QVERIFY(!m_dm->Database1->isAttached());
    db::Query q;
    q.setSql({"select current_setting('vorta.nls_language', true) lang from dual"});
    // With true as second argument, current_setting yields NULL for an unset name instead of an
    // error, so a skipped language step shows up as an empty string.
    q.open();
    QVERIFY(!q.value("lang").toString().isEmpty());
    QCOMPARE(RetornaUsuarioBanco().toLower(), QString("vorta_app"));
}

void TestSession::setEmpresa()
{
    m_dm->HandOff(m_db->connectionName());
    m_dm->SetEmpresa(3);
    QCOMPARE(RetornaEmpresaAtual(), 3);
}

// A lost host connection is reopened by the plug-in; the company the host
// handed over must come back with it, or the next report lists every company.
void TestSession::reconnectKeepsTheHandedCompany()
{
    exec("delete from vorta.vorta_session");
    exec("insert into vorta.vorta_session (name, c_value, n_value) values"
         " ('*BDE*DEFAULT COMPANY', '2', 1)");
    // Puts the host's session on company 2 as well, so the check before the connection is lost
    // already sees 2.
    exec("select vorta.pkg_vorta__set_empresa(2)");
    m_dm->HandOff(m_db->connectionName());
    QCOMPARE(RetornaEmpresaAtual(), 2);

    // Asked on the host's named connection, the one handed over, so the backend ended below is the
    // one the module works with.
    QSqlQuery pidQuery(QSqlDatabase::database(m_db->connectionName()));
    QVERIFY(pidQuery.exec("select pg_backend_pid()") && pidQuery.next());
    const int pid = pidQuery.value(0).toInt();
    // With a time-out the server waits until the backend is gone.
    QVERIFY(m_db->runSuperScript(QStringLiteral("select pg_terminate_backend(%1, 10000);").arg(pid)));

    // The new backend knows nothing of the earlier set_empresa call, so 2 has to come from the
    // handed list; the design-time company would give 1.
    QCOMPARE(RetornaEmpresaAtual(), 2);
}

void TestSession::translationFile()
{
    // Without the file next to the executable the localizer stays off.
    QVERIFY(!m_dm->cxLocalizer.active);
    const QString path = TDataModule_Library::hostFolder() + "/traducaodevexpress.ini";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[cxGridStrings]\nscxGridNoDataInfo=Sem dados\n");
    f.close();
    // The file is looked for during construction, so a second module is needed: m_dm was built
    // before the file existed.
    TDataModule_Library withFile;
    // Removed before the checks, so that a failing one cannot leave the file for modules built
    // later.
    QFile::remove(path);
    QVERIFY(withFile.cxLocalizer.active);
    QCOMPARE(withFile.cxLocalizer.languageIndex, 1);
    QCOMPARE(withFile.cxLocalizer.translator->translate("cxGridStrings", "scxGridNoDataInfo"), QString("Sem dados"));
}

// A file refused at load is told once, by name, when the host hands over.
void TestSession::refusedTranslationFileIsToldAtHandOff()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("traducaodevexpress.ini");
    // A directory under the file's name exists but cannot be read as a file, which forces the
    // refusal without relying on permissions.
    QVERIFY(QDir().mkdir(path));
    // Must be registered before the load; the test also fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path)));
    QVERIFY(!m_dm->CarregaLocalizador(path));
    QStringList warnings;
    ui::Msg::setResponder([&](ui::Msg::Icon icon, const QString &, const QString &text, ui::Msg::Buttons) {
        if (icon == ui::Msg::Icon::Warning)
            warnings << text;
        return ui::Msg::Answer::Ok;
    });
    m_dm->HandOff(m_db->connectionName());
    m_dm->HandOff(m_db->connectionName());
    // The responder holds a reference to the local warnings list, so it is cleared before any
    // check can return early.
    ui::Msg::setResponder(nullptr);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].contains(path), qPrintable(warnings[0]));
    QVERIFY(!m_dm->cxLocalizer.active);
}

// Starts without a GUI application, so no display is needed; the .moc include below is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
