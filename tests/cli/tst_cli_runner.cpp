// vorta_report_cli run as a separate process on a fresh demo database: the
// listings to PDF, CSV and xlsx compared with the report's statements run in
// the test for the same filters; the window's refusals, usage, database and
// output errors with their exit codes, and that a failed run leaves no file.
#include "CliFixture.h"
#include "TestLocale.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>
#include <sys/stat.h>

namespace {

// Exit codes as --help lists them.
constexpr int Ok = 0, Uso = 2, Recusado = 3, Banco = 4, Arquivo = 5;

QString texto(const QString &pdf)
{
    return QString::fromUtf8(CliFixture::programa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf,
                                                                                QStringLiteral("-")}));
}

QString info(const QString &pdf)
{
    return QString::fromUtf8(CliFixture::programa(QStringLiteral("pdfinfo"), {pdf}));
}

int paginas(const QString &pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// An amount as the layouts print it ("#,0.00": thousands ".", decimals ",").
QString valor(double v)
{
    return QLocale().toString(v, 'f', 2);
}

QString lerArquivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// RFC 4180 reading with ';': quoted fields may hold ';', quotes and breaks.
QList<QStringList> leCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

bool numerico(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

// A CSV field against the statement's value: numbers read back from the
// decimal comma, dates from dd/mm/yyyy[ hh:mm:ss], texts as they are.
QString confere(const QString &campo, const QVariant &esperado)
{
    if (esperado.isNull())
        return campo.isEmpty() ? QString() : QStringLiteral("expected empty, got '%1'").arg(campo);
    if (numerico(esperado)) {
        if (campo.contains(u'.'))
            return QStringLiteral("number with a dot: '%1'").arg(campo);
        bool ok = false;
        const double lido = QString(campo).replace(u',', u'.').toDouble(&ok);
        const double e = esperado.toDouble();
        if (!ok || std::abs(lido - e) > 1e-9 * std::max(1.0, std::abs(e)))
            return QStringLiteral("number '%1' != %2").arg(campo).arg(e, 0, 'g', 17);
        return {};
    }
    if (esperado.typeId() == QMetaType::QDate) {
        const QDate d = QDate::fromString(campo, QStringLiteral("dd/MM/yyyy"));
        return d == esperado.toDate() ? QString() : QStringLiteral("date '%1' != %2").arg(campo, esperado.toString());
    }
    if (esperado.typeId() == QMetaType::QDateTime) {
        const QDateTime e = esperado.toDateTime();
        const QDateTime d = e.time() == QTime(0, 0)
                                ? QDateTime(QDate::fromString(campo, QStringLiteral("dd/MM/yyyy")), QTime(0, 0))
                                : QDateTime::fromString(campo, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        return d.date() == e.date() && d.time() == e.time()
                   ? QString()
                   : QStringLiteral("date-time '%1' != %2").arg(campo, e.toString(Qt::ISODate));
    }
    return campo == esperado.toString() ? QString()
                                        : QStringLiteral("text '%1' != '%2'").arg(campo, esperado.toString());
}

double soma(const Linhas &l, const QString &coluna)
{
    const int c = l.coluna(coluna);
    double s = 0;
    for (const auto &r : l.valores)
        s += r[c].toDouble();
    return s;
}

QDate dataDoServidor()
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("host")));
    q.exec(QStringLiteral("SELECT CURRENT_DATE"));
    q.next();
    return q.value(0).toDate();
}

} // namespace

class TstCliRunner : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<CliFixture> fx;
    FiltrosCli tudo() const { return FiltrosCli{}; }   // every company, 2026, pending and settled

