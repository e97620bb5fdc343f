// The reconciliation with the ledger (--conciliacao) run by the runner: a
// hand-worked book with every kind of difference, the agreement of its open
// balance with the analytic listing, and a ledger view that is missing or
// lacks a column.
#include "CliFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <cmath>

namespace {

// Every filter as an option, with the reconciliation as the layout.
QStringList reconciliationOptions(RunFilters f)
{
    f.layout = QStringLiteral("--conciliacao");
    return f.options();
}

// Company 7 holds the book: supplier 900 on the raw-material account A
// (commitment 901) and the freight account B (902), supplier 901 on A.
//   9001 10,000.00 (cost lines 901: 6,000, 902: 4,000: posted to A),
//        instalments 9901/1 3,000.00 (posted so) and 9901/2 2,000.00
//        (posted as 2,200.00)
//   9002  5,000.00 never posted
//   9003  4,000.00, instalment 9902/1 1,500.00 entered 20/12/2026, posted
//        05/01/2027
//   9004  2,500.00 on B, posted to A
//   9005    800.00 paid in 2025 (outside a 2026 period), posted so
//   9006  6,000.00 (supplier 901), instalment 9903/1 2,000.00: all posted so
//   MAN 77: 300.00 posted to A for supplier 900 by hand
const char *const Book = R"(
INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, cidade, uf)
VALUES (7, 'Laticínios Serra Azul Ltda', 'Serra Azul', '77.777.777/0001-77', 'Goiânia', 'GO');
INSERT INTO vorta.usuario_empresa (usuario, codigo_empresa) VALUES ('VORTA_APP', 7);
INSERT INTO vorta_fin.parametros (codigo_empresa, ocorrencia_adiantamento) VALUES (7, 7);
INSERT INTO vorta_mat.fornecedor (codigo_fornecedor, razao_social) VALUES (900, 'Fornecedor Conferido'), (901, 'Fornecedor Exato');
INSERT INTO vorta_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_grupo_empenho, conta_contabil)
VALUES (901, 'Adiantamentos - leite', 1, 1, 1, '9.1.1.01.001'), (902, 'Adiantamentos - fretes de leite', 1, 1, 1, '9.1.1.01.002');
INSERT INTO vorta_ctb.plano_contas VALUES ('9.1.1.01.001', 'Adiantamentos - leite', 'D'), ('9.1.1.01.002', 'Adiantamentos - fretes de leite', 'D');
INSERT INTO vorta_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
       situacao_aprovacao, data_emissao, data_vencimento, data_baixa, valor, codigo_indice, valor_fechamento_cambio, codigo_tipo_baixa)
VALUES (9001, 7, 900, 'AD-9001', 'A', 'A', '2026-02-09', '2026-02-10', '2026-02-10', 10000.00, 1, 0, 1),
       (9002, 7, 900, 'AD-9002', 'A', 'A', '2026-05-04', '2026-05-05', '2026-05-05', 5000.00, 1, 0, 1),
       (9003, 7, 900, 'AD-9003', 'A', 'A', '2026-05-31', '2026-06-01', '2026-06-01', 4000.00, 1, 0, 1),
       (9004, 7, 900, 'AD-9004', 'A', 'A', '2026-06-30', '2026-07-01', '2026-07-01', 2500.00, 1, 0, 1),
       (9005, 7, 900, 'AD-9005', 'A', 'A', '2025-05-31', '2025-06-01', '2025-06-01', 800.00, 1, 0, 1),
       (9006, 7, 901, 'AD-9006', 'A', 'A', '2026-02-28', '2026-03-01', '2026-03-01', 6000.00, 1, 0, 1);
INSERT INTO vorta_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, sequencial_titulo_pagar, codigo_empresa,
       codigo_fornecedor, valor_adiantamento, data_adiantamento)
SELECT sequencial_titulo_pagar, sequencial_titulo_pagar, 7, codigo_fornecedor, valor, data_emissao
  FROM vorta_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 9001 AND 9006;
