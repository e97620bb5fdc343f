#include "ArquivoSaida.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file an interruption removes: the folder's descriptor and
// the name in it. Only one output is written at a time.
volatile sig_atomic_t g_pastaFd = -1;
char g_temporario[32];

extern "C" void aoInterromper(int sinal)
{
    const int pasta = g_pastaFd;
    if (pasta >= 0)
        ::unlinkat(pasta, g_temporario, 0);
    ::_exit(128 + sinal);
}

// Interruptions wait while a temporary file is made and registered.
class SinaisSuspensos
{
public:
    SinaisSuspensos()
    {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGINT);
        sigaddset(&s, SIGTERM);
        sigaddset(&s, SIGHUP);
        ::sigprocmask(SIG_BLOCK, &s, &m_antes);
    }
    ~SinaisSuspensos() { ::sigprocmask(SIG_SETMASK, &m_antes, nullptr); }

private:
    sigset_t m_antes;
};

QString motivo(int erro)
{
    switch (erro) {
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
        return QStringLiteral("erro do sistema %1 (%2).").arg(erro).arg(QString::fromLocal8Bit(std::strerror(erro)));
    }
}

QString tipoDeArquivo(mode_t modo)
{
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("um dispositivo");
    if (S_ISFIFO(modo))
        return QStringLiteral("um pipe nomeado");
    if (S_ISSOCK(modo))
        return QStringLiteral("um socket");
    return QStringLiteral("um arquivo especial");
}

// A short name: long destination names still leave room for it.
QByteArray nomeTemporario()
{
    static const char letras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray nome(".vorta-");
    for (int i = 0; i < 8; ++i)
        nome += letras[QRandomGenerator::global()->bounded(int(sizeof letras - 1))];
    return nome;
}

} // namespace

void removeTemporarioAoInterromper()
{
    struct sigaction acao{};
    acao.sa_handler = aoInterromper;
    sigemptyset(&acao.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&acao.sa_mask, s);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(s, &acao, nullptr);
}