private slots:
    void initTestCase()
    {
        useBrazilianLocale();
        fx = std::make_unique<CliFixture>();
    }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->limpaPasta(); }

    void pdfDasListagens_data();
    void pdfDasListagens();
    void csvIgualAsInstrucoes_data();
    void csvIgualAsInstrucoes();
    void xlsxTipado_data();
    void xlsxTipado();
    void padroesDaJanela();
    void filtroRecusado_data();
    void filtroRecusado();
    void erroDeUso_data();
    void erroDeUso();
    void ajuda();
    void erroDeConexao();
    void instrucaoRecusadaPeloBanco();
    void erroDeSaida_data();
    void erroDeSaida();
    void progresso_data();
    void progresso();
};

// --- PDF ------------------------------------------------------------------------------------

void TstCliRunner::pdfDasListagens_data()
{
    QTest::addColumn<bool>("analitico");
    QTest::newRow("analytic") << true;
    QTest::newRow("synthetic") << false;
}

void TstCliRunner::pdfDasListagens()
{
    QFETCH(bool, analitico);
    FiltrosCli f = tudo();
    f.analitico = analitico;
    const QString pdf = fx->arquivo(analitico ? QStringLiteral("analitico.pdf") : QStringLiteral("sintetico.pdf"));
    {
        // An older report of the same name is replaced only by a complete one.
        QFile antigo(pdf);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("relatório anterior");
    }
    const ResultadoCli r = fx->executa(f.opcoes() << QStringLiteral("-o") << pdf);
    QCOMPARE(r.codigo, Ok);
    QCOMPARE(r.erros, QString());   // not a terminal and no --progresso: quiet
    QCOMPARE(fx->arquivosNaPasta(), QStringList{QFileInfo(pdf).fileName()});

    const QString pi = info(pdf);
    QVERIFY2(pi.contains(QLatin1String("Page size:       842 x 595 pts (A4)")), qPrintable(pi));   // A4 landscape
    const QString t = texto(pdf);
    QVERIFY(paginas(pdf) >= 1);
    QVERIFY(t.contains(QStringLiteral("FIN081")));
    QVERIFY(t.contains(QStringLiteral("Usuário: vorta_app")));
    QVERIFY(t.contains(QStringLiteral("Período:01/01/2026 a 31/12/2026"))
            || t.contains(QStringLiteral("Período: 01/01/2026 a 31/12/2026")));

    if (analitico) {
        QVERIFY(t.contains(QStringLiteral("Acompanhamento de Adiantamento a Fornecedores - Analítico")));
        const Linhas mestre = fx->linhas(QStringLiteral("Q_Relatorio"), f);
        QVERIFY(mestre.valores.size() >= 10);
        // Every advance, every supplier's group with its advance total.
        QHash<QString, double> porFornecedor;
        for (const auto &row : mestre.valores) {
            QVERIFY2(t.contains(row[mestre.coluna("NUMERO_TITULO")].toString()),
                     qPrintable(row[mestre.coluna("NUMERO_TITULO")].toString()));
            porFornecedor[row[mestre.coluna("DESCRICAO_FORNECEDOR")].toString()] +=
                row[mestre.coluna("VALOR_ADIANTAMENTO")].toDouble();
        }
        for (auto it = porFornecedor.cbegin(); it != porFornecedor.cend(); ++it) {
            QVERIFY2(t.contains(QStringLiteral("Fornecedor: ") + it.key()), qPrintable(it.key()));
            QVERIFY2(t.contains(valor(it.value())), qPrintable(it.key() + u' ' + valor(it.value())));
        }
        // The summary: grand totals of advances, compensated and reimbursed.
        const QRegularExpression total(QStringLiteral("\\bTOTAL\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)"));
        const QRegularExpressionMatch m = total.match(t);
        QVERIFY2(m.hasMatch(), qPrintable(t.right(600)));
        QCOMPARE(m.captured(1), valor(soma(mestre, "VALOR_ADIANTAMENTO")));
        QCOMPARE(m.captured(2), valor(soma(mestre, "T_COMPENSADO")));
        QCOMPARE(m.captured(3), valor(soma(mestre, "T_RESARCIDO")));
        // Movement documents of the sub-report.
        const Linhas mov = fx->linhas(QStringLiteral("Q_SubRelatorio"), f);
        for (const auto &row : mov.valores) {
            const QString doc = row[mov.coluna("DOC")].toString();
            if (doc.startsWith(QLatin1String("NF - ")) || doc.startsWith(QLatin1String("TIT - ")))
                QVERIFY2(t.contains(doc), qPrintable(doc));
        }
    } else {
        QVERIFY(t.contains(QStringLiteral("Acompanhamento de Adiantamento a Fornecedores - Sintético")));
        const Linhas s = fx->linhas(QStringLiteral("Q_RelatorioSintetico"), f);
        QVERIFY(s.valores.size() >= 10);
        for (const auto &row : s.valores)
            QVERIFY2(t.contains(row[s.coluna("DESCRICAO_FORNECEDOR")].toString()),
                     qPrintable(row[s.coluna("DESCRICAO_FORNECEDOR")].toString()));
        const QRegularExpression total(QStringLiteral("\\bTOTAL\\s+(\\S+)\\s+(\\S+ %)\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)"));
        const QRegularExpressionMatch m = total.match(t);
        QVERIFY2(m.hasMatch(), qPrintable(t.right(600)));
        QCOMPARE(m.captured(1), valor(soma(s, "VALOR_ADIANTAMENTO")));
        QCOMPARE(m.captured(2), QStringLiteral("100,00 %"));
        QCOMPARE(m.captured(3), valor(soma(s, "COMPENSADO")));
        QCOMPARE(m.captured(4), valor(soma(s, "RESARCIDO")));
        QCOMPARE(m.captured(5), valor(soma(s, "SALDO")));
    }
}

