// vorta_report_cli against real faults: a full file system (a small tmpfs,
// mounted when the test runs as root), signals while a run is held at a
// known point, special files, long and non-UTF-8 names as destinations,
// the standard output, values the run cannot take, and the server's
// backend terminated while the rows stream. A failed run must leave no file
// and an older file untouched.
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

constexpr int Ok = 0, Uso = 2, Recusado = 3, Banco = 4, Arquivo = 5;

QByteArray lerArquivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString &path, const QByteArray &conteudo)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(conteudo), conteudo.size());
}

// A folder's entries as the file system holds their names (bytes).
std::set<QByteArray> entradas(const QByteArray &pasta)
{
    std::set<QByteArray> nomes;
    if (DIR *d = ::opendir(pasta.constData())) {
        while (dirent *e = ::readdir(d)) {
            const QByteArray n(e->d_name);
            if (n != "." && n != "..")
                nomes.insert(n);
        }
        ::closedir(d);
    }
    return nomes;
}

// Temporary files the runner would leave: ".vorta-" and eight characters.
QStringList temporarios(const QString &pasta)
{
    return QDir(pasta).entryList({QStringLiteral(".vorta-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

// A small tmpfs of its own for one test; only root may mount one.
class SistemaDeArquivos
{
public:
    SistemaDeArquivos(const QString &pasta, const QString &opcoes) : m_pasta(pasta)
    {
        QDir().mkpath(pasta);
        if (::geteuid() != 0) {
            m_porque = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", opcoes, "tmpfs", pasta});
        p.waitForFinished();
        m_montado = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!m_montado)
            m_porque = QStringLiteral("mount failed: ") + QString::fromLocal8Bit(p.readAll()).trimmed();
    }
    ~SistemaDeArquivos()
    {
        if (m_montado)
            QProcess::execute(QStringLiteral("umount"), {m_pasta});
        QDir().rmdir(m_pasta);
    }
    bool montado() const { return m_montado; }
    QString porque() const { return m_porque; }

private:
    QString m_pasta;
    bool m_montado = false;
    QString m_porque;
};

// Fills the file system that holds `arquivo` and gives `livre` bytes back.
bool enche(const QString &arquivo, qint64 livre)
{
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    static const char bloco[4096] = {};
    while (::write(fd, bloco, sizeof bloco) > 0) {
    }
    const bool cheio = errno == ENOSPC;
    struct stat st{};
    ::fstat(fd, &st);
    const bool ok = cheio && ::ftruncate(fd, std::max<off_t>(0, st.st_size - livre)) == 0;
    ::close(fd);
    return ok;
}

// A table locked by the database's superuser from a psql session of its
// own, so a run that needs it waits at that point until the lock goes.
class TabelaTravada
{
public:
    TabelaTravada(const QString &banco, const QString &tabela)
    {
        m_psql.start(QStringLiteral("bash"), {TestDatabase::sourceDir() + QStringLiteral("/scripts/pg.sh"),
                                              QStringLiteral("superpsql"), QStringLiteral("-d"), banco,
                                              QStringLiteral("-tA")});
        m_psql.write(QStringLiteral("BEGIN;\nLOCK TABLE %1 IN ACCESS EXCLUSIVE MODE;\nSELECT 'travada';\n")
                         .arg(tabela)
                         .toUtf8());
        QByteArray lido;
        while (!lido.contains("travada") && m_psql.waitForReadyRead(60000))
            lido += m_psql.readAllStandardOutput();
        m_travada = lido.contains("travada");
    }
    ~TabelaTravada()
    {
        m_psql.write("ROLLBACK;\n");
        m_psql.closeWriteChannel();
        if (!m_psql.waitForFinished(60000))
            m_psql.kill();
    }
    bool travada() const { return m_travada; }

private:
    QProcess m_psql;
    bool m_travada = false;
};

// Waits until a backend of the application name shows the wait and returns
// its pid; 0, with what was seen last in `visto`, when the run ends first.
int esperaBackend(const QString &conexao, const QString &aplicacao, const QString &condicao, const QProcess &runner,
                  QString *visto = nullptr)
{
    QSqlDatabase db = QSqlDatabase::database(conexao);
    QElapsedTimer relogio;
    relogio.start();
    while (runner.state() != QProcess::NotRunning && relogio.elapsed() < 120000) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT pid, (") + condicao
                  + QStringLiteral(")::int, concat_ws(' ', state, wait_event_type, wait_event, left(query, 60)) "
                                   "FROM pg_stat_activity WHERE application_name = ?"));
        q.addBindValue(aplicacao);
        if (!q.exec()) {
            if (visto)
                *visto = q.lastError().text();
        }
        while (q.next()) {
            if (q.value(1).toInt())
                return q.value(0).toInt();
            if (visto)
                *visto = q.value(2).toString();
        }
        QThread::msleep(2);
    }
    if (visto)
        *visto += QStringLiteral(" (runner %1 after %2 ms)")
                      .arg(runner.state() == QProcess::NotRunning ? QStringLiteral("ended") : QStringLiteral("running"))
                      .arg(relogio.elapsed());
    return 0;
}

QString nomeDeAplicacao(const char *teste)
{
    return QStringLiteral("tst_cli_faults_%1_%2").arg(QLatin1String(teste)).arg(::getpid());
}

} // namespace

class TstCliFaults : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<CliFixture> fx;
    std::unique_ptr<TestDatabase> grande;   // thousands of advances, made on first use
    QTemporaryDir configuracoes;            // settings files of the refusals
    QStringList filtros() const { return FiltrosCli{}.opcoes(); }   // analytic, every company, 2026

private slots:
    void initTestCase()
    {
        useBrazilianLocale();
        fx = std::make_unique<CliFixture>();
    }
    void cleanupTestCase()
    {
        grande.reset();
        fx.reset();
    }
    void init() { fx->limpaPasta(); }

    void discoCheio_data();
    void discoCheio();
    void pastaSemGravacao();
    void destinoEspecial_data();
    void destinoEspecial();
    void modoMantido_data();
    void modoMantido();
    void destinoLink_data();
    void destinoLink();
    void nomeLongo();
    void nomeNaoUtf8_data();
    void nomeNaoUtf8();
    void saidaPadrao();
    void valorRecusado_data();
    void valorRecusado();
    void sinalNoMeio_data();
    void sinalNoMeio();
    void conexaoPerdidaDuranteAsLinhas_data();
    void conexaoPerdidaDuranteAsLinhas();
};

// --- a full file system ---------------------------------------------------------------------

void TstCliFaults::discoCheio_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<qint64>("livre");
    for (const char *nome : {"velho.pdf", "velho.csv", "velho.xlsx"}) {
        QTest::addRow("%s, nothing free", nome) << QString::fromLatin1(nome) << qint64(0);
        // The writer gets going and fails half-way.
        QTest::addRow("%s, one page free", nome) << QString::fromLatin1(nome) << qint64(4096);
    }
}