INSERT INTO vorta_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, centro_custo, valor)
VALUES (99011, 9001, 902, '7.01', 4000.00), (99012, 9001, 901, '7.01', 6000.00), (99020, 9002, 901, '7.01', 5000.00),
       (99030, 9003, 901, '7.01', 4000.00), (99040, 9004, 902, '7.01', 2500.00), (99050, 9005, 901, '7.01', 800.00),
       (99060, 9006, 901, '7.01', 6000.00);
INSERT INTO vorta_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, serie,
       data_emissao, data_entrada, valor_total)
VALUES (9901, 7, 900, 551, '1', '2026-02-27', '2026-03-01', 5000.00),
       (9902, 7, 900, 552, '1', '2026-12-18', '2026-12-20', 1500.00),
       (9903, 7, 901, 553, '1', '2026-03-30', '2026-04-01', 2000.00);
INSERT INTO vorta_mat.vencimentos_nota (sequencial_nota_entrada, parcela, data_vencimento, valor, sequencial_titulo_pagar, valor_pago)
VALUES (9901, 1, '2026-03-10', 3000.00, 9001, 3000.00), (9901, 2, '2026-04-10', 2000.00, 9001, 2000.00),
       (9902, 1, '2026-12-30', 1500.00, 9003, 1500.00), (9903, 1, '2026-04-10', 2000.00, 9006, 2000.00);
INSERT INTO vorta_ctb.lancamento_contabil (id_lancamento_contabil, codigo_empresa, conta_contabil, data, debito, credito,
       codigo_fornecedor, chave_documento, historico)
VALUES (990001, 7, '9.1.1.01.001', '2026-02-10', 10000.00, 0, 900, 'ADT 9001', 'Adiantamento'),
       (990002, 7, '9.1.1.01.001', '2026-03-01', 0, 3000.00, 900, 'NFE 9901/1', 'Parcela'),
       (990003, 7, '9.1.1.01.001', '2026-04-10', 0, 2200.00, 900, 'NFE 9901/2', 'Parcela'),
       (990004, 7, '9.1.1.01.001', '2026-06-01', 4000.00, 0, 900, 'ADT 9003', 'Adiantamento'),
       (990005, 7, '9.1.1.01.001', '2027-01-05', 0, 1500.00, 900, 'NFE 9902/1', 'Parcela'),
       (990006, 7, '9.1.1.01.001', '2026-07-01', 2500.00, 0, 900, 'ADT 9004', 'Adiantamento'),
       (990007, 7, '9.1.1.01.001', '2025-06-01', 800.00, 0, 900, 'ADT 9005', 'Adiantamento'),
       (990008, 7, '9.1.1.01.001', '2026-08-01', 300.00, 0, 900, 'MAN 77', 'Ajuste manual'),
       (990009, 7, '9.1.1.01.001', '2026-03-01', 6000.00, 0, 901, 'ADT 9006', 'Adiantamento'),
       (990010, 7, '9.1.1.01.001', '2026-04-01', 0, 2000.00, 901, 'NFE 9903/1', 'Parcela');
)";

QList<QStringList> csvRows(const QByteArray &bytes)
{
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts))
        rows << line.split(u';');
    return rows;
}

double amount(const QString &text)
{
    return QString(text).replace(u',', u'.').toDouble();
}

} // namespace

class TestCliReconciliation : public CliTest
{
    Q_OBJECT

    // The hand book's company, 2026, pending and settled.
    static QStringList bookOptions(QDate start = {2026, 1, 1})
    {
        RunFilters f;
        f.company = 7;
        f.start = start;
        f.analytic = false;
        return reconciliationOptions(f);
    }

    // The runner's CSV for `options`, the header row taken off into `columns`.
    QList<QStringList> reconcile(const QStringList &options, QStringList *columns = nullptr)
    {
        const QString csv = fx->file(QStringLiteral("conciliacao.csv"));
        QFile::remove(csv);
        const RunResult r = fx->run(QStringList(options) << QStringLiteral("-o") << csv);
        if (r.exitCode != ExitOk)
            qWarning("runner: %s", qPrintable(r.err));
        QList<QStringList> rows = csvRows(readFile(csv));
        if (!rows.isEmpty() && columns)
            *columns = rows.first();
        if (!rows.isEmpty())
            rows.removeFirst();
        return rows;
    }