// --- CSV ------------------------------------------------------------------------------------

void TstCliRunner::csvIgualAsInstrucoes_data()
{
    QTest::addColumn<FiltrosCli>("f");
    QTest::addColumn<bool>("vazia");
    FiltrosCli f;
    QTest::newRow("analytic, everything") << f << false;
    f.analitico = false;
    QTest::newRow("synthetic, everything") << f << false;
    f.alfabetica = true;
    QTest::newRow("synthetic, alphabetic") << f << false;
    f = FiltrosCli{};
    f.compensados = false;
    f.empresa = 1;
    QTest::newRow("analytic, company 1, pending") << f << false;
    f = FiltrosCli{};
    f.fornecedor = 1;
    f.rede = true;
    QTest::newRow("analytic, supplier network") << f << false;
    f = FiltrosCli{};
    f.empresa = 1;
    f.anoOrdemCompra = 2026;
    f.numeroOrdemCompra = 1001;
    QTest::newRow("analytic, purchase order") << f << false;
    f = FiltrosCli{};
    f.empresa = 1;
    f.ordemVenda = 5001;
    f.analitico = false;
    QTest::newRow("synthetic, sales order") << f << false;
    f = FiltrosCli{};
    f.empenho = 101;
    QTest::newRow("analytic, commitment") << f << false;
    f = FiltrosCli{};
    f.anoOrdemCompra = 0;
    f.numeroOrdemCompra = 1001;   // year 0: the check accepts that number in any year,
    QTest::newRow("purchase order of any year") << f << true;   // the statement wants year 0
    f = FiltrosCli{};
    f.inicial = f.final_ = QDate(2026, 3, 2);   // one day is a period
    QTest::newRow("one-day period") << f << false;
    f = FiltrosCli{};
    f.pendentes = f.compensados = false;
    QTest::newRow("neither pending nor settled") << f << true;
}

