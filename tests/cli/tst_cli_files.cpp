// vorta_report_cli's output files against real faults: a full file system (a
// small tmpfs, mounted when the test runs as root), a folder it may not write,
// special files, links, long and non-UTF-8 names as destinations, the mode a
// replaced file keeps, and the standard output. A failed run must leave no
// file and an older file untouched.
#include "CliFixture.h"
#include "TestLocale.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder's entries as the file system holds their names (bytes).
std::set<QByteArray> entries(const QByteArray &folder)
{
    // readdir promises no order, so the names go into a set that compares as a whole. A folder
    // that cannot be opened gives an empty set, which then fails a comparison against an expected
    // name.
    std::set<QByteArray> names;
    if (DIR *d = ::opendir(folder.constData())) {
        while (dirent *e = ::readdir(d)) {
            const QByteArray n(e->d_name);
            if (n != "." && n != "..")
                names.insert(n);
        }
        ::closedir(d);
    }
    return names;
}

// A small tmpfs of its own for one test; only root may mount one.
class SmallFileSystem
{
public:
    // The constructor cannot fail a test itself. It records the outcome, and the caller must ask
    // built() before using the folder and skip with porque() otherwise.
    SmallFileSystem(const QString &folder, const QString &options) : m_folder(folder)
    {
        // The mount point has to exist before mount is called. It is made for a non-root user as
        // well, and the destructor removes it in either case.
        QDir().mkpath(folder);
        if (::geteuid() != 0) {
            m_porque = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        QProcess p;
        // mount writes its complaint to standard error. With the channels merged, readAll() below
        // picks it up for the skip message.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", options, "tmpfs", folder});
        p.waitForFinished();
        m_built = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!m_built)
            m_porque = QStringLiteral("mount failed: ") + QString::fromLocal8Bit(p.readAll()).trimmed();
    }
    ~SmallFileSystem()
    {
        // The order matters: rmdir fails on a folder that is still a mount point. The object is
        // local to a test, so the unmount happens before the next test's init() empties the output
        // folder.
        if (m_built)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
        QDir().rmdir(m_folder);
    }
    bool built() const { return m_built; }
    QString porque() const { return m_porque; }

private:
    QString m_folder;
    bool m_built = false;
    QString m_porque;
};

