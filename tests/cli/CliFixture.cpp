#include "CliFixture.h"

#include "platform/db/Query.h"
#include "session/UtilRotinas.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>
#include <dirent.h>
#include <unistd.h>

namespace {

QString data(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString numero(double v)
{
    return QString::number(qint64(v));
}

QStringList statement(const QString &name)
{
    QFile file(QStringLiteral(":/supplier_advances/sql/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("statement %s not found", qPrintable(name));
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

} // namespace

QStringList FiltrosCli::opcoes() const
{
    QStringList o{QStringLiteral("--empresa"), QString::number(empresa),
                  QStringLiteral("--data-inicial"), data(inicial),
                  QStringLiteral("--data-final"), data(final_),
                  QStringLiteral("--data-base"), data(base),
                  QStringLiteral("--fornecedor"), numero(fornecedor),
                  QStringLiteral("--conta-contabil"), numero(empenho),
                  QStringLiteral("--ordem-venda"), numero(ordemVenda),
                  QStringLiteral("--ano-ordem-compra"), numero(anoOrdemCompra),
                  QStringLiteral("--ordem-compra"), numero(numeroOrdemCompra),
                  pendentes ? QStringLiteral("--pendentes") : QStringLiteral("--sem-pendentes"),
                  compensados ? QStringLiteral("--compensados") : QStringLiteral("--sem-compensados"),
                  analitico ? QStringLiteral("--analitico") : QStringLiteral("--sintetico"),
                  alfabetica ? QStringLiteral("--alfabetica") : QStringLiteral("--numerica")};
    if (rede)
        o << QStringLiteral("--rede");
    return o;
}

CliFixture::CliFixture()
    : m_db(std::make_unique<TestDatabase>(QStringLiteral("host"))),
      m_database(std::make_unique<Database>(QStringLiteral("Data_Base"))),
      m_pasta(std::make_unique<QTemporaryDir>())
{
    m_database->attach(QStringLiteral("host"));
}

CliFixture::~CliFixture()
{
    m_database.reset();
    m_db.reset();
}

QString CliFixture::pasta() const
{
    return m_pasta->path();
}

void CliFixture::limpaPasta() const
{
    // By the names' bytes: names that are not valid UTF-8 go too.
    const QByteArray caminho = QFile::encodeName(pasta());
    DIR *d = ::opendir(caminho.constData());
    if (!d)
        return;
    while (dirent *e = ::readdir(d)) {
        if (e->d_type != DT_DIR)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

QStringList CliFixture::arquivosNaPasta() const
{
    return QDir(pasta()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void CliFixture::prepara(QProcess &p, const QStringList &ambiente) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The connection travels as settings, never on the command line.
    env.insert(QStringLiteral("VORTA_DB_SETTINGS"),
               TestDatabase::sourceDir() + QStringLiteral("/build/pg/credentials.ini"));
    env.insert(QStringLiteral("VORTA_DB_NAME"), m_db->databaseName());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("VORTA_EMPRESA"));
    for (const QString &par : ambiente) {
        const qsizetype igual = par.indexOf(u'=');
        env.insert(par.left(igual), par.mid(igual + 1));
    }
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(pasta());
}

ResultadoCli CliFixture::resultado(QProcess &p)
{
    ResultadoCli r;
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        qWarning("vorta_report_cli did not finish");
        return r;
    }
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}

ResultadoCli CliFixture::executa(const QStringList &argumentos, const QStringList &ambiente) const
{
    QProcess p;
    prepara(p, ambiente);
    p.start(QStringLiteral(VORTA_REPORT_CLI), argumentos);
    return resultado(p);
}

Linhas CliFixture::linhas(const QString &instrucao, const FiltrosCli &f) const
{
    Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql(statement(instrucao));
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(f.empresa);
    q.paramByName(QStringLiteral("codigo_fornecedor")).setAsFloat(f.fornecedor);
    q.paramByName(QStringLiteral("empenho")).setAsFloat(f.empenho);
    q.paramByName(QStringLiteral("data_inicial")).setAsDate(f.inicial);
    q.paramByName(QStringLiteral("data_final")).setAsDate(f.final_);
    q.paramByName(QStringLiteral("data_base")).setAsDate(f.base);
    q.paramByName(QStringLiteral("filtra_rede")).setAsFloat(f.rede ? 1 : 0);
    q.paramByName(QStringLiteral("pendente")).setAsString(f.pendentes ? QStringLiteral("S") : QStringLiteral("N"));
    q.paramByName(QStringLiteral("compensado")).setAsString(f.compensados ? QStringLiteral("S") : QStringLiteral("N"));
    q.beforeOpen = [instrucao, f](Query &query) {
        HabilitaBlocoSQL(query, {QStringLiteral("ORDEM_NUMERICA")}, !f.alfabetica);
        HabilitaBlocoSQL(query, {QStringLiteral("ORDEM_ALFABETICA")}, f.alfabetica);
        if (instrucao == QLatin1String("Q_SubRelatorio"))
            return;
        HabilitaBlocoSQL(query, {QStringLiteral("ORDEM_COMPRA")}, f.numeroOrdemCompra > 0);
        HabilitaBlocoSQL(query, {QStringLiteral("ORDEM_VENDA")}, f.ordemVenda > 0);
        query.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setAsFloat(f.numeroOrdemCompra);
        query.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setAsFloat(f.anoOrdemCompra);
        query.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsFloat(f.ordemVenda);
    };
    q.open();
    Linhas l;
    for (int c = 0; c < q.fieldCount(); ++c)
        l.colunas << q.fieldName(c).toUpper();
    for (int r = 0; r < q.recordCount(); ++r) {
        QVector<QVariant> linha(q.fieldCount());
        for (int c = 0; c < q.fieldCount(); ++c)
            linha[c] = q.valueAt(r, c);
        l.valores.push_back(std::move(linha));
    }
    return l;
}

QByteArray CliFixture::programa(const QString &nome, const QStringList &argumentos)
{
    QProcess p;
    p.start(nome, argumentos);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(nome), p.readAllStandardError().constData());
        return {};
    }
    return p.readAllStandardOutput();
}