void TstCliRunner::csvIgualAsInstrucoes()
{
    QFETCH(FiltrosCli, f);
    QFETCH(bool, vazia);
    const QString csv = fx->arquivo(QStringLiteral("listagem.csv"));
    const ResultadoCli r = fx->executa(f.opcoes() << QStringLiteral("-o") << csv);
    QCOMPARE(r.codigo, Ok);
    QCOMPARE(r.erros, QString());

    const QByteArray bytes = lerArquivo(csv).toUtf8();
    QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "UTF-8 without BOM");
    QVERIFY(!bytes.contains('\r'));
    const QList<QStringList> lidas = leCsv(lerArquivo(csv));
    const Linhas esperado =
        fx->linhas(f.analitico ? QStringLiteral("Q_Relatorio") : QStringLiteral("Q_RelatorioSintetico"), f);
    QVERIFY(!lidas.isEmpty());
    QCOMPARE(lidas.first(), esperado.colunas);
    QCOMPARE(lidas.size() - 1, qsizetype(esperado.valores.size()));
    QCOMPARE(esperado.valores.empty(), vazia);
    for (qsizetype i = 1; i < lidas.size(); ++i) {
        const QStringList &linha = lidas[i];
        QCOMPARE(linha.size(), esperado.colunas.size());
        for (qsizetype c = 0; c < linha.size(); ++c) {
            const QString erro = confere(linha[c], esperado.valores[size_t(i - 1)][c]);
            QVERIFY2(erro.isEmpty(), qPrintable(QStringLiteral("row %1 %2: %3").arg(i).arg(esperado.colunas[c], erro)));
        }
    }
}

// --- xlsx -----------------------------------------------------------------------------------

void TstCliRunner::xlsxTipado_data()
{
    QTest::addColumn<bool>("analitico");
    QTest::newRow("analytic") << true;
    QTest::newRow("synthetic") << false;
}

void TstCliRunner::xlsxTipado()
{
    QFETCH(bool, analitico);
    FiltrosCli f = tudo();
    f.analitico = analitico;
    const QString xlsx = fx->arquivo(QStringLiteral("listagem.xlsx"));
    const ResultadoCli r = fx->executa(f.opcoes() << QStringLiteral("-o") << xlsx);
    QCOMPARE(r.codigo, Ok);
    QCOMPARE(fx->arquivosNaPasta(), QStringList{QStringLiteral("listagem.xlsx")});

    const QByteArray json = CliFixture::programa(QStringLiteral("/usr/bin/python3"), {QStringLiteral(LE_XLSX), xlsx});
    const QJsonObject doc = QJsonDocument::fromJson(json).object();
    QCOMPARE(doc.value("sheets").toArray().first().toString(),
             analitico ? QStringLiteral("Analítico") : QStringLiteral("Sintético"));
    QCOMPARE(doc.value("frozen").toString(), QStringLiteral("A2"));
    QVERIFY(doc.value("bold_header").toBool());
    const QJsonArray rows = doc.value("rows").toArray();
    const Linhas esperado =
        fx->linhas(analitico ? QStringLiteral("Q_Relatorio") : QStringLiteral("Q_RelatorioSintetico"), f);
    QCOMPARE(rows.size(), qsizetype(esperado.valores.size()) + 1);
    const QJsonArray titulos = rows.first().toArray();
    for (qsizetype c = 0; c < esperado.colunas.size(); ++c)
        QCOMPARE(titulos[c].toArray()[1].toString(), esperado.colunas[c]);
    int datas = 0;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QJsonArray linha = rows[i].toArray();
        for (qsizetype c = 0; c < esperado.colunas.size(); ++c) {
            const QVariant e = esperado.valores[size_t(i - 1)][c];
            const QJsonArray cell = c < linha.size() ? linha[c].toArray() : QJsonArray{"none", QJsonValue(), ""};
            const QString tipo = cell[0].toString();
            const QString onde = QStringLiteral("row %1 %2").arg(i).arg(esperado.colunas[c]);
            if (e.isNull() || (e.typeId() == QMetaType::QString && e.toString().isEmpty())) {
                QVERIFY2(tipo == QLatin1String("none"), qPrintable(onde));
            } else if (numerico(e)) {
                QVERIFY2(tipo == QLatin1String("number"), qPrintable(onde + u' ' + tipo));
                QVERIFY2(std::abs(cell[1].toDouble() - e.toDouble()) <= 1e-9 * std::max(1.0, std::abs(e.toDouble())),
                         qPrintable(onde));
            } else if (e.typeId() == QMetaType::QDate || e.typeId() == QMetaType::QDateTime) {
                QVERIFY2(tipo == QLatin1String("datetime"), qPrintable(onde + u' ' + tipo));
                const QDateTime lido = QDateTime::fromString(cell[1].toString(), Qt::ISODate);
                const QDateTime dt = e.typeId() == QMetaType::QDate ? QDateTime(e.toDate(), QTime(0, 0))
                                                                     : e.toDateTime();
                QCOMPARE(lido.date(), dt.date());
                QCOMPARE(lido.time(), dt.time());
                QVERIFY(cell[2].toString().startsWith(QLatin1String("dd/mm/yyyy")));
                ++datas;
            } else {
                QVERIFY2(tipo == QLatin1String("text"), qPrintable(onde + u' ' + tipo));
                QCOMPARE(cell[1].toString(), e.toString());
            }
        }
    }
    QVERIFY(datas > 0);
}

