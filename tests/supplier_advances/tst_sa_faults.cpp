// The report window when the database fails under a run: the server's
// process ended while the listing's rows stream, then the server out of
// reach, then back. Each failed run shows the exception dialog with a text
// that says what happened, prints or shows nothing of the cut listing, and
// leaves the window ready; the run after the server is back works on a new
// connection without the user doing anything else.
#include "ReportFormFixture.h"
#include "ShownForm.h"
#include "TestDatabase.h"

#include "forms/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/report/PageModel.h"
#include "platform/report_view/PageViewer.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"
#include "error_dialog/U_Erro.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"
#include "tests/db/BackendTerminator.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

using Form = TF_RelAcompanhamentoAdiantFornec;

// Answers every modal dialog while it lives: the exception dialog's text is
// kept (and its picture, when SA_SCREENSHOTS names a folder), a preview's
// page count too; each is closed.
class DialogRecorder
{
public:
    DialogRecorder()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // A preview is closed once its pages are all laid out or its run
            // failed, as by a user who waits for the whole report. Its run
            // goes on in the dialog's own loop, not inside this handler (an
            // error dialog opened in here would wait for this timer).
            auto *preview = qobject_cast<TF_Preview *>(dialog);
            if (preview
                && (preview->ppViewer1->isGenerating() || (!preview->ppViewer1->isGenerated() && !m_failed)))
                return;
            // A dialog's own queued work first.
            QCoreApplication::processEvents();
            if (!dialog->isVisible())
                return;
            if (auto *error = qobject_cast<TF_Erro *>(dialog)) {
                errors << error->Memo1->toPlainText();
                m_failed = true;
                const QString dir = qEnvironmentVariable("SA_SCREENSHOTS");
                static int shot = 0;
                if (!dir.isEmpty())
                    error->grab().save(QStringLiteral("%1/sa_fault_%2.png").arg(dir).arg(++shot));
                error->accept();
            } else {
                if (preview && pages)
                    shownPages = pages();
                if (preview)
                    m_failed = false;
                dialog->close();
            }
        });
        m_timer.start();
    }
    QStringList errors;
    std::function<int()> pages;
    int shownPages = 0;

private:
    QTimer m_timer;
    bool m_failed = false;   // an error shown since the last preview closed
};

// Shown, over every company, both statuses and a wide period.
std::unique_ptr<Form> readyForm()
{
    auto f = ::shownForm();
    f->setCompany(0);
    f->setAnalytic(true);
    f->setPending(true);
    f->setSettled(true);
    f->setPeriod(QDate(2000, 1, 1), QDate(2030, 12, 31));
    return f;
}

// One run by the button: pages printed or shown (0 when nothing was).
int run(Form &f, const QString &button, const PrinterToPdf &printer, DialogRecorder &dialogs)
{
    if (button == QLatin1String("B_Imprime")) {
        const int before = printer.prints;
        f.B_Imprime->click();
        return printer.prints > before && f.ppReport1->pages() ? f.ppReport1->pages()->pageCount() : 0;
    }
    dialogs.shownPages = 0;
    dialogs.pages = [&f] { return f.ppReport1->pages() ? f.ppReport1->pages()->pageCount() : 0; };
    f.B_Visualiza->click();
    return dialogs.shownPages;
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
        PrinterToPdf printer;
        // The exception dialog the plug-in installs for the host.
        TF_Erro error;
        ui::Application::instance().setExceptionHandler([&error](std::exception_ptr e) { error.Translate(e); });
        struct Restore
        {
            ~Restore() { ui::Application::instance().clearExceptionHandler(); }
        } restore;
        DialogRecorder dialogs;
        auto f = readyForm();

        const int pid = BackendTerminator::backendPid(QStringLiteral("host"));
        QVERIFY(pid != 0);
        terminator->terminateWhileFetching(pid, 1000);
        const int cutPages = run(*f, button, printer, dialogs);
        QCOMPARE(terminator->stateAtTermination(), QStringLiteral("active"));
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains(QStringLiteral("conexão com o banco de dados"), Qt::CaseInsensitive),
                 qPrintable(dialogs.errors.first()));
        QCOMPARE(cutPages, 0);
        QVERIFY2(!QFile::exists(printer.fileName), "a cut listing was printed");
        QVERIFY(f->isVisible());
        QVERIFY(!f->botaoClicado());

        // The server out of reach. The exception dialog's own query has
        // reconnected already; that connection goes too.
        dialogs.errors.clear();
        const int port = host().port();
        host().setPort(1);
        QVERIFY(terminator->terminate(BackendTerminator::backendPid(QStringLiteral("host"))) == QLatin1String("idle"));
        QCOMPARE(run(*f, button, printer, dialogs), 0);
        host().setPort(port);
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains(QLatin1String("Connection refused")),
                 qPrintable(dialogs.errors.first()));
        QVERIFY2(!QFile::exists(printer.fileName), "a cut listing was printed");
        QVERIFY(!f->botaoClicado());

        // Back: the next run reconnects by itself and lists every advance of
        // one supplier.
        dialogs.errors.clear();
        f->setSupplier(9);
        const int pages = run(*f, button, printer, dialogs);
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('|')));
        QVERIFY(pages > 0);
        QVERIFY(log.entries.isEmpty());
        const int newPid = BackendTerminator::backendPid(QStringLiteral("host"));
        QVERIFY(newPid != 0 && newPid != pid);
    }
};

QTEST_MAIN(TstSaFaults)
#include "tst_sa_faults.moc"