// Fills the file system that holds `file` and gives `livre` bytes back.
bool enche(const QString &file, qint64 livre)
{
    // The filler is created in the same file system as the destination under test, so each block
    // it takes is one the runner cannot have.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    static const char bloco[4096] = {};
    // A write near the end may be short, which still counts as progress. The loop goes on until a
    // write stores nothing, so no partial block is left free.
    while (::write(fd, bloco, sizeof bloco) > 0) {
    }
    // errno is read at once, before fstat can overwrite it. A stop for a reason other than a full
    // disk makes the function return false, because the test would then not be testing a full
    // disk.
    const bool cheio = errno == ENOSPC;
    struct stat st{};
    ::fstat(fd, &st);
    // Cutting the filler's tail hands that space back. A filler of 61440 bytes with livre 4096
    // shrinks to 57344, and livre 0 keeps it whole. The max keeps the length from going negative
    // when livre exceeds the filler's size.
    const bool ok = cheio && ::ftruncate(fd, std::max<off_t>(0, st.st_size - livre)) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Each test runs the real program and judges it from outside: exit code, exact error text and what
// the folder holds afterwards. CliTest's init() empties the output folder before each data row, so
// rows may reuse file names. The QCOMPARE and QVERIFY macros return from the test on failure, so
// cleanup that must happen anyway sits in destructors or scope guards.
class TstCliFiles : public CliTest
{
    Q_OBJECT
private slots:
    void diskFull_data();
    void diskFull();
    void folderWithoutWriteAccess();
    void specialDestination_data();
    void specialDestination();
    void modeKept_data();
    void modeKept();
    void destinationLink_data();
    void destinationLink();
    void longName();
    void nonUtf8Name_data();
    void nonUtf8Name();
    void standardOutput();
};

// --- a full file system ---------------------------------------------------------------------

void TstCliFiles::diskFull_data()
{
    QTest::addColumn<QString>("file");
    // Bytes left free once the filler is in place. With 0 there is no room for even one page of
    // output; with 4096 the first page fits and a later write fails. Both must end in the same
    // message.
    QTest::addColumn<qint64>("livre");
    for (const char *name : {"velho.pdf", "velho.csv", "velho.xlsx"}) {
        QTest::addRow("%s, nothing free", name) << QString::fromLatin1(name) << qint64(0);
        // The writer gets going and fails half-way.
        QTest::addRow("%s, one page free", name) << QString::fromLatin1(name) << qint64(4096);
    }
}

void TstCliFiles::diskFull()
{
    QFETCH(QString, file);
    QFETCH(qint64, livre);
    const QString folder = fx->file(QStringLiteral("cheio"));
    SmallFileSystem fs(folder, QStringLiteral("size=64k"));
    if (!fs.built())
        QSKIP(qPrintable(fs.porque()));
    const QString destination = folder + u'/' + file;
    // The older file is written before the disk is filled, as there would be no room for it
    // afterwards.
    writeFile(destination, "versão anterior");
    QVERIFY(enche(folder + QStringLiteral("/enchimento"), livre));

    const RunResult r = fx->run(filters() << QStringLiteral("-o") << destination);
    QCOMPARE(r.exitCode, ExitFile);
    QCOMPARE(r.err, QStringLiteral("Não foi possível gravar \"%1\": não há espaço livre no disco.\n").arg(destination));
    // The listing is taken from the mounted subfolder, and Hidden is needed because the runner's
    // temporary files begin with a dot. Sorting by name puts the filler ahead of the "velho"
    // files, as the expected list has it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             (QStringList{QStringLiteral("enchimento"), file}));
    QCOMPARE(readFile(destination), QByteArray("versão anterior"));
}

void TstCliFiles::folderWithoutWriteAccess()
{
    // Refused before anything runs: a database that does not exist is never reached.
    const QString folder = fx->file(QStringLiteral("leitura"));
    // The end of the expected message, which depends on how the folder is made unwritable: a
    // read-only mount for root, permission bits for other users.
    QString motivo;
    std::unique_ptr<SmallFileSystem> fs;
    if (::geteuid() == 0) {
        // Root writes into any folder; a read-only file system stops it.
        fs = std::make_unique<SmallFileSystem>(folder, QStringLiteral("size=64k,ro"));
        if (!fs->built())
            QSKIP(qPrintable(fs->porque()));
        motivo = QStringLiteral("o sistema de arquivos só permite leitura.");
    } else {
        QVERIFY(QDir().mkpath(folder));
        // 0555 lets the folder be entered and listed but allows no new entry in it.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        motivo = QStringLiteral("sem permissão para criar arquivos na pasta \"%1\".").arg(folder);
    }
    const QString destination = folder + QStringLiteral("/r.pdf");
    // The missing database shows the order of the checks: a run that got as far as connecting
    // would end in ExitDatabase (4) instead of ExitFile (5). The folder's mode is put back right
    // after the run and before the comparisons, since a failed comparison leaves the function.
    const RunResult r = fx->run(filters() << QStringLiteral("-o") << destination,
                                       {QStringLiteral("VORTA_DB_NAME=vorta_nao_existe")});
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QCOMPARE(r.exitCode, ExitFile);
    QCOMPARE(r.err, QStringLiteral("Não foi possível gravar \"%1\": %2\n").arg(destination, motivo));
}

// --- destinations that are not regular files ------------------------------------------------------

void TstCliFiles::specialDestination_data()
{
    QTest::addColumn<QString>("destination");   // "@" stands for the test's folder
    // The format is given explicitly because a name such as /dev/null has no suffix to take it
    // from.
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("tipo");
    QTest::newRow("/dev/null, csv") << "/dev/null" << "csv" << "um dispositivo";
    QTest::newRow("/dev/full, pdf") << "/dev/full" << "pdf" << "um dispositivo";
    QTest::newRow("/dev/null, xlsx") << "/dev/null" << "xlsx" << "um dispositivo";
    QTest::newRow("named pipe") << "@/fila.csv" << "csv" << "um pipe nomeado";
    QTest::newRow("link to a device") << "@/link.pdf" << "pdf" << "um dispositivo";
}

void TstCliFiles::specialDestination()
{
    QFETCH(QString, destination);
    QFETCH(QString, formato);
    QFETCH(QString, tipo);
    // destination is the test's own copy of the column, so the placeholder can be replaced in
    // place. Paths without "@" stay as they are.
    destination.replace(u'@', fx->folder());
    if (destination.endsWith(QLatin1String("fila.csv")))
        QVERIFY(::mkfifo(QFile::encodeName(destination).constData(), 0600) == 0);
    if (destination.endsWith(QLatin1String("link.pdf")))
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), destination));
    // stat follows links, so for link.pdf this describes /dev/null itself. It also does not open
    // the file, which for a named pipe could block until another process opened the other end.
    struct stat before{};
    QVERIFY(::stat(QFile::encodeName(destination).constData(), &before) == 0);

    // Refused before the database is reached (it does not even exist).
    const RunResult r = fx->run(filters() << QStringLiteral("--formato") << formato << QStringLiteral("-o")
                                                 << destination,
                                       {QStringLiteral("VORTA_DB_NAME=vorta_nao_existe")});
    QCOMPARE(r.exitCode, ExitFile);
    QCOMPARE(r.err, QStringLiteral("Não foi possível gravar \"%1\": já existe e é %2, não um arquivo comum.\n")
                          .arg(destination, tipo));
    struct stat after{};
    QVERIFY(::stat(QFile::encodeName(destination).constData(), &after) == 0);
    // Type and permissions, device number and inode together show that the destination is still
    // the same object, and not a regular file renamed into its place.
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(after.st_ino, before.st_ino);
    // For the devices this looks in /dev, and for the pipe and the link in the test's folder:
    // absolutePath() does not resolve links.
    QCOMPARE(leftoverTemporaries(QFileInfo(destination).absolutePath()), QStringList());
}