void TstCliFaults::discoCheio()
{
    QFETCH(QString, arquivo);
    QFETCH(qint64, livre);
    const QString pasta = fx->arquivo(QStringLiteral("cheio"));
    SistemaDeArquivos fs(pasta, QStringLiteral("size=64k"));
    if (!fs.montado())
        QSKIP(qPrintable(fs.porque()));
    const QString destino = pasta + u'/' + arquivo;
    grava(destino, "versão anterior");
    QVERIFY(enche(pasta + QStringLiteral("/enchimento"), livre));

    const ResultadoCli r = fx->executa(filtros() << QStringLiteral("-o") << destino);
    QCOMPARE(r.codigo, Arquivo);
    QCOMPARE(r.erros, QStringLiteral("Não foi possível gravar \"%1\": não há espaço livre no disco.\n").arg(destino));
    QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             (QStringList{QStringLiteral("enchimento"), arquivo}));
    QCOMPARE(lerArquivo(destino), QByteArray("versão anterior"));
}

void TstCliFaults::pastaSemGravacao()
{
    // Refused before anything runs: a database that does not exist is never reached.
    const QString pasta = fx->arquivo(QStringLiteral("leitura"));
    QString motivo;
    std::unique_ptr<SistemaDeArquivos> fs;
    if (::geteuid() == 0) {
        // Root writes into any folder; a read-only file system stops it.
        fs = std::make_unique<SistemaDeArquivos>(pasta, QStringLiteral("size=64k,ro"));
        if (!fs->montado())
            QSKIP(qPrintable(fs->porque()));
        motivo = QStringLiteral("o sistema de arquivos só permite leitura.");
    } else {
        QVERIFY(QDir().mkpath(pasta));
        QVERIFY(::chmod(QFile::encodeName(pasta).constData(), 0555) == 0);
        motivo = QStringLiteral("sem permissão para criar arquivos na pasta \"%1\".").arg(pasta);
    }
    const QString destino = pasta + QStringLiteral("/r.pdf");
    const ResultadoCli r = fx->executa(filtros() << QStringLiteral("-o") << destino,
                                       {QStringLiteral("VORTA_DB_NAME=vorta_nao_existe")});
    ::chmod(QFile::encodeName(pasta).constData(), 0755);
    QCOMPARE(r.codigo, Arquivo);
    QCOMPARE(r.erros, QStringLiteral("Não foi possível gravar \"%1\": %2\n").arg(destino, motivo));
}

