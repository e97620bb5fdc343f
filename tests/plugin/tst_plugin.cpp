#include "TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <cstdint>
#include <dlfcn.h>
#include <memory>

// The plug-in as a host uses it: dlopen, the three exports, dlclose.
class TestPlugin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportsExactlyThree();
    void lifecycle();

private:
    QString libraryPath() const { return QCoreApplication::applicationDirPath() + "/libvortaadiant.so"; }
    int sessionRows();
    // Opens the report modally; what the plug-in showed is returned:
    // "window" or the message box text.
    QString openModal();
    static QString looks(QWidget *window);
    QStringList m_looks;   // of each window openModal saw
    QList<QWidget *> windowsNamed(const QString &name) const;

    std::unique_ptr<TestDatabase> m_db;
    void *m_handle = nullptr;
    void (*m_dbSync)(std::uintptr_t, std::uintptr_t, std::uintptr_t) = nullptr;
    void (*m_open)(std::uintptr_t, std::uint8_t) = nullptr;
    void (*m_exit)() = nullptr;
};

void TestPlugin::initTestCase()
{
    m_db = std::make_unique<TestDatabase>("host");
}

void TestPlugin::cleanupTestCase()
{
    m_db.reset();
}

int TestPlugin::sessionRows()
{
    QSqlQuery q(QSqlDatabase::database("host"));
    q.exec("select count(*) from vorta.vorta_session where name like '*BDE*%'");
    q.next();
    return q.value(0).toInt();
}

QList<QWidget *> TestPlugin::windowsNamed(const QString &name) const
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            out << w;
    return out;
}

// What the window's text looks like: the faces and sizes its widgets get,
// and the room their texts take.
QString TestPlugin::looks(QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QFontInfo fi(w->font());
        out << QStringLiteral("%1 %2 %3px %4").arg(w->objectName(), fi.family()).arg(fi.pixelSize()).arg(
            w->sizeHint().width());
    }
    return out.join(u'\n');
}

QString TestPlugin::openModal()
{
    QString seen;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen = box->text().remove(QChar(0x2060));   // the box keeps slashed words whole
            box->accept();
        } else if (modal && modal->objectName() == "F_RelAcompanhamentoAdiantFornec") {
            seen = "window";
            m_looks << looks(modal);
            static_cast<QDialog *>(modal)->accept();
        }
    });
    poll.start();
    m_open(0, 1);
    poll.stop();
    return seen;
}

void TestPlugin::exportsExactlyThree()
{
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", libraryPath()});
    QVERIFY(nm.waitForFinished());
    QStringList names;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() == 3 && parts[1] != "A")
            names << QString::fromLatin1(parts[2]);
    }
    names.sort();
    QCOMPARE(names, (QStringList{"DBSync", "Ex_F_RelAcompanhamentoAdiantFornec", "LibExit"}));
}

void TestPlugin::lifecycle()
{
    runSql("delete from vorta.vorta_session");
    runSql("insert into vorta.vorta_session values ('*BDE*LANGUAGE', '1', 1), ('*BDE*USER NAME', 'vorta_app', 2)");

    m_handle = dlopen(qPrintable(libraryPath()), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_handle, dlerror());
    m_dbSync = reinterpret_cast<decltype(m_dbSync)>(dlsym(m_handle, "DBSync"));
    m_open = reinterpret_cast<decltype(m_open)>(dlsym(m_handle, "Ex_F_RelAcompanhamentoAdiantFornec"));
    m_exit = reinterpret_cast<decltype(m_exit)>(dlsym(m_handle, "LibExit"));
    QVERIFY(m_dbSync && m_open && m_exit);

    // Loading created the shared dialogs, none shown.
    QCOMPARE(windowsNamed("F_PesquisaGlobal5").size(), 1);
    QVERIFY(!windowsNamed("F_PesquisaGlobal5").first()->isVisible());

    const QByteArray connection = "host";
    m_dbSync(0, reinterpret_cast<std::uintptr_t>(connection.constData()), 0);
    QCOMPARE(sessionRows(), 0);

    // Modal: the clocks may differ by three hours, not a second more. Start
    // just after a second boundary so both clocks read the same second.
    struct Case { const char *offset; bool opens; };
    for (const Case &c : {Case{"3 hours", true}, Case{"-3 hours", true}, Case{"3 hours 1 second", false},
                          Case{"-3 hours -1 second", false}}) {
        runSql(QString("set vorta.clock_offset = '%1'").arg(c.offset));
        QThread::msleep(1050 - QTime::currentTime().msec());
        const QString seen = openModal();
        if (c.opens)
            QCOMPARE(seen, QString("window"));
        else
            QCOMPARE(seen, QString("Data/hora do servidor é muito diferente do computador local."));
        QApplication::processEvents();
        QVERIFY2(windowsNamed("F_RelAcompanhamentoAdiantFornec").isEmpty(), c.offset);
    }
    // Opened again, the window looks as it did the first time.
    QCOMPARE(m_looks.size(), 2);
    QCOMPARE(m_looks[1], m_looks[0]);

    // Modeless: no clock check; two windows, each on its own.
    runSql("set vorta.clock_offset = '1 day'");
    m_open(0, 0);
    m_open(0, 0);
    runSql("set vorta.clock_offset = ''");
    QList<QWidget *> windows = windowsNamed("F_RelAcompanhamentoAdiantFornec");
    QCOMPARE(windows.size(), 2);
    QVERIFY(windows[0]->isVisible() && windows[1]->isVisible());
    windows[0]->close();
    QVERIFY(!windows[0]->isVisible());
    QVERIFY(windows[1]->isVisible());
    QCOMPARE(windowsNamed("F_RelAcompanhamentoAdiantFornec").size(), 2);   // hidden, not freed

    // A second DBSync finds no session rows and still attaches.
    m_dbSync(0, reinterpret_cast<std::uintptr_t>(connection.constData()), 0);

    m_exit();
    for (const char *name : {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                             "F_PesquisaGlobal5Report", "F_Erro"})
        QVERIFY2(windowsNamed(name).isEmpty(), name);
    // The host's connection is still the host's.
    runSql("select 1");

    QCOMPARE(dlclose(m_handle), 0);
    // Unloading destroyed the windows the application object still owned.
    QVERIFY(windowsNamed("F_RelAcompanhamentoAdiantFornec").isEmpty());
}

QTEST_MAIN(TestPlugin)
#include "tst_plugin.moc"
