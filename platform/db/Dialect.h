#pragma once
#include <QString>
#include <QList>
#include <QStringList>

namespace db {

// The few Oracle-only forms the plug-in's statements use, turned into the
// connected engine's form. One explicit table per driver; the Oracle driver
// has an empty table. Applied to statement text after parameters have been
// replaced by placeholders.
class Dialect
{
public:
    struct Entry
    {
        QString oracle;    // what the statement says (matched without case)
        QString engine;    // what the engine runs instead
        QString meaning;   // one line: why the entry exists
    };

    static const Dialect &forDriver(const QString &driverName);

    QString translate(const QString &sql) const;
    const QList<Entry> &entries() const { return m_entries; }
    bool isOracle() const { return m_oracle; }
    // PostgreSQL numbers its placeholders ($1 ...) so one name is one value;
    // other engines get "?" per occurrence.
    bool numberedPlaceholders() const { return m_numbered; }
    // An anonymous block "BEGIN ...; END;" without parameters cannot be
    // prepared on PostgreSQL: it runs as a plain statement.
    bool mustExecDirectly(const QString &translatedSql) const;
    // A LIKE pattern bound as a value. Oracle's LIKE has no escape character
    // unless the statement names one; PostgreSQL's escapes with a backslash,
    // so a typed backslash is doubled there to stay a plain character.
    QString likePattern(const QString &pattern) const;
    // The database's own session settings (the company, the language, the
    // clock): the session state its package routines keep. PostgreSQL lists
    // such dotted settings nowhere, so a second session that must answer as
    // the first copies these by name.
    const QStringList &sessionSettings() const { return m_sessionSettings; }
    // How a read-only transaction that sees one moment of the books begins
    // (empty: the engine has none we use).
    const QString &readSnapshotBegin() const { return m_readSnapshotBegin; }
    // Whether a second session can take that moment over (PostgreSQL's
    // exported snapshots); elsewhere the statements run one after the other
    // inside the transaction.
    bool sharesSnapshots() const { return m_sharesSnapshots; }

private:
    QList<Entry> m_entries;
    QStringList m_sessionSettings;
    QString m_readSnapshotBegin;
    bool m_sharesSnapshots = false;
    bool m_oracle = false;
    bool m_numbered = false;
};

} // namespace db