// --- defaults ---------------------------------------------------------------------------------

void TstCliRunner::padroesDaJanela()
{
    // Only the first day given: the company is the session's, the last day
    // and the base date the server's, the year the clock's; pending only,
    // numeric order. The listing's own caption columns show the bound values.
    const QDate hoje = dataDoServidor();
    for (int empresaSessao : {1, 2}) {
        const QString csv = fx->arquivo(QStringLiteral("padroes.csv"));
        const ResultadoCli r = fx->executa({"--analitico", "--data-inicial", "01/01/2026", "-o", csv},
                                           {QStringLiteral("VORTA_EMPRESA=%1").arg(empresaSessao)});
        QCOMPARE(r.codigo, Ok);
        FiltrosCli f;
        f.empresa = empresaSessao;
        f.final_ = f.base = hoje;
        f.compensados = false;
        const Linhas esperado = fx->linhas(QStringLiteral("Q_Relatorio"), f);
        QVERIFY(!esperado.valores.empty());
        const QList<QStringList> lidas = leCsv(lerArquivo(csv));
        QCOMPARE(lidas.size() - 1, qsizetype(esperado.valores.size()));
        const int chave = esperado.coluna("CHAVE");
        for (size_t i = 0; i < esperado.valores.size(); ++i) {
            QCOMPARE(lidas[qsizetype(i) + 1][chave], esperado.valores[i][chave].toString());
            QCOMPARE(lidas[qsizetype(i) + 1][esperado.coluna("CODIGO_EMPRESA")], QString::number(empresaSessao));
            QCOMPARE(lidas[qsizetype(i) + 1][esperado.coluna("DATA_FINAL")], hoje.toString("dd/MM/yyyy"));
            QCOMPARE(lidas[qsizetype(i) + 1][esperado.coluna("DATA_BASE")], hoje.toString("dd/MM/yyyy"));
            QCOMPARE(lidas[qsizetype(i) + 1][esperado.coluna("P_ANO_ORDEM_COMPRA")],
                     QString::number(QDate::currentDate().year()));
        }
        fx->limpaPasta();
    }
    // The listing kind defaults to synthetic; --empresa-sessao wins over the environment.
    const QString csv = fx->arquivo(QStringLiteral("sintetico.csv"));
    const ResultadoCli r = fx->executa({"--data-inicial", "01/01/2026", "--empresa-sessao", "3", "-o", csv},
                                       {QStringLiteral("VORTA_EMPRESA=1")});
    QCOMPARE(r.codigo, Ok);
    const QList<QStringList> lidas = leCsv(lerArquivo(csv));
    QVERIFY(lidas.first().contains(QStringLiteral("PERCENTUAL")));
    const qsizetype empresa = lidas.first().indexOf(QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
    QVERIFY(lidas.size() > 1);
    QVERIFY2(lidas[1][empresa].startsWith(QStringLiteral("( 3 ) - ")), qPrintable(lidas[1][empresa]));
}

// --- refusals -----------------------------------------------------------------------------------

void TstCliRunner::filtroRecusado_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("mensagem");
    const QString periodo = QStringLiteral("A data inicial não pode ser maior que a final!");
    const QString ov = QStringLiteral("Ordem Venda não localizada! Por favor verifique!");
    QTest::newRow("reversed period") << QStringList{"--data-inicial", "10/02/2026", "--data-final", "09/02/2026"}
                                     << "r.pdf" << periodo;
    QTest::newRow("reversed period, csv") << QStringList{"--data-inicial", "10/02/2026", "--data-final", "09/02/2026",
                                                         "--analitico"}
                                          << "r.csv" << periodo;
    QTest::newRow("supplier that does not exist") << QStringList{"--fornecedor", "99999", "--analitico"} << "r.csv"
                                                  << QStringLiteral("Fornecedor inexistente!!");
    QTest::newRow("commitment that does not exist") << QStringList{"--conta-contabil", "999"} << "r.pdf"
                                                    << QStringLiteral("Empenho inexistente!!");
    QTest::newRow("inactive commitment") << QStringList{"--conta-contabil", "105", "--analitico"} << "r.xlsx"
                                         << QStringLiteral("Empenho Desativado!!");
    QTest::newRow("commitment not for finance") << QStringList{"--empenho", "106"} << "r.csv"
                                                << QStringLiteral("Empenho não ativado para Financeiro!!");
    QTest::newRow("inactive and not for finance: first check") << QStringList{"--empenho", "107"} << "r.pdf"
                                                               << QStringLiteral("Empenho Desativado!!");
    QTest::newRow("sales order of another company") << QStringList{"--empresa", "1", "--ordem-venda", "5003"}
                                                    << "r.pdf" << ov;
    QTest::newRow("sales order without contract") << QStringList{"--empresa", "1", "--ordem-venda", "5005"}
                                                  << "r.csv" << ov;
    QTest::newRow("sales order with every company") << QStringList{"--empresa", "0", "--ordem-venda", "5001"}
                                                    << "r.pdf" << ov;
    QTest::newRow("purchase order that does not exist") << QStringList{"--ordem-compra", "999"} << "r.pdf"
                                                        << QStringLiteral("Ordem inexistente !");
    QTest::newRow("purchase order of another year")
        << QStringList{"--ano-ordem-compra", "2025", "--ordem-compra", "1002", "--analitico"} << "r.pdf"
        << QStringLiteral("Ordem inexistente !");
    QTest::newRow("company not permitted") << QStringList{"--empresa", "4"} << "r.pdf"
                                           << QStringLiteral("Empresa 4 não encontrada entre as empresas permitidas.");
    // The field checks run in tab order before the period.
    QTest::newRow("commitment before period")
        << QStringList{"--data-inicial", "10/02/2026", "--data-final", "09/02/2026", "--empenho", "999"} << "r.pdf"
        << QStringLiteral("Empenho inexistente!!");
}