// --- what the replaced file keeps, names ---------------------------------------------------------

void TstCliFiles::modeKept_data()
{
    QTest::addColumn<int>("modo");   // -1: no older file
    QTest::addColumn<QString>("file");
    QTest::newRow("600, csv") << 0600 << "m.csv";
    QTest::newRow("600, pdf") << 0600 << "m.pdf";
    QTest::newRow("640, xlsx") << 0640 << "m.xlsx";
    // Replacing a file by renaming needs write access to the folder, not to the file, so mode 444
    // does not stop the run and has to survive it.
    QTest::newRow("444 (read-only file, writable folder)") << 0444 << "m.csv";
    QTest::newRow("new file") << -1 << "m.pdf";
}

void TstCliFiles::modeKept()
{
    QFETCH(int, modo);
    QFETCH(QString, file);
    const QString destination = fx->file(file);
    if (modo >= 0) {
        writeFile(destination, "versão anterior");
        QVERIFY(::chmod(QFile::encodeName(destination).constData(), mode_t(modo)) == 0);
    }
    const RunResult r = fx->run(filters() << QStringLiteral("-o") << destination);
    QCOMPARE(r.exitCode, ExitOk);
    QCOMPARE(fx->filesInFolder(), QStringList{file});
    // The older text is only 16 bytes long, so this size shows that a new listing took its place.
    QVERIFY(readFile(destination).size() > 1000);
    struct stat st{};
    QVERIFY(::stat(QFile::encodeName(destination).constData(), &st) == 0);
    int expected = modo;
    if (modo < 0) {
        // The mask can only be read by setting another one, so the second call puts it back at
        // once. The runner inherits the same mask from this process: with 022, a new file is
        // expected to be 0666 & ~022 = 0644.
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        expected = int(0666 & ~mascara);
    }
    // 07777 drops the file type bits and keeps the permissions along with the setuid, setgid and
    // sticky bits.
    QCOMPARE(int(st.st_mode & 07777), expected);
}

// A link as destination: the listing goes into the file it names and the
// link stays a link (renaming over it would leave that file as it was).
void TstCliFiles::destinationLink_data()
{
    QTest::addColumn<bool>("alvoExiste");
    QTest::newRow("link to a file") << true;
    QTest::newRow("dangling link") << false;
}

