/*
 * Works out which server, database and user a connection uses, by laying sources over one another.
 * load() starts from the defaults in the struct, reads the ini file settingsFile() picks, then
 * applies the environment, so a later source replaces an earlier one. A port from either source
 * passes through portNumber(), and a bad one stops the load with an error. applyTo() then copies
 * the result onto a Qt connection, which must happen before that connection is opened.
 */
#include "ConnectionSettings.h"
#include "DatabaseError.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>

namespace db {

namespace {

// The settings file and whether somebody named it (VORTA_DB_SETTINGS): a
// named file must be there; the private cluster's may be missing.
struct Arquivo
{
    QString path;
    bool named = false;
};

// The first variable that is not empty decides. With VORTA_PGDIR set, VORTA_SOURCE_DIR is not
// looked at, even when the first directory holds no credentials.ini.
Arquivo settingsFile()
{
    const QString explicitFile = qEnvironmentVariable("VORTA_DB_SETTINGS");
    if (!explicitFile.isEmpty())
        return {explicitFile, true};
    const QString pgdir = qEnvironmentVariable("VORTA_PGDIR");
    if (!pgdir.isEmpty())
        return {pgdir + QStringLiteral("/credentials.ini"), false};
    const QString source = qEnvironmentVariable("VORTA_SOURCE_DIR");
    if (!source.isEmpty())
        return {source + QStringLiteral("/build/pg/credentials.ini"), false};
    // An empty path tells load() to skip the file altogether.
    return {};
}

// 1 to 65535, or nothing.
std::optional<int> portNumber(const QString &text)
{
    bool ok = false;
    // Blanks around the number are accepted: " 5432 " gives 5432. Text such as "abc" or an empty
    // one clears ok, and "70000" converts but fails the range test.
    const int p = text.trimmed().toInt(&ok);
    if (!ok || p < 1 || p > 65535)
        return std::nullopt;
    return p;
}

void readFile(const Arquivo &a, ConnectionSettings &s)
{
    const QFileInfo info(a.path);
    if (!info.exists()) {
        // s stays as it came in, so the defaults and the environment still make a usable set.
        if (!a.named)
            return;
        throw DatabaseError(QStringLiteral("O arquivo de conexão \"%1\" (VORTA_DB_SETTINGS) não existe.").arg(a.path));
    }
    // QSettings reads a file it cannot open as an empty one.
    QFile probe(a.path);
    // Holds the first obstacle found; while it stays empty the file can be read.
    QString why;
    if (!info.isFile())
        why = QStringLiteral("não é um arquivo comum");
    else if (!info.isReadable())
        why = QStringLiteral("sem permissão de leitura");
    else if (!probe.open(QIODevice::ReadOnly))
        why = probe.errorString();
    if (!why.isEmpty())
        throw DatabaseError(QStringLiteral("Não foi possível ler o arquivo de conexão \"%1\"%2: %3.")
                                .arg(a.path, a.named ? QStringLiteral(" (VORTA_DB_SETTINGS)") : QString(), why));
    probe.close();
    QSettings ini(a.path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw DatabaseError(QStringLiteral("O arquivo de conexão \"%1\" não está no formato ini.").arg(a.path));
    ini.beginGroup(QStringLiteral("database"));
    // Host and name keep their present value when the key is missing. User and the two passwords
    // have no such fallback and become empty.
    s.host = ini.value(QStringLiteral("host"), s.host).toString();
    if (ini.contains(QStringLiteral("port"))) {
        const QString text = ini.value(QStringLiteral("port")).toString();
        const auto p = portNumber(text);
        if (!p)
            throw DatabaseError(QStringLiteral("A porta \"%1\" do arquivo de conexão \"%2\" não é um número de 1 a 65535.")
                                    .arg(text, a.path));
        s.port = *p;
    }
    s.database = ini.value(QStringLiteral("name"), s.database).toString();
    s.user = ini.value(QStringLiteral("user")).toString();
    s.password = ini.value(QStringLiteral("password")).toString();
    s.rolePassword = ini.value(QStringLiteral("role_password")).toString();
}

} // namespace

ConnectionSettings ConnectionSettings::load()
{
    ConnectionSettings s;
    const Arquivo file = settingsFile();
    if (!file.path.isEmpty())
        readFile(file, s);
    // A variable that is set but empty counts here: it clears what the file gave. The port below
    // is treated differently, since an empty text is no number.
    auto env = [](const char *name, QString &target) {
        if (qEnvironmentVariableIsSet(name))
            target = qEnvironmentVariable(name);
    };
    env("VORTA_DB_HOST", s.host);
    env("VORTA_DB_NAME", s.database);
    env("VORTA_DB_USER", s.user);
    env("VORTA_DB_PASSWORD", s.password);
    env("VORTA_DB_ROLE_PASSWORD", s.rolePassword);
    // An empty variable is an unset one, as for the other settings' tools.
    const QString portText = qEnvironmentVariable("VORTA_DB_PORT");
    if (!portText.isEmpty()) {
        const auto p = portNumber(portText);
        if (!p)
            throw DatabaseError(QStringLiteral("VORTA_DB_PORT=\"%1\" não é um número de porta (1 a 65535).").arg(portText));
        s.port = *p;
    }
    return s;
}

// The role password is not passed on, because a Qt connection has no place for it.
void ConnectionSettings::applyTo(QSqlDatabase &db) const
{
    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(database);
    db.setUserName(user);
    db.setPassword(password);
}

} // namespace db