void TstCliRunner::filtroRecusado()
{
    QFETCH(QStringList, args);
    QFETCH(QString, arquivo);
    QFETCH(QString, mensagem);
    const QString destino = fx->arquivo(arquivo);
    {
        QFile antigo(destino);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("versão anterior");
    }
    const ResultadoCli r = fx->executa(args << QStringLiteral("-o") << destino);
    QCOMPARE(r.codigo, Recusado);
    QCOMPARE(r.erros, mensagem + u'\n');
    QCOMPARE(r.saida, QString());
    // Nothing written: the older file is untouched and no temporary file stays.
    QCOMPARE(lerArquivo(destino), QStringLiteral("versão anterior"));
    QCOMPARE(fx->arquivosNaPasta(), QStringList{arquivo});
}

// --- usage --------------------------------------------------------------------------------------

void TstCliRunner::erroDeUso_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("nothing") << QStringList{} << "Informe o arquivo de saída com -o ARQUIVO.";
    QTest::newRow("unknown option") << QStringList{"--todas", "-o", "x.pdf"} << "Opção desconhecida: --todas";
    QTest::newRow("bad date") << QStringList{"--data-final", "31/04/2026", "-o", "x.pdf"}
                              << "Data inválida para --data-final: \"31/04/2026\" (use dd/mm/aaaa).";
    QTest::newRow("bad code") << QStringList{"--fornecedor", "abc", "-o", "x.pdf"}
                              << "Valor inválido para --fornecedor: \"abc\" (informe um número inteiro).";
    QTest::newRow("two kinds") << QStringList{"--sintetico", "--analitico", "-o", "x.pdf"}
                               << "As opções --analitico e --sintetico não podem ser usadas juntas.";
    QTest::newRow("unknown extension") << QStringList{"-o", "x.doc"}
                                       << "Não foi possível deduzir o formato da extensão de \"x.doc\": use .pdf, "
                                          ".csv ou .xlsx, ou --formato.";
}