void TstCliFiles::destinationLink()
{
    QFETCH(bool, alvoExiste);
    const QString alvo = fx->file(QStringLiteral("alvo.csv"));
    const QString link = fx->file(QStringLiteral("link.csv"));
    if (alvoExiste)
        writeFile(alvo, "versão anterior");
    QVERIFY(QFile::link(alvo, link));

    const RunResult r = fx->run(filters() << QStringLiteral("-o") << link);
    QFileInfo info(link);
    // QFileInfo looks at the link itself here. A link replaced by a regular file would fail this
    // check in both rows.
    QVERIFY(info.isSymLink());
    if (alvoExiste) {
        QCOMPARE(r.exitCode, ExitOk);
        QVERIFY(readFile(alvo).size() > 1000);
        QCOMPARE(fx->filesInFolder(), (QStringList{QStringLiteral("alvo.csv"), QStringLiteral("link.csv")}));
    } else {
        QCOMPARE(r.exitCode, ExitFile);
        QCOMPARE(r.err, QStringLiteral("Não foi possível gravar \"%1\": é um link para um arquivo que não existe.\n")
                              .arg(link));
        // The refusal must not create the missing target on the way.
        QVERIFY(!QFileInfo::exists(alvo));
        QCOMPARE(fx->filesInFolder(), QStringList{QStringLiteral("link.csv")});
    }
}

void TstCliFiles::longName()
{
    // The longest name the folder takes works: the temporary name is short.
    const long maximo = ::pathconf(QFile::encodeName(fx->folder()).constData(), _PC_NAME_MAX);
    // The limit counts bytes. The name below needs 246 + 4 = 250 of them, one per ASCII character.
    QVERIFY(maximo >= 250);
    const QString longo = QString(246, u'a') + QStringLiteral(".csv");
    // The name is passed without a folder, so it resolves against the runner's working directory,
    // which is the test's folder.
    const RunResult r = fx->run(filters() << QStringLiteral("-o") << longo);
    QCOMPARE(r.exitCode, ExitOk);
    QCOMPARE(fx->filesInFolder(), QStringList{longo});
    QVERIFY(readFile(fx->file(longo)).startsWith("CODIGO_FORNECEDOR;"));

    // One byte too many is refused before the database is reached.
    fx->clearFolder();
    // Where the limit is 255, this is 252 letters plus ".pdf", 256 bytes in all: the maximo + 1
    // that the message must report.
    const QString demais = QString(int(maximo) - 3, u'b') + QStringLiteral(".pdf");
    const RunResult r2 = fx->run(filters() << QStringLiteral("-o") << demais,
                                        {QStringLiteral("VORTA_DB_NAME=vorta_nao_existe")});
    QCOMPARE(r2.exitCode, ExitFile);
    QCOMPARE(r2.err, QStringLiteral("Não foi possível gravar \"%1\": o nome tem %2 bytes e esta pasta aceita no "
                                    "máximo %3.\n")
                           .arg(demais)
                           .arg(maximo + 1)
                           .arg(maximo));
    QCOMPARE(fx->filesInFolder(), QStringList());
}

void TstCliFiles::nonUtf8Name_data()
{
    QTest::addColumn<QByteArray>("folder");   // made in the test's folder first ("" = none)
    QTest::addColumn<QByteArray>("name");
    // Single bytes such as \xe7 or \xff followed by ASCII do not form valid UTF-8, so a QString
    // could not carry these names unchanged. They stay in QByteArray throughout.
    QTest::newRow("file name, csv") << QByteArray() << QByteArray("rel\xe7\xe3o-\xff.csv");
    QTest::newRow("file name, xlsx") << QByteArray() << QByteArray("planilha-\xe9.xlsx");
    QTest::newRow("folder and file name, pdf") << QByteArray("pasta-\xff") << QByteArray("relat\xf3rio.pdf");
}