ArquivoSaida::ArquivoSaida(const QString &destino, const QByteArray &nativo)
    : m_destino(destino)
{
    if (destino == QLatin1String("-")) {
        m_padrao = true;
        m_fd = STDOUT_FILENO;
        if (::fcntl(m_fd, F_GETFD) < 0)
            throw ErroSaida(mensagem(EBADF));
        return;
    }
    QByteArray caminho = nativo.isEmpty() ? QFile::encodeName(destino) : nativo;
    auto recusa = [&](const QString &porque) {
        return ErroSaida(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(destino, porque));
    };

    // A link is followed: the listing goes into the file it names and the
    // link stays, as when a program writes to it directly. Renaming over the
    // link itself would leave the named file with its old contents.
    struct stat lst{};
    if (::lstat(caminho.constData(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char *alvo = ::realpath(caminho.constData(), nullptr);
        if (!alvo)
            throw recusa(errno == ENOENT ? QStringLiteral("é um link para um arquivo que não existe.")
                                         : motivo(errno));
        caminho = QByteArray(alvo);
        std::free(alvo);
    }

    // Only a regular file is replaced: a device, a pipe or a folder of that
    // name would otherwise become a file.
    struct stat st{};
    if (::stat(caminho.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw recusa(QStringLiteral("é uma pasta."));
        if (!S_ISREG(st.st_mode))
            throw recusa(QStringLiteral("já existe e é %1, não um arquivo comum.").arg(tipoDeArquivo(st.st_mode)));
        m_existia = true;
        m_modo = st.st_mode & 0777;
    } else if (errno != ENOENT && errno != ENAMETOOLONG) {
        // (A name too long for its folder is told with the folder's limit below.)
        throw ErroSaida(mensagem(errno));
    }

    const qsizetype barra = caminho.lastIndexOf('/');
    m_pasta = barra < 0 ? QByteArray(".") : barra == 0 ? QByteArray("/") : caminho.left(barra);
    m_nome = caminho.mid(barra + 1);
    if (m_nome.isEmpty())
        throw recusa(QStringLiteral("falta o nome do arquivo."));

    m_pastaFd = ::open(m_pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_pastaFd < 0)
        throw ErroSaida(mensagem(errno));
    if (::access(m_pasta.constData(), W_OK | X_OK) != 0) {
        const int erro = errno;
        throw recusa(erro == EROFS ? motivo(EROFS)
                                   : QStringLiteral("sem permissão para criar arquivos na pasta \"%1\".")
                                         .arg(QFile::decodeName(m_pasta)));
    }
    const long maximo = ::fpathconf(m_pastaFd, _PC_NAME_MAX);
    if (maximo > 0 && m_nome.size() > maximo)
        throw recusa(QStringLiteral("o nome tem %1 bytes e esta pasta aceita no máximo %2.")
                         .arg(m_nome.size())
                         .arg(maximo));

    SinaisSuspensos suspensos;
    for (int tentativa = 0; m_fd < 0; ++tentativa) {
        m_temporario = nomeTemporario();
        m_fd = ::openat(m_pastaFd, m_temporario.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0 && (errno != EEXIST || tentativa > 100))
            throw ErroSaida(mensagem(errno));
    }
    std::memcpy(g_temporario, m_temporario.constData(), size_t(m_temporario.size()) + 1);
    g_pastaFd = m_pastaFd;
}

ArquivoSaida::~ArquivoSaida()
{
    if (m_padrao)
        return;
    if (!m_confirmado && !m_temporario.isEmpty())
        ::unlinkat(m_pastaFd, m_temporario.constData(), 0);
    g_pastaFd = -1;
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_pastaFd >= 0)
        ::close(m_pastaFd);
}

QByteArray ArquivoSaida::temporarioNativo() const
{
    return m_temporario.isEmpty() ? QByteArray() : m_pasta + '/' + m_temporario;
}

QString ArquivoSaida::temporario() const
{
    if (m_temporario.isEmpty())
        return {};
    // A folder whose name does not survive the trip through text is reached
    // through the descriptor that holds it open.
    if (QFile::encodeName(QFile::decodeName(m_pasta)) == m_pasta)
        return QFile::decodeName(temporarioNativo());
    return QStringLiteral("/proc/self/fd/%1/%2").arg(m_pastaFd).arg(QString::fromLatin1(m_temporario));
}

QString ArquivoSaida::mensagem(int erro) const
{
    return QStringLiteral("Não foi possível gravar \"%1\": %2")
        .arg(m_padrao ? QStringLiteral("saída padrão") : m_destino, motivo(erro));
}

void ArquivoSaida::escreve(const char *dados, qsizetype tamanho)
{
    while (tamanho > 0) {
        const ssize_t n = ::write(m_fd, dados, size_t(tamanho));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw ErroSaida(mensagem(errno));
        }
        dados += n;
        tamanho -= n;
    }
}

QByteArray ArquivoSaida::fim(int tamanho) const
{
    struct stat st{};
    if (m_padrao || ::fstat(m_fd, &st) != 0)
        return {};
    const off_t inicio = std::max<off_t>(0, st.st_size - tamanho);
    QByteArray b(int(st.st_size - inicio), '\0');
    const ssize_t n = ::pread(m_fd, b.data(), size_t(b.size()), inicio);
    return n < 0 ? QByteArray() : b.left(n);
}

void ArquivoSaida::gravaPdf(const std::function<void(const QString &temporario)> &escreve)
{
    try {
        escreve(temporario());
    } catch (...) {
        confereSistema();
        throw;
    }
    if (!fim(32).contains("%%EOF"))
        falhaDeGravacao(QStringLiteral("o PDF ficou incompleto."));
}

void ArquivoSaida::falhaDeGravacao(const QString &detalhe) const
{
    confereSistema();
    throw ErroSaida(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(m_destino, detalhe));
}

void ArquivoSaida::confereSistema() const
{
    // The writer's own report is gone; what stopped it still holds: more
    // data past the end finds the full disk, the quota or the I/O error.
    // The file is dropped anyway.
    struct stat st{};
    if (!m_padrao && ::fstat(m_fd, &st) == 0) {
        static const char zeros[4096] = {};
        off_t onde = (st.st_size + off_t(sizeof zeros) - 1) / off_t(sizeof zeros) * off_t(sizeof zeros);
        for (int i = 0; i < 16; ++i, onde += off_t(sizeof zeros)) {
            if (::pwrite(m_fd, zeros, sizeof zeros, onde) < 0 && errno != EINTR)
                throw ErroSaida(mensagem(errno));
        }
    }
}

void ArquivoSaida::confirma()
{
    if (m_padrao) {
        m_confirmado = true;
        return;
    }
    mode_t modo = m_modo;
    if (!m_existia) {
        // The reservation was made private; a new report gets the
        // permissions a newly created file would have.
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    if (::fchmod(m_fd, modo) != 0 || ::fsync(m_fd) != 0)
        throw ErroSaida(mensagem(errno));
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        throw ErroSaida(mensagem(errno));

    // What took the name while the report ran is not replaced either.
    struct stat st{};
    if (::fstatat(m_pastaFd, m_nome.constData(), &st, 0) == 0 && !S_ISREG(st.st_mode))
        throw ErroSaida(QStringLiteral("Não foi possível gravar \"%1\": já existe e é %2, não um arquivo comum.")
                            .arg(m_destino, tipoDeArquivo(st.st_mode)));
    if (::renameat(m_pastaFd, m_temporario.constData(), m_pastaFd, m_nome.constData()) != 0)
        throw ErroSaida(mensagem(errno));
    m_confirmado = true;
    g_pastaFd = -1;
    // The new name itself reaches the disk (not every file system syncs folders).
    ::fsync(m_pastaFd);
}
