// The CSV writer's quoting, through the writer itself: up to four text
// fields ('|' between them in the input) go into a one-row listing (an
// in-memory SQLite query), the CSV is written to a pipe and read back with a
// plain CSV reader (';', '"' doubled), which must give the fields unchanged.
#include "FuzzInput.h"
#include "cli/ArquivoSaida.h"
#include "cli/GravadorListagem.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_read = -1;

QByteArray drain()
{
    QByteArray out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(g_read, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, n);
    }
    return out;
}

// Records of a CSV text: ';' between fields, LF between records, a quoted
// field takes anything up to its closing quote ("" is one quote).
QList<QStringList> readCsv(const QString &csv, bool &wellFormed)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    wellFormed = true;
    qsizetype i = 0;
    const qsizetype n = csv.size();
    bool fieldStart = true;
    while (i < n) {
        const QChar c = csv.at(i);
        if (fieldStart && c == u'"') {
            ++i;
            for (;;) {
                if (i >= n) {
                    wellFormed = false;
                    return records;
                }
                if (csv.at(i) == u'"') {
                    if (i + 1 < n && csv.at(i + 1) == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += csv.at(i++);
            }
            if (i < n && csv.at(i) != u';' && csv.at(i) != u'\n') {
                wellFormed = false;
                return records;
            }
            fieldStart = false;
            continue;
        }
        fieldStart = false;
        if (c == u'"' || c == u'\r') {   // a bare quote or CR must have been quoted
            wellFormed = false;
            return records;
        }
        if (c == u';') {
            record << field;
            field.clear();
            fieldStart = true;
        } else if (c == u'\n') {
            record << field;
            field.clear();
            records << record;
            record.clear();
            fieldStart = true;
        } else {
            field += c;
        }
        ++i;
    }
    if (!record.isEmpty() || !field.isEmpty())
        wellFormed = false;   // the last record must end with LF
    return records;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz_csv"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
        std::abort();
    static Database base(QStringLiteral("FuzzCsv"));
    base.attach(QStringLiteral("fuzz_csv"));
    // The writer's standard output ("-") is a pipe this target reads back.
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK) != 0 || ::dup2(fds[1], STDOUT_FILENO) < 0)
        std::abort();
    ::fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    g_read = fds[0];
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 60000)
        return 0;   // the pipe holds what one run writes
    const QStringList fields = fuzz::text(data, size).split(u'|').mid(0, 4);
    Query q(nullptr, QStringLiteral("FuzzCsv"));
    QStringList select;
    for (int i = 0; i < fields.size(); ++i)
        select << QStringLiteral(":c%1 AS c%1").arg(i);
    q.setSql({QStringLiteral("SELECT ") + select.join(QStringLiteral(", "))});
    for (int i = 0; i < fields.size(); ++i)
        q.paramByName(QStringLiteral("c%1").arg(i)).setAsString(fields.at(i));
    q.open();
    {
        ArquivoSaida saida(QStringLiteral("-"));
        gravador::gravaCsv(q, saida);
        saida.confirma();
    }
    const QString csv = QString::fromUtf8(drain());
    bool wellFormed = false;
    const QList<QStringList> records = readCsv(csv, wellFormed);
    QStringList titles, cells;
    for (int i = 0; i < fields.size(); ++i) {
        titles << QStringLiteral("C%1").arg(i);
        // What the listing holds (SQLite drops a leading byte-order mark).
        cells << gravador::textoCelula(q.valueAt(0, i));
    }
    if (!wellFormed || records.size() != 2 || records.at(0) != titles || records.at(1) != cells)
        fuzz::fail("the CSV does not read back as the fields", csv);
    return 0;
}