    // The analytic listing's open balance for the same filters: each
    // advance's value less what was compensated and reimbursed.
    double analyticOpenBalance(RunFilters f)
    {
        f.analytic = true;
        const QString csv = fx->file(QStringLiteral("analitico.csv"));
        const RunResult r = fx->run(f.options() << QStringLiteral("-o") << csv);
        if (r.exitCode != ExitOk)
            return NAN;
        const QList<QStringList> rows = csvRows(readFile(csv));
        const QStringList h = rows.first();
        const qsizetype v = h.indexOf("VALOR_ADIANTAMENTO"), c = h.indexOf("T_COMPENSADO"), s = h.indexOf("T_RESARCIDO");
        double open = 0;
        for (qsizetype i = 1; i < rows.size(); ++i)
            open += amount(rows[i][v]) - amount(rows[i][c]) - amount(rows[i][s]);
        return open;
    }

    static double column(const QList<QStringList> &rows, const QStringList &columns, const char *name)
    {
        const qsizetype at = columns.indexOf(QString::fromLatin1(name));
        double sum = 0;
        for (const QStringList &r : rows)
            sum += amount(r.value(at));
        return sum;
    }

private slots:
    void loadBook() { QVERIFY(fx->db().runScript(QString::fromUtf8(Book))); }

    // Every line and explanation of the book, to the cent; each line's
    // explanations add up to its difference.
    void handBook()
    {
        QStringList h;
        const QList<QStringList> rows = reconcile(bookOptions(), &h);
        QStringList got;
        for (const QStringList &r : rows) {
            if (r[h.indexOf("TIPO_LINHA")] == u'L')
                got << QStringList{r[h.indexOf("CONTA")], r[h.indexOf("CODIGO_FORNECEDOR")], r[h.indexOf("SALDO_ABERTO")],
                                   r[h.indexOf("SALDO_CONTABIL")], r[h.indexOf("DIFERENCA")]}
                           .join(u' ');
            else
                got << QStringLiteral("  ") + QStringList{r[h.indexOf("OCORRENCIA")], r[h.indexOf("CHAVE_DOCUMENTO")],
                                                          r[h.indexOf("DATA_DOCUMENTO")], r[h.indexOf("VALOR_RELATORIO")],
                                                          r[h.indexOf("VALOR_CONTABIL")], r[h.indexOf("VALOR_EXPLICADO")]}
                                                  .join(u'|');
        }
        const QStringList expected{
            "9.1.1.01.001 900 12500 11600 900",
            "  Valores diferentes|NFE 9901/2|01/03/2026|-2000|-2200|200",
            "  Adiantamento sem lançamento|ADT 9002|05/05/2026|5000|0|5000",
            "  Lançamento sem adiantamento|ADT 9004|01/07/2026|0|2500|-2500",
            "  Lançamento sem adiantamento|MAN 77|01/08/2026|0|300|-300",
            "  Lançamento após a data base|NFE 9902/1|05/01/2027|-1500|0|-1500",
            "9.1.1.01.001 901 4000 4000 0",
            "9.1.1.01.002 900 2500 0 2500",
            "  Adiantamento sem lançamento|ADT 9004|01/07/2026|2500|0|2500",
        };
        QCOMPARE(got, expected);

        double explained = 0, difference = 0;
        for (const QStringList &r : rows) {
            if (r[h.indexOf("TIPO_LINHA")] == u'L') {
                QVERIFY(std::abs(explained - difference) < 0.005);
                difference = amount(r[h.indexOf("DIFERENCA")]);
                explained = 0;
            } else {
                explained += amount(r[h.indexOf("VALOR_EXPLICADO")]);
            }
        }
        QVERIFY(std::abs(explained - difference) < 0.005);
    }

