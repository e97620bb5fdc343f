// The report window when the database fails under a run: the server's
// process ended while the listing's rows stream, then the server out of
// reach, then back. Each failed run reaches the error handler with a text
// that says what happened, prints or shows nothing of the cut listing, and
// leaves the window ready; the run after the server is back works on a new
// connection without the user doing anything else.
#include "ReportFormFixture.h"
#include "TestDatabase.h"

#include "forms/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"
#include "tests/db/BackendTerminator.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QToolButton>
#include <QtTest>

namespace {

using Form = TF_RelAcompanhamentoAdiantFornec;

const QString kLost = QStringLiteral("Conexão com o banco de dados perdida.");

std::unique_ptr<Form> shownForm()
{
    auto f = std::make_unique<Form>();
    f->show();
    if (!QTest::qWaitForWindowActive(f.get()))
        qWarning("the report window did not become active");
    f->setEmpresa(0);
    f->setAnalitico(true);
    f->setPendentes(true);
    f->setCompensados(true);
    f->setPeriodo(QDate(2000, 1, 1), QDate(2030, 12, 31));
    return f;
}

// One run by the button: pages printed or shown (0 when nothing was).
int run(Form &f, const QString &button, const PrinterToPdf &printer)
{
    if (button == QLatin1String("B_Imprime")) {
        const int before = printer.prints;
        f.B_Imprime->click();
        return printer.prints > before && f.ppReport1->pages() ? f.ppReport1->pages()->pageCount() : 0;
    }
    int shown = 0;
    ModalDriver driver([&](QDialog *d) {
        if (qobject_cast<TF_Preview *>(d) && f.ppReport1->pages())
            shown = f.ppReport1->pages()->pageCount();
        d->close();
    });
    f.B_Visualiza->click();
    return shown;
}

} // namespace

class TstSaFaults : public QObject
{
    Q_OBJECT
    std::unique_ptr<ReportFormDatabase> db;
    std::unique_ptr<BackendTerminator> terminator;

    static QSqlDatabase host() { return QSqlDatabase::database(QStringLiteral("host"), false); }

private slots:
    void initTestCase()
    {
        db = std::make_unique<ReportFormDatabase>();
        // Enough advances that the server is still sending when the window
        // holds a thousand rows.
        QProcess g;
        g.setProcessChannelMode(QProcess::MergedChannels);
        g.start(QStringLiteral("bash"), {TestDatabase::sourceDir() + QStringLiteral("/erpdb/generate.sh"),
                                         host().databaseName(), QStringLiteral("20000")});
        QVERIFY(g.waitForFinished(300000));
        QVERIFY2(g.exitCode() == 0, g.readAll().constData());
        terminator = std::make_unique<BackendTerminator>(host().databaseName());
        QVERIFY(terminator->isReady());
    }
    void cleanupTestCase()
    {
        terminator.reset();
        db.reset();
    }

    void connectionLostThenServerAwayThenBack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("print") << "B_Imprime";
        QTest::newRow("preview") << "B_Visualiza";
    }
    void connectionLostThenServerAwayThenBack()
    {
        QFETCH(QString, button);
        MessageLog log;
        ErrorLog errors;
        PrinterToPdf printer;
        auto f = shownForm();

        const int pid = BackendTerminator::backendPid(QStringLiteral("host"));
        QVERIFY(pid != 0);
        terminator->terminateWhileFetching(pid, 1000);
        const int cutPages = run(*f, button, printer);
        QCOMPARE(terminator->stateAtTermination(), QStringLiteral("active"));
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages.first().startsWith(kLost), qPrintable(errors.messages.first()));
        QCOMPARE(cutPages, 0);
        QCOMPARE(printer.prints, 0);
        QVERIFY(f->isVisible());
        QVERIFY(!f->botaoClicado());

        // The server out of reach (the connection is still the dead one):
        // the run says why and changes nothing.
        errors.messages.clear();
        const int port = host().port();
        host().setPort(1);
        QCOMPARE(run(*f, button, printer), 0);
        host().setPort(port);
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages.first().contains(QLatin1String("Connection refused")), qPrintable(errors.messages.first()));
        QCOMPARE(printer.prints, 0);
        QVERIFY(!f->botaoClicado());

        // Back: the next run reconnects by itself and lists every advance of
        // one supplier.
        errors.messages.clear();
        f->setFornecedor(9);
        QVERIFY(run(*f, button, printer) > 0);
        QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join('|')));
        QVERIFY(log.entries.isEmpty());
        const int newPid = BackendTerminator::backendPid(QStringLiteral("host"));
        QVERIFY(newPid != 0 && newPid != pid);
    }
};

QTEST_MAIN(TstSaFaults)
#include "tst_sa_faults.moc"