void TstCliRunner::erroDeUso()
{
    QFETCH(QStringList, args);
    QFETCH(QString, mensagem);
    const ResultadoCli r = fx->executa(args);
    QCOMPARE(r.codigo, Uso);
    QCOMPARE(r.erros, QStringLiteral("vorta_report_cli: ") + mensagem + QStringLiteral("\nUse --help para ver as opções.\n"));
    QCOMPARE(fx->arquivosNaPasta(), QStringList{});
}

void TstCliRunner::ajuda()
{
    // No database is needed for help: a wrong one must not matter.
    const ResultadoCli r = fx->executa({"--help"}, {QStringLiteral("VORTA_DB_NAME=nao_existe")});
    QCOMPARE(r.codigo, Ok);
    QCOMPARE(r.erros, QString());
    QVERIFY(r.saida.startsWith(QStringLiteral("Uso: vorta_report_cli [opções] -o ARQUIVO\n")));
    QVERIFY(r.saida.contains(QStringLiteral("Relatório de Acompanhamento de Adiantamentos a Fornecedores")));
    QVERIFY(r.saida.contains(QStringLiteral("Códigos de saída:")));
    QVERIFY(r.saida.contains(QStringLiteral("  3  filtro recusado")));
    QCOMPARE(fx->executa({"-h"}).saida, r.saida);
}

// --- failures -----------------------------------------------------------------------------------

void TstCliRunner::erroDeConexao()
{
    const QString pdf = fx->arquivo(QStringLiteral("x.pdf"));
    const ResultadoCli r = fx->executa({"-o", pdf}, {QStringLiteral("VORTA_DB_NAME=vorta_nao_existe")});
    QCOMPARE(r.codigo, Banco);
    QVERIFY2(r.erros.startsWith(QStringLiteral("Erro no banco de dados: Não foi possível conectar ao banco de dados "
                                               "\"vorta_nao_existe\"")),
             qPrintable(r.erros));
    QCOMPARE(fx->arquivosNaPasta(), QStringList{});

    // A wrong password: refused, and the password never shows.
    const QString segredo = QStringLiteral("senha-errada-7d1f");
    const ResultadoCli r2 = fx->executa({"-o", pdf}, {QStringLiteral("VORTA_DB_PASSWORD=") + segredo});
    QCOMPARE(r2.codigo, Banco);
    QVERIFY(!r2.erros.contains(segredo));
    QSettings ini(TestDatabase::sourceDir() + QStringLiteral("/build/pg/credentials.ini"), QSettings::IniFormat);
    const QString verdadeira = ini.value(QStringLiteral("database/password")).toString();
    QVERIFY(!verdadeira.isEmpty());
    QVERIFY(!r2.erros.contains(verdadeira));
    QCOMPARE(fx->arquivosNaPasta(), QStringList{});
}

