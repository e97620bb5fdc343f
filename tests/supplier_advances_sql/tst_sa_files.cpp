// The listings' files as the runner writes them (the statement's rows and
// columns through the CSV and xlsx writers): the synthetic lines end with
// the company's code and name, so one supplier's lines in two companies can
// be told apart; the analytic line keeps the advance's whole list of
// purchase orders.
#include "StatementHarness.h"

#include "platform/output/ListingWriter.h"
#include "platform/output/OutputFile.h"
#include "platform/db/Query.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList linhasCsv(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The sheet's rows as texts (numbers without decimals when whole).
QList<QStringList> linhasXlsx(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import json,sys,openpyxl\n"
                            "ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                            "print(json.dumps([[('%g' % c.value) if isinstance(c.value,(int,float)) else "
                            "('' if c.value is None else str(c.value)) for c in r] for r in ws.iter_rows()],"
                            "ensure_ascii=False))"),
             arquivo});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning() << p.readAllStandardError();
    QList<QStringList> linhas;
    for (const QJsonValue &r : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList celulas;
        for (const QJsonValue &c : r.toArray())
            celulas << c.toString();
        linhas << celulas;
    }
    return linhas;
}

void csv(db::Query &q, const QString &arquivo)
{
    output::OutputFile saida(arquivo);
    output::writeCsv(q, saida);
    saida.commit();
}

void xlsx(const db::Query &q, const QString &arquivo)
{
    output::OutputFile saida(arquivo);
    output::writeXlsx(q, saida, QStringLiteral("Listagem"));
    saida.commit();
}

} // namespace

class TstSaFiles : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<StatementHarness> h;
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        h = std::make_unique<StatementHarness>();
        h->loadScenario(QStringLiteral("varios_registros"));
    }
    void cleanupTestCase() { h.reset(); }

    void syntheticCsvEndsWithTheCompany()
    {
        auto q = h->open(QStringLiteral("Q_RelatorioSintetico"), Filtros{});
        const QString arquivo = dir.filePath(QStringLiteral("sintetico.csv"));
        csv(*q, arquivo);
        const QStringList linhas = linhasCsv(arquivo);
        QCOMPARE(linhas.size(), 4);
        QVERIFY2(linhas[0].endsWith(QStringLiteral(";P_ANO_ORDEM_COMPRA;CODIGO_EMPRESA;RAZAO_EMPRESA")),
                 qPrintable(linhas[0]));
        // Supplier 9001 in companies 901 and 902, then 9002 in 901.
        QVERIFY2(linhas[1].startsWith(QStringLiteral("9001 - ZULU INSUMOS;"))
                     && linhas[1].endsWith(QStringLiteral(";901;EMPRESA TESTE UM")),
                 qPrintable(linhas[1]));
        QVERIFY2(linhas[2].startsWith(QStringLiteral("9001 - ZULU INSUMOS;"))
                     && linhas[2].endsWith(QStringLiteral(";902;EMPRESA TESTE DOIS")),
                 qPrintable(linhas[2]));
        QVERIFY2(linhas[3].endsWith(QStringLiteral(";901;EMPRESA TESTE UM")), qPrintable(linhas[3]));
    }

    void syntheticXlsxEndsWithTheCompany()
    {
        auto q = h->open(QStringLiteral("Q_RelatorioSintetico"), Filtros{});
        const QString arquivo = dir.filePath(QStringLiteral("sintetico.xlsx"));
        xlsx(*q, arquivo);
        const QList<QStringList> linhas = linhasXlsx(arquivo);
        QCOMPARE(linhas.size(), 4);
        QCOMPARE(linhas[0].mid(linhas[0].size() - 2), (QStringList{"CODIGO_EMPRESA", "RAZAO_EMPRESA"}));
        QCOMPARE(linhas[1].mid(linhas[1].size() - 2), (QStringList{"901", "EMPRESA TESTE UM"}));
        QCOMPARE(linhas[2].mid(linhas[2].size() - 2), (QStringList{"902", "EMPRESA TESTE DOIS"}));
        QCOMPARE(linhas[1].first(), linhas[2].first());
    }

    void analyticFilesKeepEveryPurchaseOrder()
    {
        auto q = h->open(QStringLiteral("Q_Relatorio"), Filtros{});
        const QString arquivoCsv = dir.filePath(QStringLiteral("analitico.csv"));
        const QString arquivoXlsx = dir.filePath(QStringLiteral("analitico.xlsx"));
        ::csv(*q, arquivoCsv);
        ::xlsx(*q, arquivoXlsx);
        const int coluna = int(linhasCsv(arquivoCsv).value(0).split(u';').indexOf(QStringLiteral("ORDEM_COMPRA")));
        QVERIFY(coluna >= 0);
        QCOMPARE(linhasCsv(arquivoCsv).value(1).split(u';').value(coluna), QStringLiteral("2024/9001, 2024/9002"));
        QCOMPARE(linhasXlsx(arquivoXlsx).value(1).value(coluna), QStringLiteral("2024/9001, 2024/9002"));
    }
};

QTEST_GUILESS_MAIN(TstSaFiles)
#include "tst_sa_files.moc"
