#include "OutputFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace output {

namespace {

// The temporary file an interruption removes: the folder's descriptor and
// the name in it. Only one output is written at a time.
volatile sig_atomic_t g_folderFd = -1;
char g_temporary[32];

extern "C" void onInterrupt(int signal)
{
    const int folder = g_folderFd;
    if (folder >= 0)
        ::unlinkat(folder, g_temporary, 0);
    ::_exit(128 + signal);
}

// Interruptions wait while a temporary file is made and registered.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGINT);
        sigaddset(&s, SIGTERM);
        sigaddset(&s, SIGHUP);
        ::sigprocmask(SIG_BLOCK, &s, &m_before);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &m_before, nullptr); }

private:
    sigset_t m_before;
};

QString reason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco.");
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário acabou.");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de gravação.");
    case EROFS:
        return QStringLiteral("o sistema de arquivos só permite leitura.");
    case ENAMETOOLONG:
        return QStringLiteral("o nome é longo demais.");
    case ENOENT:
        return QStringLiteral("a pasta não existe.");
    case ENOTDIR:
        return QStringLiteral("uma parte do caminho não é uma pasta.");
    case EISDIR:
        return QStringLiteral("é uma pasta.");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no dispositivo.");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho máximo permitido.");
    case EPIPE:
        return QStringLiteral("a saída foi fechada antes do fim.");
    case EBADF:
        return QStringLiteral("a saída não está aberta.");
    case ELOOP:
        return QStringLiteral("há links simbólicos demais no caminho.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("arquivos abertos demais.");
    default:
        return QStringLiteral("erro do sistema %1 (%2).").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString fileKind(mode_t mode)
{
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("um dispositivo");
    if (S_ISFIFO(mode))
        return QStringLiteral("um pipe nomeado");
    if (S_ISSOCK(mode))
        return QStringLiteral("um socket");
    return QStringLiteral("um arquivo especial");
}

// A short name: long destination names still leave room for it.
QByteArray temporaryName()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(".vorta-");
    for (int i = 0; i < 8; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

} // namespace

void removeTemporaryOnInterrupt()
{
    struct sigaction action{};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, s);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(s, &action, nullptr);
}

OutputFile::OutputFile(const QString &destination, const QByteArray &nativeName)
    : m_destination(destination)
{
    if (destination == QLatin1String("-")) {
        m_standardOutput = true;
        m_fd = STDOUT_FILENO;
        if (::fcntl(m_fd, F_GETFD) < 0)
            throw OutputError(message(EBADF));
        return;
    }
    QByteArray path = nativeName.isEmpty() ? QFile::encodeName(destination) : nativeName;
    auto refusal = [&](const QString &why) {
        return OutputError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(destination, why));
    };

    // A link is followed: the listing goes into the file it names and the
    // link stays, as when a program writes to it directly. Renaming over the
    // link itself would leave the named file with its old contents.
    struct stat lst{};
    if (::lstat(path.constData(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char *target = ::realpath(path.constData(), nullptr);
        if (!target)
            throw refusal(errno == ENOENT ? QStringLiteral("é um link para um arquivo que não existe.")
                                          : reason(errno));
        path = QByteArray(target);
        std::free(target);
    }

    // Only a regular file is replaced: a device, a pipe or a folder of that
    // name would otherwise become a file.
    struct stat st{};
    if (::stat(path.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw refusal(QStringLiteral("é uma pasta."));
        if (!S_ISREG(st.st_mode))
            throw refusal(QStringLiteral("já existe e é %1, não um arquivo comum.").arg(fileKind(st.st_mode)));
        m_existed = true;
        m_mode = st.st_mode & 0777;
    } else if (errno != ENOENT && errno != ENAMETOOLONG) {
        // (A name too long for its folder is told with the folder's limit below.)
        throw OutputError(message(errno));
    }

    const qsizetype slash = path.lastIndexOf('/');
    m_folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    m_name = path.mid(slash + 1);
    if (m_name.isEmpty())
        throw refusal(QStringLiteral("falta o nome do arquivo."));

    m_folderFd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0)
        throw OutputError(message(errno));
    if (::access(m_folder.constData(), W_OK | X_OK) != 0) {
        const int error = errno;
        throw refusal(error == EROFS ? reason(EROFS)
                                     : QStringLiteral("sem permissão para criar arquivos na pasta \"%1\".")
                                           .arg(QFile::decodeName(m_folder)));
    }
    const long longest = ::fpathconf(m_folderFd, _PC_NAME_MAX);
    if (longest > 0 && m_name.size() > longest)
        throw refusal(QStringLiteral("o nome tem %1 bytes e esta pasta aceita no máximo %2.")
                          .arg(m_name.size())
                          .arg(longest));

    SignalsHeld held;
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temporary = temporaryName();
        m_fd = ::openat(m_folderFd, m_temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0 && (errno != EEXIST || attempt > 100))
            throw OutputError(message(errno));
    }
    std::memcpy(g_temporary, m_temporary.constData(), size_t(m_temporary.size()) + 1);
    g_folderFd = m_folderFd;
}