// --- destinations that are not regular files ------------------------------------------------------

void TstCliFaults::destinoEspecial_data()
{
    QTest::addColumn<QString>("destino");   // "@" stands for the test's folder
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("tipo");
    QTest::newRow("/dev/null, csv") << "/dev/null" << "csv" << "um dispositivo";
    QTest::newRow("/dev/full, pdf") << "/dev/full" << "pdf" << "um dispositivo";
    QTest::newRow("/dev/null, xlsx") << "/dev/null" << "xlsx" << "um dispositivo";
    QTest::newRow("named pipe") << "@/fila.csv" << "csv" << "um pipe nomeado";
    QTest::newRow("link to a device") << "@/link.pdf" << "pdf" << "um dispositivo";
}

void TstCliFaults::destinoEspecial()
{
    QFETCH(QString, destino);
    QFETCH(QString, formato);
    QFETCH(QString, tipo);
    destino.replace(u'@', fx->pasta());
    if (destino.endsWith(QLatin1String("fila.csv")))
        QVERIFY(::mkfifo(QFile::encodeName(destino).constData(), 0600) == 0);
    if (destino.endsWith(QLatin1String("link.pdf")))
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), destino));
    struct stat antes{};
    QVERIFY(::stat(QFile::encodeName(destino).constData(), &antes) == 0);

    // Refused before the database is reached (it does not even exist).
    const ResultadoCli r = fx->executa(filtros() << QStringLiteral("--formato") << formato << QStringLiteral("-o")
                                                 << destino,
                                       {QStringLiteral("VORTA_DB_NAME=vorta_nao_existe")});
    QCOMPARE(r.codigo, Arquivo);
    QCOMPARE(r.erros, QStringLiteral("Não foi possível gravar \"%1\": já existe e é %2, não um arquivo comum.\n")
                          .arg(destino, tipo));
    struct stat depois{};
    QVERIFY(::stat(QFile::encodeName(destino).constData(), &depois) == 0);
    QCOMPARE(depois.st_mode, antes.st_mode);
    QCOMPARE(depois.st_rdev, antes.st_rdev);
    QCOMPARE(depois.st_ino, antes.st_ino);
    QCOMPARE(temporarios(QFileInfo(destino).absolutePath()), QStringList());
}

// --- what the replaced file keeps, names ---------------------------------------------------------

void TstCliFaults::modoMantido_data()
{
    QTest::addColumn<int>("modo");   // -1: no older file
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("600, csv") << 0600 << "m.csv";
    QTest::newRow("600, pdf") << 0600 << "m.pdf";
    QTest::newRow("640, xlsx") << 0640 << "m.xlsx";
    QTest::newRow("444 (read-only file, writable folder)") << 0444 << "m.csv";
    QTest::newRow("new file") << -1 << "m.pdf";
}

void TstCliFaults::modoMantido()
{
    QFETCH(int, modo);
    QFETCH(QString, arquivo);
    const QString destino = fx->arquivo(arquivo);
    if (modo >= 0) {
        grava(destino, "versão anterior");
        QVERIFY(::chmod(QFile::encodeName(destino).constData(), mode_t(modo)) == 0);
    }
    const ResultadoCli r = fx->executa(filtros() << QStringLiteral("-o") << destino);
    QCOMPARE(r.codigo, Ok);
    QCOMPARE(fx->arquivosNaPasta(), QStringList{arquivo});
    QVERIFY(lerArquivo(destino).size() > 1000);
    struct stat st{};
    QVERIFY(::stat(QFile::encodeName(destino).constData(), &st) == 0);
    int esperado = modo;
    if (modo < 0) {
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        esperado = int(0666 & ~mascara);
    }
    QCOMPARE(int(st.st_mode & 07777), esperado);
}