void TstCliFiles::nonUtf8Name()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    const QByteArray base = QFile::encodeName(fx->folder());
    const QByteArray onde = folder.isEmpty() ? base : base + '/' + folder;
    QByteArray destination = name;
    if (!folder.isEmpty()) {
        QVERIFY(::mkdir(onde.constData(), 0755) == 0);
        // The path stays relative to the runner's working directory, while onde holds the absolute
        // path for the test's own system calls.
        destination = folder + '/' + name;
    }
    // Gone again by their bytes, whatever the test finds.
    const auto clear = qScopeGuard([&] {
        for (const QByteArray &n : entries(onde))
            ::unlink((onde + '/' + n).constData());
        if (!folder.isEmpty())
            ::rmdir(onde.constData());
    });
    // Only a shell passes such bytes on: "$'...'" spells them out.
    QString escaped;
    // Every byte becomes \x and two hex digits, so \xff turns into the text "\xff" for bash. The
    // fixed width keeps a following character from being read as part of the number, and uchar
    // keeps bytes above 127 from turning negative.
    for (const char c : destination)
        escaped += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    QProcess p;
    fx->prepare(p);
    // After -c, bash takes the next argument as $0, here the runner's path, and the filters as
    // "$@". exec replaces the shell with the runner, so the exit code collected below is the
    // runner's own.
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" -o $'%1'").arg(escaped),
                        QStringLiteral(VORTA_REPORT_CLI)}
                << filters());
    const RunResult r = CliFixture::result(p);
    QVERIFY2(r.exitCode == ExitOk, qPrintable(r.err));
    QCOMPARE(entries(onde), std::set<QByteArray>{name});
    // Opened by its bytes, because readFile() takes a QString.
    const int fd = ::open((onde + '/' + name).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    char begin[4] = {};
    QCOMPARE(::read(fd, begin, sizeof begin), ssize_t(sizeof begin));
    ::close(fd);
    // Four bytes are enough to tell the formats apart: the PDF header, the zip signature an xlsx
    // package starts with, and the start of the CSV's CODIGO_FORNECEDOR heading.
    const QByteArray expected = name.endsWith(".pdf") ? "%PDF" : name.endsWith(".xlsx") ? "PK\x03\x04" : "CODI";
    QCOMPARE(QByteArray(begin, 4), expected);
}

// --- the standard output --------------------------------------------------------------------------

void TstCliFiles::standardOutput()
{
    const QString csv = fx->file(QStringLiteral("linhas.csv"));
    const RunResult file = fx->run(filters() << QStringLiteral("-o") << csv);
    QCOMPARE(file.exitCode, ExitOk);
    // Emptied so that the folder check after the next run can show that writing to the pipe leaves
    // no file behind.
    fx->clearFolder();

    // The same rows into a pipe, nothing in the folder.
    const RunResult r = fx->run(filters() << QStringLiteral("-o") << QStringLiteral("-"));
    QCOMPARE(r.exitCode, ExitOk);
    QCOMPARE(r.err, QString());
    QVERIFY(r.out.startsWith(QStringLiteral("CODIGO_FORNECEDOR;")));
    QCOMPARE(fx->filesInFolder(), QStringList());
    // The file is made again for the comparison, since the first one was cleared away. Both runs
    // use the same filters on the same database, so the bytes must match.
    fx->run(filters() << QStringLiteral("-o") << csv);
    QCOMPARE(r.out.toUtf8(), readFile(csv));
    fx->clearFolder();

    // PDF and xlsx need a file.
    for (const char *formato : {"pdf", "xlsx"}) {
        const RunResult u = fx->run(filters() << QStringLiteral("--formato") << QLatin1String(formato)
                                                     << QStringLiteral("-o") << QStringLiteral("-"));
        QCOMPARE(u.exitCode, ExitUsage);
        QCOMPARE(u.err, QStringLiteral("vorta_report_cli: A saída padrão (-o -) só recebe CSV: PDF e xlsx precisam "
                                       "de um arquivo.\nUse --help para ver as opções.\n"));
        // The refusal goes to standard error alone: a program reading the pipe must not receive
        // part of a document.
        QCOMPARE(u.out, QString());
    }
    QCOMPARE(fx->filesInFolder(), QStringList());
}

// The main it generates sets up a QCoreApplication, so no display is needed. The .moc include has
// to follow because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstCliFiles)
#include "tst_cli_files.moc"
