// The reference host over the real plug-in: an error inside the report's
// entry point is shown to the user and the host lives on.
#include "HostWindow.h"
#include "PluginLibrary.h"
#include "TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// While `action` runs, answers every modal window and tells what came up:
// "window" for the report, "error: TEXT" for the plug-in's error dialog,
// "box: TEXT" for a message box.
QStringList whatCameUp(const std::function<void()> &action)
{
    QStringList seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen << "box: " + box->text();
            box->accept();
        } else if (modal->objectName() == "F_Erro") {
            auto *memo = modal->findChild<QPlainTextEdit *>();
            seen << "error: " + (memo ? memo->toPlainText() : QString());
            static_cast<QDialog *>(modal)->reject();
        } else if (modal->objectName() == "F_RelAcompanhamentoAdiantFornec") {
            seen << "window";
            static_cast<QDialog *>(modal)->accept();
        }
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

QAction *modalAction(host::HostWindow &w)
{
    return w.findChild<QAction *>("actionReportModal");
}

} // namespace

class TstHost : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    void exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database("host"));
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }

private slots:
    void initTestCase() { db = std::make_unique<TestDatabase>("host"); }
    void cleanupTestCase() { db.reset(); }

    // A database error in the modal call's clock check: the call returns,
    // the plug-in's error dialog shows the server's text, no report window
    // is left, and the next call works.
    void errorInsideTheReportCall()
    {
        host::PluginLibrary plugin(host::PluginLibrary::defaultPath());
        QVERIFY2(plugin.load(), qPrintable(plugin.errorString()));
        QVERIFY(plugin.dbSync("host"));
        host::HostWindow window(plugin, "teste");
        window.show();

        exec("set vorta.clock_offset = 'três horas'");
        const QStringList seen = whatCameUp([&] { modalAction(window)->trigger(); });
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen[0].startsWith("error: ") && seen[0].contains("interval"), qPrintable(seen.join('|')));
        QVERIFY(window.isVisible());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != "F_RelAcompanhamentoAdiantFornec");

        exec("set vorta.clock_offset = ''");
        QCOMPARE(whatCameUp([&] { modalAction(window)->trigger(); }), QStringList{"window"});

        QVERIFY(plugin.libExit());
        QVERIFY(plugin.unload());
    }

    // A plug-in that lets an error out of its entry point: the host keeps
    // running and tells the user what failed.
    void errorLeavingAPlugin()
    {
        host::PluginLibrary plugin(FAULTY_PLUGIN);
        QVERIFY2(plugin.load(), qPrintable(plugin.errorString()));
        QVERIFY(plugin.dbSync("host"));
        host::HostWindow window(plugin, "teste");
        window.show();
        const QStringList seen = whatCameUp([&] { modalAction(window)->trigger(); });
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen[0].startsWith("box: O relatório não pôde ser aberto."), qPrintable(seen[0]));
        QVERIFY2(seen[0].contains("Ex_F_RelAcompanhamentoAdiantFornec: relógio do servidor ilegível"),
                 qPrintable(seen[0]));
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(TstHost)
#include "tst_host.moc"