// A link as destination: the listing goes into the file it names and the
// link stays a link (renaming over it would leave that file as it was).
void TstCliFaults::destinoLink_data()
{
    QTest::addColumn<bool>("alvoExiste");
    QTest::newRow("link to a file") << true;
    QTest::newRow("dangling link") << false;
}

void TstCliFaults::destinoLink()
{
    QFETCH(bool, alvoExiste);
    const QString alvo = fx->arquivo(QStringLiteral("alvo.csv"));
    const QString link = fx->arquivo(QStringLiteral("link.csv"));
    if (alvoExiste)
        grava(alvo, "versão anterior");
    QVERIFY(QFile::link(alvo, link));

    const ResultadoCli r = fx->executa(filtros() << QStringLiteral("-o") << link);
    QFileInfo info(link);
    QVERIFY(info.isSymLink());
    if (alvoExiste) {
        QCOMPARE(r.codigo, Ok);
        QVERIFY(lerArquivo(alvo).size() > 1000);
        QCOMPARE(fx->arquivosNaPasta(), (QStringList{QStringLiteral("alvo.csv"), QStringLiteral("link.csv")}));
    } else {
        QCOMPARE(r.codigo, Arquivo);
        QCOMPARE(r.erros, QStringLiteral("Não foi possível gravar \"%1\": é um link para um arquivo que não existe.\n")
                              .arg(link));
        QVERIFY(!QFileInfo::exists(alvo));
        QCOMPARE(fx->arquivosNaPasta(), QStringList{QStringLiteral("link.csv")});
    }
}

void TstCliFaults::nomeLongo()
{
    // The longest name the folder takes works: the temporary name is short.
    const long maximo = ::pathconf(QFile::encodeName(fx->pasta()).constData(), _PC_NAME_MAX);
    QVERIFY(maximo >= 250);
    const QString longo = QString(246, u'a') + QStringLiteral(".csv");
    const ResultadoCli r = fx->executa(filtros() << QStringLiteral("-o") << longo);
    QCOMPARE(r.codigo, Ok);
    QCOMPARE(fx->arquivosNaPasta(), QStringList{longo});
    QVERIFY(lerArquivo(fx->arquivo(longo)).startsWith("CODIGO_FORNECEDOR;"));

    // One byte too many is refused before the database is reached.
    fx->limpaPasta();
    const QString demais = QString(int(maximo) - 3, u'b') + QStringLiteral(".pdf");
    const ResultadoCli r2 = fx->executa(filtros() << QStringLiteral("-o") << demais,
                                        {QStringLiteral("VORTA_DB_NAME=vorta_nao_existe")});
    QCOMPARE(r2.codigo, Arquivo);
    QCOMPARE(r2.erros, QStringLiteral("Não foi possível gravar \"%1\": o nome tem %2 bytes e esta pasta aceita no "
                                      "máximo %3.\n")
                           .arg(demais)
                           .arg(maximo + 1)
                           .arg(maximo));
    QCOMPARE(fx->arquivosNaPasta(), QStringList());
}

void TstCliFaults::nomeNaoUtf8_data()
{
    QTest::addColumn<QByteArray>("pasta");   // made in the test's folder first ("" = none)
    QTest::addColumn<QByteArray>("nome");
    QTest::newRow("file name, csv") << QByteArray() << QByteArray("rel\xe7\xe3o-\xff.csv");
    QTest::newRow("file name, xlsx") << QByteArray() << QByteArray("planilha-\xe9.xlsx");
    QTest::newRow("folder and file name, pdf") << QByteArray("pasta-\xff") << QByteArray("relat\xf3rio.pdf");
}