    // An advance the period leaves out is left out of both balances; with
    // the period that takes it in, it is on the line and reconciles.
    void outsideThePeriod()
    {
        QStringList h;
        const QList<QStringList> rows = reconcile(bookOptions(QDate(2025, 1, 1)), &h);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.first().mid(h.indexOf("SALDO_ABERTO"), 3), (QStringList{"13300", "12400", "900"}));
        for (const QStringList &r : rows)
            QVERIFY(r[h.indexOf("CHAVE_DOCUMENTO")] != QLatin1String("ADT 9005"));
    }

    // The open balance adds up to the analytic listing's for the same filters.
    void agreesWithTheAnalyticListing_data()
    {
        QTest::addColumn<RunFilters>("filters");
        RunFilters all;
        all.start = QDate(2025, 1, 1);
        QTest::newRow("every company, 2025-2026") << all;
        RunFilters pending;
        pending.settled = false;
        QTest::newRow("pending only") << pending;
        RunFilters company;
        company.company = 2;
        company.base = QDate(2026, 6, 30);
        QTest::newRow("company 2, base 30/06") << company;
        RunFilters commitment;
        commitment.commitment = 103;
        QTest::newRow("commitment 103") << commitment;
    }
    void agreesWithTheAnalyticListing()
    {
        QFETCH(RunFilters, filters);
        filters.analytic = false;
        QStringList h;
        const QList<QStringList> rows = reconcile(reconciliationOptions(filters), &h);
        QVERIFY(!rows.isEmpty());
        const double open = column(rows, h, "SALDO_ABERTO");
        QCOMPARE(QString::number(open, 'f', 2), QString::number(analyticOpenBalance(filters), 'f', 2));
        QCOMPARE(QString::number(column(rows, h, "DIFERENCA"), 'f', 2),
                 QString::number(column(rows, h, "VALOR_EXPLICADO"), 'f', 2));
    }

    // The PDF and the workbook hold the same lines.
    void pdfAndWorkbook()
    {
        const QString pdf = fx->file(QStringLiteral("conciliacao.pdf"));
        QCOMPARE(fx->run(bookOptions() << QStringLiteral("-o") << pdf).exitCode, ExitOk);
        const QString text = QString::fromUtf8(CliFixture::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
        for (const char *s : {"Conciliação de Adiantamentos com a Contabilidade", "9.1.1.01.001 - Adiantamentos - leite",
                              "Lançamento após a data base", "NFE 9902/1", "Total da conta", "TOTAL"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("TOTAL\\s+19.000,00\\s+15.600,00\\s+3.400,00"))));

        const QString xlsx = fx->file(QStringLiteral("conciliacao.xlsx"));
        QCOMPARE(fx->run(bookOptions() << QStringLiteral("-o") << xlsx).exitCode, ExitOk);
        const QJsonObject doc = QJsonDocument::fromJson(
            CliFixture::runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral(LE_XLSX), xlsx})).object();
        QCOMPARE(doc.value("sheets").toArray().first().toString(), QStringLiteral("Conciliação"));
        const QJsonArray rows = doc.value("rows").toArray();
        QCOMPARE(rows.size(), 1 + 9);
        QCOMPARE(rows[1].toArray()[7].toArray()[1].toDouble(), 12500.0);   // SALDO_ABERTO, a number
    }

    // Without the view, or with one of its columns missing, the run fails
    // with the name of what is missing and writes nothing.
    void ledgerViewMissing_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("named");
        QTest::newRow("no view") << QString() << "vorta_ctb.razao_adiantamento";
        QTest::newRow("no credit column")
            << "CREATE VIEW vorta_ctb.razao_adiantamento AS SELECT conta_contabil, codigo_empresa, codigo_fornecedor, "
               "chave_documento, data, debito - credito AS debito FROM vorta_ctb.lancamento_contabil; "
               "GRANT SELECT ON vorta_ctb.razao_adiantamento TO vorta_user;"
            << "credito";
        QTest::newRow("not readable")
            << "CREATE VIEW vorta_ctb.razao_adiantamento AS SELECT conta_contabil, codigo_empresa, codigo_fornecedor, "
               "chave_documento, data, debito, credito FROM vorta_ctb.lancamento_contabil; "
               "REVOKE ALL ON vorta_ctb.razao_adiantamento FROM vorta_user;"
            << "não pode lê-la";
    }
    void ledgerViewMissing()
    {
        QFETCH(QString, replacement);
        QFETCH(QString, named);
        const QString view = QString::fromUtf8(
            CliFixture::runProgram(QStringLiteral("sh"), {QStringLiteral("-c"),
                                   QStringLiteral("sed -n '/^CREATE VIEW vorta_ctb.razao_adiantamento/,/;$/p' %1/erpdb/60_ledger.sql")
                                       .arg(TestDatabase::sourceDir())}));
        QVERIFY(view.contains(QLatin1String("CREATE VIEW")));
        QVERIFY(fx->db().runSuperScript(QStringLiteral("DROP VIEW vorta_ctb.razao_adiantamento;") + replacement));
        for (const QString &name : {QStringLiteral("conciliacao.pdf"), QStringLiteral("conciliacao.csv")}) {
            const RunResult r = fx->run(bookOptions() << QStringLiteral("-o") << fx->file(name));
            QCOMPARE(r.exitCode, ExitDatabase);
            QVERIFY2(r.err.contains(named), qPrintable(r.err));
        }
        QCOMPARE(fx->filesInFolder(), QStringList());
        QVERIFY(fx->db().runSuperScript(QStringLiteral("DROP VIEW IF EXISTS vorta_ctb.razao_adiantamento;") + view
                                        + QStringLiteral(" GRANT SELECT ON ALL TABLES IN SCHEMA vorta_ctb TO vorta_user;")));
        QCOMPARE(fx->run(bookOptions() << QStringLiteral("-o") << fx->file(QStringLiteral("ok.csv"))).exitCode, ExitOk);
    }

    // The reconciliation is a layout of its own: not with the analytic one.
    void notWithTheAnalyticListing()
    {
        RunFilters f;
        const RunResult r = fx->run(f.options() << QStringLiteral("--conciliacao") << QStringLiteral("-o")
                                                << fx->file(QStringLiteral("x.csv")));
        QCOMPARE(r.exitCode, ExitUsage);
        QVERIFY2(r.err.contains(QLatin1String("--conciliacao")) && r.err.contains(QLatin1String("--analitico")),
                 qPrintable(r.err));
        QCOMPARE(fx->filesInFolder(), QStringList());
    }

    // A generated book: its slips show, and the open balance still agrees
    // with the analytic listing's.
    void generatedBook()
    {
        QVERIFY(TestDatabase::pg({QStringLiteral("superpsql"), QStringLiteral("-q"), QStringLiteral("-d"), fx->db().databaseName(),
                                  QStringLiteral("-v"), QStringLiteral("n=1500"), QStringLiteral("-f"),
                                  TestDatabase::sourceDir() + QStringLiteral("/erpdb/generate.sql")}) == 0);
        RunFilters f;
        f.start = QDate(2025, 1, 1);
        f.analytic = false;
        QStringList h;
        const QList<QStringList> rows = reconcile(reconciliationOptions(f), &h);
        QCOMPARE(QString::number(column(rows, h, "SALDO_ABERTO"), 'f', 2),
                 QString::number(analyticOpenBalance(f), 'f', 2));
        QSet<QString> kinds;
        for (const QStringList &r : rows)
            kinds.insert(r[h.indexOf("OCORRENCIA")]);
        for (const char *k : {"Adiantamento sem lançamento", "Lançamento sem adiantamento", "Valores diferentes",
                              "Lançamento após a data base"})
            QVERIFY2(kinds.contains(QString::fromUtf8(k)), k);
    }
};

QTEST_GUILESS_MAIN(TestCliReconciliation)
#include "tst_cli_reconciliation.moc"
