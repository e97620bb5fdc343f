/*
 * Sets up the database component, language dispatcher, translation file and grid styles, then
 * moves the component onto a connection that the host owns. Until HandOff runs, Database1 carries
 * the parameters from designTimeParams; HandOff replaces them with the host's, read from a session
 * table, or with replicaParams on a read-only server. The parameter list is the shared state:
 * empresaPadrao reads the company from it after each connect or reconnect, and HandOff reads the
 * language from it. A translation file that fails to load is remembered in cxLocalizer and shown
 * to the user only at the end of HandOff.
 */
#include "U_Datamodule_Library.h"

#include "platform/db/ConnectionSettings.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/TranslationFile.h"
#include "UtilRotinas.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

TDataModule_Library *DataModule_Library = nullptr;

namespace {

const QString kTranslationFile = QStringLiteral("traducaodevexpress.ini");

// The order and names identify the styles, and the trailing notes give each one's role in the
// grid. cxStyle8 and cxStyle11 have the same colours, so a selected row looks the same whether or
// not the grid is active.
QList<session::GridStyle> sharedStyles()
{
    const QString verdana = QStringLiteral("Verdana");
    const QString tahoma = QStringLiteral("Tahoma");
    const QColor selection(10, 36, 106);
    const QColor face(212, 208, 200);
    return {
        {QStringLiteral("cxStyle1"), verdana, -11, Qt::white, Qt::black},          // content
        {QStringLiteral("cxStyle2"), verdana, -11, QColor(241, 240, 237), Qt::black}, // even rows
        {QStringLiteral("cxStyle3"), verdana, -11, Qt::white, Qt::black},          // odd rows
        {QStringLiteral("cxStyle4"), verdana, -11, face, Qt::black},               // footer
        {QStringLiteral("cxStyle5"), verdana, -11, Qt::gray, face},                // group
        {QStringLiteral("cxStyle6"), verdana, -11, QColor(58, 110, 165), Qt::white}, // group-by box
        {QStringLiteral("cxStyle7"), verdana, -11, QColor(222, 222, 188), Qt::black}, // header
        {QStringLiteral("cxStyle8"), verdana, -11, selection, Qt::white},          // inactive selection
        {QStringLiteral("cxStyle9"), verdana, -11, face, Qt::black},               // indicator
        {QStringLiteral("cxStyle10"), verdana, -11, Qt::white, selection},         // preview
        {QStringLiteral("cxStyle11"), verdana, -11, selection, Qt::white},         // selection
        {QStringLiteral("cxStyle12"), tahoma, -13, face, Qt::black},               // band header
    };
}

} // namespace