void TstCliFaults::nomeNaoUtf8()
{
    QFETCH(QByteArray, pasta);
    QFETCH(QByteArray, nome);
    const QByteArray base = QFile::encodeName(fx->pasta());
    const QByteArray onde = pasta.isEmpty() ? base : base + '/' + pasta;
    QByteArray destino = nome;
    if (!pasta.isEmpty()) {
        QVERIFY(::mkdir(onde.constData(), 0755) == 0);
        destino = pasta + '/' + nome;
    }
    // Gone again by their bytes, whatever the test finds.
    const auto limpa = qScopeGuard([&] {
        for (const QByteArray &n : entradas(onde))
            ::unlink((onde + '/' + n).constData());
        if (!pasta.isEmpty())
            ::rmdir(onde.constData());
    });
    // Only a shell passes such bytes on: "$'...'" spells them out.
    QString escapado;
    for (const char c : destino)
        escapado += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    QProcess p;
    fx->prepara(p);
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" -o $'%1'").arg(escapado),
                        QStringLiteral(VORTA_REPORT_CLI)}
                << filtros());
    const ResultadoCli r = CliFixture::resultado(p);
    QVERIFY2(r.codigo == Ok, qPrintable(r.erros));
    QCOMPARE(entradas(onde), std::set<QByteArray>{nome});
    const int fd = ::open((onde + '/' + nome).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    char inicio[4] = {};
    QCOMPARE(::read(fd, inicio, sizeof inicio), ssize_t(sizeof inicio));
    ::close(fd);
    const QByteArray esperado = nome.endsWith(".pdf") ? "%PDF" : nome.endsWith(".xlsx") ? "PK\x03\x04" : "CODI";
    QCOMPARE(QByteArray(inicio, 4), esperado);
}

// --- the standard output --------------------------------------------------------------------------

void TstCliFaults::saidaPadrao()
{
    const QString csv = fx->arquivo(QStringLiteral("linhas.csv"));
    const ResultadoCli arquivo = fx->executa(filtros() << QStringLiteral("-o") << csv);
    QCOMPARE(arquivo.codigo, Ok);
    fx->limpaPasta();

    // The same rows into a pipe, nothing in the folder.
    const ResultadoCli r = fx->executa(filtros() << QStringLiteral("-o") << QStringLiteral("-"));
    QCOMPARE(r.codigo, Ok);
    QCOMPARE(r.erros, QString());
    QVERIFY(r.saida.startsWith(QStringLiteral("CODIGO_FORNECEDOR;")));
    QCOMPARE(fx->arquivosNaPasta(), QStringList());
    fx->executa(filtros() << QStringLiteral("-o") << csv);
    QCOMPARE(r.saida.toUtf8(), lerArquivo(csv));
    fx->limpaPasta();

    // PDF and xlsx need a file.
    for (const char *formato : {"pdf", "xlsx"}) {
        const ResultadoCli u = fx->executa(filtros() << QStringLiteral("--formato") << QLatin1String(formato)
                                                     << QStringLiteral("-o") << QStringLiteral("-"));
        QCOMPARE(u.codigo, Uso);
        QCOMPARE(u.erros, QStringLiteral("vorta_report_cli: A saída padrão (-o -) só recebe CSV: PDF e xlsx precisam "
                                         "de um arquivo.\nUse --help para ver as opções.\n"));
        QCOMPARE(u.saida, QString());
    }
    QCOMPARE(fx->arquivosNaPasta(), QStringList());
}

// --- values the run cannot take ---------------------------------------------------------------------