OutputFile::~OutputFile()
{
    if (m_standardOutput)
        return;
    if (!m_committed && !m_temporary.isEmpty())
        ::unlinkat(m_folderFd, m_temporary.constData(), 0);
    g_folderFd = -1;
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

QByteArray OutputFile::nativeTemporaryPath() const
{
    return m_temporary.isEmpty() ? QByteArray() : m_folder + '/' + m_temporary;
}

QString OutputFile::temporaryPath() const
{
    if (m_temporary.isEmpty())
        return {};
    // A folder whose name does not survive the trip through text is reached
    // through the descriptor that holds it open.
    if (QFile::encodeName(QFile::decodeName(m_folder)) == m_folder)
        return QFile::decodeName(nativeTemporaryPath());
    return QStringLiteral("/proc/self/fd/%1/%2").arg(m_folderFd).arg(QString::fromLatin1(m_temporary));
}

QString OutputFile::message(int error) const
{
    return QStringLiteral("Não foi possível gravar \"%1\": %2")
        .arg(m_standardOutput ? QStringLiteral("saída padrão") : m_destination, reason(error));
}

void OutputFile::write(const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw OutputError(message(errno));
        }
        data += n;
        size -= n;
    }
}

QByteArray OutputFile::tail(int size) const
{
    struct stat st{};
    if (m_standardOutput || ::fstat(m_fd, &st) != 0)
        return {};
    const off_t start = std::max<off_t>(0, st.st_size - size);
    QByteArray b(int(st.st_size - start), '\0');
    const ssize_t n = ::pread(m_fd, b.data(), size_t(b.size()), start);
    return n < 0 ? QByteArray() : b.left(n);
}

void OutputFile::writePdf(const std::function<void(const QString &temporaryPath)> &write)
{
    try {
        write(temporaryPath());
    } catch (...) {
        checkSystem();
        throw;
    }
    if (!tail(32).contains("%%EOF"))
        writeFailed(QStringLiteral("o PDF ficou incompleto."));
}

void OutputFile::writeFailed(const QString &detail) const
{
    checkSystem();
    throw OutputError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(m_destination, detail));
}

void OutputFile::checkSystem() const
{
    // The writer's own report is gone; what stopped it still holds: more
    // data past the end finds the full disk, the quota or the I/O error.
    // The file is dropped anyway.
    struct stat st{};
    if (!m_standardOutput && ::fstat(m_fd, &st) == 0) {
        static const char zeros[4096] = {};
        off_t at = (st.st_size + off_t(sizeof zeros) - 1) / off_t(sizeof zeros) * off_t(sizeof zeros);
        for (int i = 0; i < 16; ++i, at += off_t(sizeof zeros)) {
            if (::pwrite(m_fd, zeros, sizeof zeros, at) < 0 && errno != EINTR)
                throw OutputError(message(errno));
        }
    }
}

void OutputFile::commit()
{
    if (m_standardOutput) {
        m_committed = true;
        return;
    }
    mode_t mode = m_mode;
    if (!m_existed) {
        // The reservation was made private; a new report gets the
        // permissions a newly created file would have.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0)
        throw OutputError(message(errno));
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        throw OutputError(message(errno));

    // What took the name while the report ran is not replaced either.
    struct stat st{};
    if (::fstatat(m_folderFd, m_name.constData(), &st, 0) == 0 && !S_ISREG(st.st_mode))
        throw OutputError(QStringLiteral("Não foi possível gravar \"%1\": já existe e é %2, não um arquivo comum.")
                              .arg(m_destination, fileKind(st.st_mode)));
    if (::renameat(m_folderFd, m_temporary.constData(), m_folderFd, m_name.constData()) != 0)
        throw OutputError(message(errno));
    m_committed = true;
    g_folderFd = -1;
    // The new name itself reaches the disk (not every file system syncs folders).
    ::fsync(m_folderFd);
}

} // namespace output