// The connection callbacks are set before anything here attaches Database1, so the first connect
// already runs them. DataModuleCreate comes last because loading a translation file needs
// siLangDispatcher_Main.
TDataModule_Library::TDataModule_Library(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main = new ui::LanguageDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    ui::LanguageDispatcher::setCurrent(siLangDispatcher_Main);

    Database1 = new db::Database(QStringLiteral("Data_Base"), this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setParams(designTimeParams());
    Database1->afterConnect = [this](db::Database &db) { Database1AfterConnect(db); };
    // The host's session company went with the lost connection; the host
    // handed it over as "DEFAULT COMPANY".
    Database1->afterReconnect = [this](db::Database &db) { SetEmpresa(empresaPadrao(db)); };

    Main_StyleRepository = sharedStyles();
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // Detaches from the host's connection without closing it, or logs off
    // a connection of our own.
    delete Database1;
    Database1 = nullptr;
    // Cleared only while our own dispatcher is the current one, so one that was made current later
    // stays in place. Without this the current pointer would outlive the dispatcher.
    if (ui::LanguageDispatcher::current() == siLangDispatcher_Main)
        ui::LanguageDispatcher::setCurrent(nullptr);
}

QString TDataModule_Library::hostFolder()
{
    return QCoreApplication::applicationDirPath();
}

// Server, user and password come from the settings, which are loaded again on each call. The final
// entry makes empresaPadrao answer 1 until a hand-off brings another company.
QStringList TDataModule_Library::designTimeParams()
{
    const db::ConnectionSettings s = db::ConnectionSettings::load();
    return {
        QStringLiteral("SERVER NAME=") + s.database,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + s.user,
        QStringLiteral("PASSWORD=") + s.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

// A missing file is the normal case: it leaves loadError empty, so HandOff has nothing to warn
// about.
void TDataModule_Library::DataModuleCreate()
{
    const QString path = hostFolder() + u'/' + kTranslationFile;
    if (!QFileInfo::exists(path))
        return;
    CarregaLocalizador(path);
}

bool TDataModule_Library::CarregaLocalizador(const QString &path)
{
    // This runs inside the library's load step: an error leaving it would
    // end the host, so a bad file is reported and the built-in texts kept.
    siLangDispatcher_Main->setOverride(nullptr);
    // The dispatcher let go of the old translator in the step before, so this delete leaves it no
    // dangling pointer. On the first load the pointer is null and nothing is deleted.
    delete cxLocalizer.translator;
    // The reset also clears loadError and errorShown, so a failure of this load is shown even if
    // an earlier one already was.
    cxLocalizer = session::SuiteLocalizer{};
    cxLocalizer.fileName = path;
    auto *file = new ui::TranslationFile(this);
    if (!file->load(path)) {
        cxLocalizer.loadError =
            file->error() + u' ' + QCoreApplication::translate("TDataModule_Library", "Os textos originais foram mantidos.");
        // Only the local object goes; cxLocalizer keeps a null translator and stays inactive, with
        // fileName and loadError telling what was refused.
        delete file;
        qWarning("%s", qPrintable(cxLocalizer.loadError));
        return false;
    }
    cxLocalizer.translator = file;
    cxLocalizer.languageIndex = 1;
    cxLocalizer.active = true;
    siLangDispatcher_Main->setOverride(file);
    return true;
}

// Prepares a fresh session in a fixed order: role, NLS parameters, then company. The queries name
// the alias of the database passed in, and each of the first two is destroyed before the next
// statement runs.
void TDataModule_Library::Database1AfterConnect(db::Database &db)
{
    {
        // The role password is a deployment setting; it never reaches a log.
        db::Query q(nullptr, db.alias());
        // Quoted, so no character of it can read as a parameter or end the statement.
        QString password = db::ConnectionSettings::load().rolePassword;
        // A quote inside the password is doubled, so ab"c enters the statement as "ab""c".
        password.replace(u'"', QStringLiteral("\"\""));
        q.setSql({QStringLiteral("SET ROLE VORTA_USER IDENTIFIED BY \"") + password + u'"'});
        q.execSql();
    }
    {
        db::Query q(nullptr, db.alias());
        q.setSql({QStringLiteral("BEGIN VORTA.SET_NLS_PARAMETERS; END;")});
        q.execSql();
    }
    db::Query q(nullptr, db.alias());
    q.setSql({QStringLiteral("BEGIN VORTA.PKG_VORTA.SET_EMPRESA(:empresa); END;")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresaPadrao(db));
    q.execSql();
}

// Plain notation is tried first and the locale's only if that fails, so with a decimal comma
// "12,0" still reads as 12. A missing, empty or non-numeric entry gives 1.
double TDataModule_Library::empresaPadrao(const db::Database &db)
{
    const QString text = db.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed();
    bool ok = false;
    double empresa = text.toDouble(&ok);
    if (!ok) {
        // The run-time library reads numbers with the locale's separator.
        empresa = QLocale().toDouble(text, &ok);
    }
    return ok ? empresa : 1;
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa)
{
    db::Query q;
    q.setSql({QStringLiteral("BEGIN VORTA.PKG_VORTA.SET_EMPRESA(:empresa); END;")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.execSql();
}

// A row named *BDE*LANGUAGE with c_value 2 becomes the line LANGUAGE=2. The asterisks are literal
// in LIKE; only the percent signs are wildcards. Since the rows are deleted after reading, a
// second call returns an empty text unless new ones were written, so the caller must keep the
// result.
QString TDataModule_Library::LeParametrosSessao()
{
    QString out;
    {
        db::Query q;
        q.setSql({QStringLiteral("select * from vorta.vorta_session where name like '*BDE*%' order by n_value")});
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const QString name = SubstituiTexto(q.value(QStringLiteral("name")).toString(), QStringLiteral("*BDE*"), QString());
            out += name + u'=' + q.value(QStringLiteral("c_value")).toString() + QStringLiteral("\r\n");
        }
    }
    db::Query del;
    del.setSql({QStringLiteral("delete from vorta.vorta_session where name like '*BDE*%'")});
    del.execSql();
    return out;
}

QStringList TDataModule_Library::replicaParams() const
{
    // A reconnect sets the session company from "DEFAULT COMPANY": the one
    // the host made current, not the design's.
    QStringList params = Database1->params();
    // RetornaEmpresaAtual gives 0 when the session has no company; the existing entry is then
    // kept.
    const int company = RetornaEmpresaAtual();
    if (company > 0) {
        // Each matching line is removed, whatever its case or the spaces around its name, so
        // "Default Company = 1" goes too and the line appended below is the only one left.
        params.removeIf([](const QString &line) {
            return line.section(u'=', 0, 0).trimmed().compare(QLatin1String("DEFAULT COMPANY"), Qt::CaseInsensitive) == 0;
        });
        params << QStringLiteral("DEFAULT COMPANY=") + QString::number(company);
    }
    return params;
}

// Attaches twice on purpose. The first attach gives access to the session table or the replica's
// current company; the component is then closed, given the new parameters and attached again, so
// that the second attach works with them.
void TDataModule_Library::HandOff(const QString &hostConnectionName)
{
    Database1->closeDataSets();
    Database1->close();
    Database1->attach(hostConnectionName);
    QStringList params;
    if (db::Database::isReadOnlyReplica(Database1->connection())) {
        // Rows found there were written on the primary for other sessions.
        params = replicaParams();
        qWarning("%s", qPrintable(QCoreApplication::translate(
            "TDataModule_Library", "Servidor em modo somente leitura (réplica): parâmetros da sessão não lidos; "
                                   "o plug-in usa o idioma padrão e a empresa atual da conexão.")));
    } else {
        // Each line ends in CR LF, so "A=1" and "B=2" split into three parts, the last one empty.
        // Removing it also turns an empty answer into an empty list.
        params = LeParametrosSessao().split(QStringLiteral("\r\n"));
        if (!params.isEmpty() && params.last().isEmpty())
            params.removeLast();
    }
    Database1->close();
    Database1->setParams(params);
    Database1->attach(hostConnectionName);

    // A missing or non-integer LANGUAGE selects language 1, which is the usual outcome when the
    // parameters hold no such entry.
    bool ok = false;
    int language = Database1->paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    if (!ok)
        language = 1;
    siLangDispatcher_Main->setActiveLanguage(language);

    // A translation file refused at load is told once, now that the host
    // has handed over and a window can show it.
    if (!cxLocalizer.loadError.isEmpty() && !cxLocalizer.errorShown) {
        // Set before the box opens, so a hand-off entered while it is showing does not open a
        // second one.
        cxLocalizer.errorShown = true;
        ui::Msg::warning(cxLocalizer.loadError);
    }
}