void TstCliRunner::instrucaoRecusadaPeloBanco()
{
    // An occurrence whose COMPLEMENTO is no date fails the statement while
    // the report runs: database error, no file (also no partial PDF).
    QVERIFY(fx->db().runScript(QStringLiteral(
        "UPDATE vorta_fin.historico_ocorrencia SET complemento = 'sem data' WHERE id_historico_ocorrencia = 1;")));
    for (const QString &nome : {QStringLiteral("a.pdf"), QStringLiteral("a.csv")}) {
        const ResultadoCli r = fx->executa(tudo().opcoes() << QStringLiteral("-o") << fx->arquivo(nome));
        QCOMPARE(r.codigo, Banco);
        QVERIFY2(r.erros.startsWith(QStringLiteral("Erro no banco de dados: ")), qPrintable(r.erros));
        QCOMPARE(fx->arquivosNaPasta(), QStringList{});
    }
    QVERIFY(fx->db().runScript(QStringLiteral(
        "UPDATE vorta_fin.historico_ocorrencia SET complemento = '15.03.2026' WHERE id_historico_ocorrencia = 1;")));
}

void TstCliRunner::erroDeSaida_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("missing folder") << "nao/existe/x.pdf" << "a pasta não existe.";
    QTest::newRow("a folder") << "." << "é uma pasta.";
}

void TstCliRunner::erroDeSaida()
{
    QFETCH(QString, destino);
    QFETCH(QString, mensagem);
    const ResultadoCli r = fx->executa(tudo().opcoes() << QStringLiteral("--formato") << QStringLiteral("pdf")
                                                       << QStringLiteral("-o") << destino);
    QCOMPARE(r.codigo, Arquivo);
    QVERIFY2(r.erros.startsWith(QStringLiteral("Não foi possível gravar")), qPrintable(r.erros));
    QVERIFY2(r.erros.trimmed().endsWith(mensagem), qPrintable(r.erros));
    QCOMPARE(fx->arquivosNaPasta(), QStringList{});
}

void TstCliRunner::progresso_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<bool>("analitico");
    QTest::addColumn<QString>("etapa");
    QTest::newRow("analytic PDF") << "p.pdf" << true << "Gerando o relatório, registro";
    QTest::newRow("synthetic PDF") << "p.pdf" << false << "Gerando o relatório, registro";
    QTest::newRow("CSV") << "p.csv" << true << "Gravando linhas";
}

void TstCliRunner::progresso()
{
    QFETCH(QString, arquivo);
    QFETCH(bool, analitico);
    QFETCH(QString, etapa);
    FiltrosCli f = tudo();
    f.analitico = analitico;
    const ResultadoCli r = fx->executa(f.opcoes() << QStringLiteral("--progresso") << QStringLiteral("-o")
                                                  << fx->arquivo(arquivo));
    QCOMPARE(r.codigo, Ok);
    const qsizetype total =
        qsizetype(fx->linhas(analitico ? QStringLiteral("Q_Relatorio") : QStringLiteral("Q_RelatorioSintetico"), f)
                      .valores.size());
    const QStringList linhas = r.erros.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(linhas.contains(QStringLiteral("Consultando o banco de dados...")), qPrintable(r.erros));
    // The rows are read as they are written: the total shows at the end.
    QCOMPARE(linhas.last(), QStringLiteral("%1: %2 de %2").arg(etapa).arg(total));
    QVERIFY(!r.erros.contains(u'\r'));   // not a terminal: plain lines
}

QTEST_GUILESS_MAIN(TstCliRunner)
#include "tst_cli_runner.moc"