void TstCliFaults::valorRecusado_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("ambiente");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensagem");   // standard error, whole
    const QString uso = QStringLiteral("vorta_report_cli: %1\nUse --help para ver as opções.\n");
    QTest::newRow("company code past the integer range")
        << QStringList{"--empresa", "4294967297"} << QStringList() << Uso
        << uso.arg("Valor inválido para --empresa: \"4294967297\" (o código de empresa vai até 2147483647).");
    QTest::newRow("session company past the integer range")
        << QStringList{"--empresa-sessao=2147483648"} << QStringList() << Uso
        << uso.arg("Valor inválido para --empresa-sessao: \"2147483648\" (o código de empresa vai até 2147483647).");
    QTest::newRow("session company the login may not see")
        << QStringList{"--empresa-sessao", "4"} << QStringList() << Recusado
        << QStringLiteral("Empresa da sessão 4 não encontrada entre as empresas permitidas.\n");
    // 0 is "every company" for the listing, never a session's company.
    QTest::newRow("session company 0")
        << QStringList{"--empresa-sessao", "0"} << QStringList() << Recusado
        << QStringLiteral("Empresa da sessão 0 não encontrada entre as empresas permitidas.\n");
    QTest::newRow("session company 0 from the environment")
        << QStringList() << QStringList{"VORTA_EMPRESA=0"} << Recusado
        << QStringLiteral("Empresa da sessão 0 não encontrada entre as empresas permitidas.\n");
    QTest::newRow("session company from the environment, not permitted")
        << QStringList() << QStringList{"VORTA_EMPRESA=4"} << Recusado
        << QStringLiteral("Empresa da sessão 4 não encontrada entre as empresas permitidas.\n");
    QTest::newRow("session company from the environment, not a number")
        << QStringList() << QStringList{"VORTA_EMPRESA=abc"} << Uso
        << QStringLiteral("VORTA_EMPRESA=\"abc\" não é um código de empresa.\n");
    QTest::newRow("first day of the calendar")
        << QStringList{"--data-inicial", "01/01/0001"} << QStringList() << Uso
        << uso.arg("Data fora do intervalo aceito para --data-inicial: \"01/01/0001\" (de 14/09/1752 a 31/12/9999).");
    QTest::newRow("the day before the window's first")
        << QStringList{"--data-base", "13/09/1752"} << QStringList() << Uso
        << uso.arg("Data fora do intervalo aceito para --data-base: \"13/09/1752\" (de 14/09/1752 a 31/12/9999).");
    QTest::newRow("settings file missing")
        << QStringList() << QStringList{"VORTA_DB_SETTINGS=/nao/existe/credentials.ini"} << Banco
        << QStringLiteral("Erro no banco de dados: O arquivo de conexão \"/nao/existe/credentials.ini\" "
                          "(VORTA_DB_SETTINGS) não existe.\n");
    QTest::newRow("settings file is a folder")
        << QStringList() << QStringList{"VORTA_DB_SETTINGS=/tmp"} << Banco
        << QStringLiteral("Erro no banco de dados: Não foi possível ler o arquivo de conexão \"/tmp\" "
                          "(VORTA_DB_SETTINGS): não é um arquivo comum.\n");
    const QString ini = configuracoes.filePath(QStringLiteral("porta.ini"));
    grava(ini, "[database]\nhost=127.0.0.1\nport=5432x\n");
    QTest::newRow("port in the settings file that is no number")
        << QStringList() << QStringList{QStringLiteral("VORTA_DB_SETTINGS=") + ini} << Banco
        << QStringLiteral("Erro no banco de dados: A porta \"5432x\" do arquivo de conexão \"%1\" não é um número de "
                          "1 a 65535.\n").arg(ini);
    QTest::newRow("port that is no number")
        << QStringList() << QStringList{"VORTA_DB_PORT=abc"} << Banco
        << QStringLiteral("Erro no banco de dados: VORTA_DB_PORT=\"abc\" não é um número de porta (1 a 65535).\n");
    QTest::newRow("port out of range")
        << QStringList() << QStringList{"VORTA_DB_PORT=70000"} << Banco
        << QStringLiteral("Erro no banco de dados: VORTA_DB_PORT=\"70000\" não é um número de porta (1 a 65535).\n");
}

void TstCliFaults::valorRecusado()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, ambiente);
    QFETCH(int, codigo);
    QFETCH(QString, mensagem);
    const QString destino = fx->arquivo(QStringLiteral("r.pdf"));
    grava(destino, "versão anterior");
    const ResultadoCli r = fx->executa(args << QStringLiteral("-o") << destino, ambiente);
    QCOMPARE(r.codigo, codigo);
    QCOMPARE(r.erros, mensagem);
    QCOMPARE(fx->arquivosNaPasta(), QStringList{QStringLiteral("r.pdf")});
    QCOMPARE(lerArquivo(destino), QByteArray("versão anterior"));
}

// --- interruptions ---------------------------------------------------------------------------------

void TstCliFaults::sinalNoMeio_data()
{
    QTest::addColumn<int>("sinal");
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("SIGTERM, pdf") << int(SIGTERM) << "s.pdf";
    QTest::newRow("SIGINT, csv") << int(SIGINT) << "s.csv";
    QTest::newRow("SIGHUP, xlsx") << int(SIGHUP) << "s.xlsx";
}

