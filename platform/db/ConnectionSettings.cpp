#include "ConnectionSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>

namespace {

QString settingsFile()
{
    const QString explicitFile = qEnvironmentVariable("VORTA_DB_SETTINGS");
    if (!explicitFile.isEmpty())
        return explicitFile;
    const QString pgdir = qEnvironmentVariable("VORTA_PGDIR");
    if (!pgdir.isEmpty())
        return pgdir + QStringLiteral("/credentials.ini");
    const QString source = qEnvironmentVariable("VORTA_SOURCE_DIR");
    if (!source.isEmpty())
        return source + QStringLiteral("/build/pg/credentials.ini");
    return {};
}

} // namespace

ConnectionSettings ConnectionSettings::load()
{
    ConnectionSettings s;
    const QString file = settingsFile();
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("database"));
        s.host = ini.value(QStringLiteral("host"), s.host).toString();
        s.port = ini.value(QStringLiteral("port"), s.port).toInt();
        s.database = ini.value(QStringLiteral("name"), s.database).toString();
        s.user = ini.value(QStringLiteral("user")).toString();
        s.password = ini.value(QStringLiteral("password")).toString();
        s.rolePassword = ini.value(QStringLiteral("role_password")).toString();
    }
    auto env = [](const char *name, QString &target) {
        if (qEnvironmentVariableIsSet(name))
            target = qEnvironmentVariable(name);
    };
    env("VORTA_DB_HOST", s.host);
    env("VORTA_DB_NAME", s.database);
    env("VORTA_DB_USER", s.user);
    env("VORTA_DB_PASSWORD", s.password);
    env("VORTA_DB_ROLE_PASSWORD", s.rolePassword);
    if (qEnvironmentVariableIsSet("VORTA_DB_PORT"))
        s.port = qEnvironmentVariableIntValue("VORTA_DB_PORT");
    return s;
}

void ConnectionSettings::applyTo(QSqlDatabase &db) const
{
    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(database);
    db.setUserName(user);
    db.setPassword(password);
}
