// Reference host: opens its own database connection, hands its connection
// parameters to the plug-in through the session table (not on a read-only
// replica, which takes no writes), loads the plug-in and offers the report
// from its menu.
//
// Settings: VORTA_DB_SETTINGS (ini file) or VORTA_DB_* variables for the
// connection; VORTA_LANGUAGE (1 to 3), VORTA_EMPRESA (the session company).
// Options: --open-report (modeless, at start), --screenshot FILE (grab the
// report window to FILE and quit).
#include "HostWindow.h"
#include "PluginLibrary.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>
#include <cstdio>

namespace {

const QString kConnection = QStringLiteral("vorta_host");

bool writeSessionRows(QSqlDatabase &db, const db::ConnectionSettings &s)
{
    // The host's connection parameters, as the plug-in reads them. The
    // password stays with the host: nothing secret goes into a table.
    const QList<QPair<QString, QString>> params{
        {QStringLiteral("SERVER NAME"), s.database},
        {QStringLiteral("USER NAME"), s.user},
        {QStringLiteral("LANGUAGE"), qEnvironmentVariable("VORTA_LANGUAGE", QStringLiteral("1"))},
        {QStringLiteral("DEFAULT COMPANY"), qEnvironmentVariable("VORTA_EMPRESA", QStringLiteral("1"))},
    };
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("DELETE FROM vorta.vorta_session WHERE name LIKE '*BDE*%'")))
        return false;
    q.prepare(QStringLiteral("INSERT INTO vorta.vorta_session (name, c_value, n_value) VALUES (?, ?, ?)"));
    int n = 0;
    for (const auto &[name, value] : params) {
        q.addBindValue(QStringLiteral("*BDE*") + name);
        q.addBindValue(value);
        q.addBindValue(++n);
        if (!q.exec())
            return false;
    }
    return true;
}

// A session setting, not a row: a replica takes it too.
bool setSessionCompany(QSqlDatabase &db)
{
    QSqlQuery company(db);
    company.prepare(QStringLiteral("SELECT vorta.pkg_vorta__set_empresa(?)"));
    company.addBindValue(qEnvironmentVariable("VORTA_EMPRESA", QStringLiteral("1")).toDouble());
    return company.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // Named once, or the C library re-reads /etc/localtime for every date
    // the report converts.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorta_host"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption openReport(QStringLiteral("open-report"), QStringLiteral("Abre o relatório ao iniciar."));
    QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Grava a janela do relatório."),
                                  QStringLiteral("arquivo"));
    parser.addOptions({openReport, screenshot});
    parser.process(app);

    db::ConnectionSettings settings;
    try {
        settings = db::ConnectionSettings::load();
    } catch (const db::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kConnection);
    settings.applyTo(db);
    if (!db.open()) {
        const QString msg = QStringLiteral("Não foi possível conectar ao banco de dados: %1").arg(db.lastError().databaseText());
        std::fprintf(stderr, "%s\n", qPrintable(msg));
        return 1;
    }
    {
        // On a replica the plug-in reads no session rows and keeps its defaults.
        const bool replica = db::Database::isReadOnlyReplica(db);
        if (replica)
            std::fputs("Servidor em modo somente leitura (réplica): sessão não registrada.\n", stderr);
        if ((!replica && !writeSessionRows(db, settings)) || !setSessionCompany(db)) {
            std::fprintf(stderr, "Não foi possível gravar os parâmetros da sessão: %s\n",
                         qPrintable(db.lastError().text()));
            return 1;
        }
    }

    host::PluginLibrary plugin(host::PluginLibrary::defaultPath());
    if (!plugin.load()) {
        std::fprintf(stderr, "Não foi possível carregar o plug-in: %s\n", qPrintable(plugin.errorString()));
        return 1;
    }
    if (!plugin.dbSync(kConnection)) {
        std::fprintf(stderr, "O plug-in não se ligou ao banco de dados: %s\n", qPrintable(plugin.lastError()));
        return 1;
    }

    host::HostWindow window(plugin, settings.database);
    window.show();

    if (parser.isSet(openReport) || parser.isSet(screenshot))
        QTimer::singleShot(0, &window, [&] { window.openReport(false); });
    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        QTimer::singleShot(1500, &window, [file] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("F_RelAcompanhamentoAdiantFornec"))
                    w->grab().save(file);
            QApplication::quit();
        });
    }

    const int rc = app.exec();
    plugin.libExit();
    plugin.unload();
    return rc;
}