void TstCliFaults::sinalNoMeio()
{
    QFETCH(int, sinal);
    QFETCH(QString, arquivo);
    const QString destino = fx->arquivo(arquivo);
    grava(destino, "versão anterior");
    // The listing's statement waits for a table the test holds, so the run
    // is at a known point, its temporary file there, when the signal comes.
    TabelaTravada trava(fx->db().databaseName(), QStringLiteral("vorta_fin.adiantamento_fornecedor"));
    QVERIFY(trava.travada());
    const QString aplicacao = nomeDeAplicacao("sinal");
    QProcess p;
    fx->prepara(p, {QStringLiteral("PGAPPNAME=") + aplicacao});
    p.start(QStringLiteral(VORTA_REPORT_CLI), filtros() << QStringLiteral("-o") << destino);
    QVERIFY(esperaBackend(fx->db().connectionName(), aplicacao, QStringLiteral("wait_event_type = 'Lock'"), p) > 0);
    QCOMPARE(temporarios(fx->pasta()).size(), 1);

    QVERIFY(::kill(pid_t(p.processId()), sinal) == 0);
    const ResultadoCli r = CliFixture::resultado(p);
    QCOMPARE(r.codigo, 128 + sinal);
    QCOMPARE(fx->arquivosNaPasta(), QStringList{arquivo});
    QCOMPARE(lerArquivo(destino), QByteArray("versão anterior"));
}

// --- the connection lost while rows stream -----------------------------------------------------------

void TstCliFaults::conexaoPerdidaDuranteAsLinhas_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("csv") << "linhas.csv";
    QTest::newRow("pdf") << "linhas.pdf";
}

void TstCliFaults::conexaoPerdidaDuranteAsLinhas()
{
    QFETCH(QString, arquivo);
    if (!grande) {
        // Enough rows that the server waits for the runner to read them.
        grande = std::make_unique<TestDatabase>(QStringLiteral("grande"));
        QProcess g;
        g.setProcessChannelMode(QProcess::MergedChannels);
        g.start(QStringLiteral("bash"), {TestDatabase::sourceDir() + QStringLiteral("/erpdb/generate.sh"),
                                         grande->databaseName(), QStringLiteral("20000")});
        QVERIFY(g.waitForFinished(300000));
        QVERIFY2(g.exitCode() == 0, g.readAll().constData());
    }
    FiltrosCli f;
    f.inicial = QDate(2000, 1, 1);
    f.final_ = QDate(2030, 12, 31);
    const QString aplicacao = nomeDeAplicacao("conexao");
    QProcess p;
    fx->prepara(p, {QStringLiteral("VORTA_DB_NAME=") + grande->databaseName(), QStringLiteral("PGAPPNAME=") + aplicacao});
    p.start(QStringLiteral(VORTA_REPORT_CLI), f.opcoes() << QStringLiteral("-o") << fx->arquivo(arquivo));

    // The server blocked on sending rows the runner has not read yet.
    QString visto;
    const int backend = esperaBackend(grande->connectionName(), aplicacao,
                                      QStringLiteral("wait_event = 'ClientWrite'"), p, &visto);
    QVERIFY2(backend > 0, qPrintable(QStringLiteral("the runner's backend was never seen sending rows; last seen: ")
                                     + visto));
    QSqlQuery termina(QSqlDatabase::database(grande->connectionName()));
    termina.prepare(QStringLiteral("SELECT pg_terminate_backend(?)"));
    termina.addBindValue(backend);
    QVERIFY(termina.exec() && termina.next() && termina.value(0).toBool());

    const ResultadoCli r = CliFixture::resultado(p);
    QVERIFY2(r.codigo == Banco, qPrintable(QStringLiteral("exit %1: %2").arg(r.codigo).arg(r.erros)));
    const QString prefixo = QStringLiteral("Erro no banco de dados: ");
    QVERIFY2(r.erros.startsWith(prefixo) && r.erros.trimmed().size() > prefixo.size() + 5, qPrintable(r.erros));
    QCOMPARE(fx->arquivosNaPasta(), QStringList());
}

QTEST_GUILESS_MAIN(TstCliFaults)
#include "tst_cli_faults.moc"
