// vorta_report_cli run as a separate process on a fresh demo database: the
// window's refusals, usage errors, --help, database and output errors with
// their exit codes (a failed run leaves no file and an older file untouched),
// and the progress lines.
#include "CliFixture.h"
#include "TestLocale.h"

#include <QSettings>
#include <QtTest>

// Runs the command-line program as a child process and judges it from outside: exit code, both
// output streams and the files left in the fixture's folder. The table-driven tests pair a list of
// arguments with the expected text, while the others build on the filters of tudo() or override
// environment variables for a single run. Refusals, usage mistakes and failures are told apart by
// exit code and by the shape of the message. Successful runs are checked through the files they
// write or the progress lines. Expected texts are compared literally, so rewording a message in
// the program means changing it here too.
class TstCliRefusals : public CliTest
{
    Q_OBJECT
private slots:
    // Qt Test runs the slots in the order declared here and pairs each one with its table through
    // the _data suffix. Renaming one of a pair without the other leaves QFETCH without its
    // columns.
    void refusedFilter_data();
    void refusedFilter();
    void usageMistake_data();
    void usageMistake();
    void ageLimitsRefused_data();
    void ageLimitsRefused();
    void ageingRun();
    void ajuda();
    void connectionError();
    void statementRefusedByServer();
    void outputFailure_data();
    void outputFailure();
    void progress_data();
    void progress();
};

// --- refusals -----------------------------------------------------------------------------------

void TstCliRefusals::refusedFilter_data()
{
    // QFETCH finds a column by this name and by its type, so both must match the fetch in
    // refusedFilter(). The message column holds the text without the line end.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    const QString period = QStringLiteral("A data inicial não pode ser maior que a final!");
    // Shared by three rows whose causes differ (company, contract, every company at once): the
    // user is told the same thing in each case.
    const QString ov = QStringLiteral("Ordem Venda não localizada! Por favor verifique!");
    QTest::newRow("reversed period") << QStringList{"--data-inicial", "10/02/2026", "--data-final", "09/02/2026"}
                                     << "r.pdf" << period;
    QTest::newRow("reversed period, csv") << QStringList{"--data-inicial", "10/02/2026", "--data-final", "09/02/2026",
                                                         "--analitico"}
                                          << "r.csv" << period;
    QTest::newRow("supplier that does not exist") << QStringList{"--fornecedor", "99999", "--analitico"} << "r.csv"
                                                  << QStringLiteral("Fornecedor inexistente!!");
    // The commitment rows go through both options that name one. --conta-contabil 105 and
    // --empenho 107 must end in the same "Empenho Desativado!!", so the checks may not depend on
    // which option was used.
    QTest::newRow("commitment that does not exist") << QStringList{"--conta-contabil", "999"} << "r.pdf"
                                                    << QStringLiteral("Empenho inexistente!!");
    QTest::newRow("inactive commitment") << QStringList{"--conta-contabil", "105", "--analitico"} << "r.xlsx"
                                         << QStringLiteral("Empenho Desativado!!");
    QTest::newRow("commitment not for finance") << QStringList{"--empenho", "106"} << "r.csv"
                                                << QStringLiteral("Empenho não ativado para Financeiro!!");
    // Commitment 107 breaks two rules at once. Only the first message may appear, which fixes the
    // order of the checks: active first, then finance.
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
    // The year belongs to the key of a purchase order: 1002 asked for under 2025 gets the same
    // answer as a number that does not exist.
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

// Puts an older file at the destination, runs the program against that path and expects the
// refusal to leave the old content in place. The format comes from the extension in the row, as no
// --formato is given.
void TstCliRefusals::refusedFilter()
{
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(QString, message);
    const QString destination = fx->file(file);
    {
        // The inner block destroys the QFile before the program starts, which closes it and
        // flushes the text to disk. Without it the child could find an empty file and the content
        // check further down would fail.
        QFile antigo(destination);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("versão anterior");
    }
    const RunResult r = fx->run(args << QStringLiteral("-o") << destination);
    QCOMPARE(r.exitCode, ExitRefused);
    // Whole-text comparison: a refusal is the bare message plus one line end, without the program
    // name or the --help hint that usage mistakes carry.
    QCOMPARE(r.err, message + u'\n');
    QCOMPARE(r.out, QString());
    // Nothing written: the older file is untouched and no temporary file stays.
    QCOMPARE(QString::fromUtf8(readFile(destination)), QStringLiteral("versão anterior"));
    // A leftover temporary file would show up here as a second name.
    QCOMPARE(fx->filesInFolder(), QStringList{file});
}

// --- usage --------------------------------------------------------------------------------------

void TstCliRefusals::usageMistake_data()
{
    // The arguments are complete command lines, including -o where a row wants it, because
    // usageMistake() adds nothing to them.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{} << "Informe o arquivo de saída com -o ARQUIVO.";
    QTest::newRow("unknown option") << QStringList{"--todas", "-o", "x.pdf"} << "Opção desconhecida: --todas";
    // The date has the right shape but April has 30 days, so the row covers the calendar check and
    // not only the dd/mm/aaaa pattern.
    QTest::newRow("bad date") << QStringList{"--data-final", "31/04/2026", "-o", "x.pdf"}
                              << "Data inválida para --data-final: \"31/04/2026\" (use dd/mm/aaaa).";
    QTest::newRow("bad code") << QStringList{"--fornecedor", "abc", "-o", "x.pdf"}
                              << "Valor inválido para --fornecedor: \"abc\" (informe um número inteiro).";
    // The message names --analitico first although --sintetico comes first in the arguments: its
    // order does not follow the command line here.
    QTest::newRow("two kinds") << QStringList{"--sintetico", "--analitico", "-o", "x.pdf"}
                               << "As opções --analitico e --sintetico não podem ser usadas juntas.";
    QTest::newRow("by age and analytic") << QStringList{"--idade", "--analitico", "-o", "x.pdf"}
                                         << "As opções --idade e --analitico não podem ser usadas juntas.";
    QTest::newRow("synthetic and by age") << QStringList{"--sintetico", "--idade", "-o", "x.pdf"}
                                          << "As opções --sintetico e --idade não podem ser usadas juntas.";
    QTest::newRow("unknown extension") << QStringList{"-o", "x.doc"}
                                       << "Não foi possível deduzir o formato da extensão de \"x.doc\": use .pdf, "
                                          ".csv ou .xlsx, ou --formato.";
}

// Expects the message between the program name and the hint to use --help, and an empty folder.
void TstCliRefusals::usageMistake()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const RunResult r = fx->run(args);
    QCOMPARE(r.exitCode, ExitUsage);
    QCOMPARE(r.err, QStringLiteral("vorta_report_cli: ") + message + QStringLiteral("\nUse --help para ver as opções.\n"));
    QCOMPARE(fx->filesInFolder(), QStringList{});
}

void TstCliRefusals::ajuda()
{
    // No database is needed for help: a wrong one must not matter.
    const RunResult r = fx->run({"--help"}, {QStringLiteral("VORTA_DB_NAME=nao_existe")});
    QCOMPARE(r.exitCode, ExitOk);
    QCOMPARE(r.err, QString());
    QVERIFY(r.out.startsWith(QStringLiteral("Uso: vorta_report_cli [opções] -o ARQUIVO\n")));
    QVERIFY(r.out.contains(QStringLiteral("Relatório de Acompanhamento de Adiantamentos a Fornecedores")));
    QVERIFY(r.out.contains(QStringLiteral("Códigos de saída:")));
    QVERIFY(r.out.contains(QStringLiteral("  3  filtro recusado")));
    // The short option must print exactly the same text. This second run uses the fixture's normal
    // environment, so the wrong database name above may not alter the help either.
    QCOMPARE(fx->run({"-h"}).out, r.out);
}

// Limits of the age buckets that are not increasing positive whole numbers:
// a usage error naming the value, before the database is asked anything,
// and nothing written.
void TstCliRefusals::ageLimitsRefused_data()
{
    QTest::addColumn<QString>("limits");
    QTest::addColumn<QString>("why");
    // The second column is only the reason in parentheses. ageLimitsRefused() puts it into the
    // full sentence together with the value as typed: "30,20" must be reported whole, with "20"
    // named as the limit that is not above "30".
    QTest::newRow("decreasing") << "30,20" << "\"20\" não é maior que \"30\"";
    QTest::newRow("zero") << "0,30" << "\"0\" não é maior que zero";
    QTest::newRow("negative") << "-5" << "\"-5\" não é um número inteiro positivo de dias";
    QTest::newRow("letters") << "a,b" << "\"a\" não é um número inteiro positivo de dias";
    QTest::newRow("empty between commas") << "30,,60" << "limite vazio entre vírgulas";
    QTest::newRow("decimal") << "30.5" << "\"30.5\" não é um número inteiro positivo de dias";
    QTest::newRow("empty") << "" << "nenhum limite informado";
    // Seven limits in rising order, each valid alone, so that only their number can be the reason
    // for the refusal.
    QTest::newRow("more than six") << "1,2,3,4,5,6,7" << "no máximo 6 limites";
}

void TstCliRefusals::ageLimitsRefused()
{
    QFETCH(QString, limits);
    QFETCH(QString, why);
    const QString destination = fx->file(QStringLiteral("idade.pdf"));
    writeFile(destination, "versão anterior");
    // No database: the value is refused before one is needed.
    const RunResult r = fx->run({"--idade", "--faixas=" + limits, "-o", destination},
                                {QStringLiteral("VORTA_DB_NAME=vorta_nao_existe")});
    QCOMPARE(r.exitCode, ExitUsage);
    // This usage error has neither the program name in front nor the --help hint behind, unlike
    // those in usageMistake(). The two-argument arg() fills both places in one pass, so a percent
    // sign in a value would not be replaced again.
    QCOMPARE(r.err, QStringLiteral("Valor inválido para --faixas: Faixas de idade inválidas: \"%1\" (%2). Informe "
                                   "limites em dias, números inteiros positivos em ordem crescente separados por "
                                   "vírgula, por exemplo 30,60,90,180.\n")
                        .arg(limits, why));
    QCOMPARE(QString::fromUtf8(readFile(destination)), QStringLiteral("versão anterior"));
    QCOMPARE(fx->filesInFolder(), QStringList{QStringLiteral("idade.pdf")});
}

void TstCliRefusals::ageingRun()
{
    // The listing by age in the three formats, with the limits given.
    RunFilters f = tudo();
    QStringList common = f.options();
    // --idade and --analitico exclude each other (see usageMistake_data()), so the analytic option
    // has to go before the one for age is added.
    common.removeAll(QStringLiteral("--analitico"));
    // Here the limits are a separate argument and have a space after the comma. The PDF must show
    // them as "45,120".
    common << QStringLiteral("--idade") << QStringLiteral("--faixas") << QStringLiteral("45, 120");
    for (const QString &name : {QStringLiteral("i.pdf"), QStringLiteral("i.csv"), QStringLiteral("i.xlsx")}) {
        const RunResult r = fx->run(QStringList(common) << QStringLiteral("-o") << fx->file(name));
        QCOMPARE(r.exitCode, ExitOk);
    }
    // The final "-" makes pdftotext write to standard output, which runProgram() hands back.
    const QString text = QString::fromUtf8(CliFixture::runProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fx->file(QStringLiteral("i.pdf")), QStringLiteral("-")}));
    QVERIFY(text.contains(QStringLiteral("Adiantamentos em Aberto por Idade")));
    QVERIFY(text.contains(QStringLiteral("Faixas (dias): 45,120")));
    // Two limits make four buckets and a total: after the base date, 0 to 45, 46 to 120, above
    // 120. Each bucket starts one day after the previous limit. simplified() turns the layout's
    // runs of spaces into single ones, so column widths do not matter.
    QVERIFY(text.simplified().contains(QStringLiteral("Após data base 0 a 45 46 a 120 Acima de 120 Total")));
    QVERIFY(QString::fromUtf8(readFile(fx->file(QStringLiteral("i.csv"))))
                .startsWith(QStringLiteral("CODIGO_FORNECEDOR;RAZAO_SOCIAL;CODIGO_EMPRESA;RAZAO_EMPRESA;QUANTIDADE;"
                                           "APOS_DATA_BASE;DE_0_A_45;DE_46_A_120;ACIMA_DE_120;TOTAL\n")));
    // An .xlsx file is a zip archive; the listing of its entries shows whether the chart was
    // written. Needs Python at this path.
    const QByteArray entries = CliFixture::runProgram(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QStringLiteral("import sys,zipfile; print(zipfile.ZipFile(sys.argv[1]).namelist())"),
         fx->file(QStringLiteral("i.xlsx"))});
    QVERIFY(entries.contains("xl/charts/chart1.xml"));
}

// --- failures -----------------------------------------------------------------------------------

void TstCliRefusals::connectionError()
{
    const QString pdf = fx->file(QStringLiteral("x.pdf"));
    const RunResult r = fx->run({"-o", pdf}, {QStringLiteral("VORTA_DB_NAME=vorta_nao_existe")});
    QCOMPARE(r.exitCode, ExitDatabase);
    // Only the start is compared, since the rest of the text is left open here; on failure the
    // whole message is printed.
    QVERIFY2(r.err.startsWith(QStringLiteral("Erro no banco de dados: Não foi possível conectar ao banco de dados "
                                             "\"vorta_nao_existe\"")),
             qPrintable(r.err));
    QCOMPARE(fx->filesInFolder(), QStringList{});

    // A wrong password: refused, and the password never shows.
    const QString segredo = QStringLiteral("senha-errada-7d1f");
    // Works only against a server that asks for a password: one that lets local connections in
    // without it would not give ExitDatabase.
    const RunResult r2 = fx->run({"-o", pdf}, {QStringLiteral("VORTA_DB_PASSWORD=") + segredo});
    QCOMPARE(r2.exitCode, ExitDatabase);
    QVERIFY(!r2.err.contains(segredo));
    QSettings ini(TestDatabase::sourceDir() + QStringLiteral("/build/pg/credentials.ini"), QSettings::IniFormat);
    const QString verdadeira = ini.value(QStringLiteral("database/password")).toString();
    // Every string contains the empty one, so an unread credentials file would make the next check
    // fail for a misleading reason. This line stops first and points at the file.
    QVERIFY(!verdadeira.isEmpty());
    QVERIFY(!r2.err.contains(verdadeira));
    QCOMPARE(fx->filesInFolder(), QStringList{});
}

void TstCliRefusals::statementRefusedByServer()
{
    // An occurrence whose COMPLEMENTO is no date fails the statement while
    // the report runs: database error, no file (also no partial PDF).
    QVERIFY(fx->db().runScript(QStringLiteral(
        "UPDATE vorta_fin.historico_ocorrencia SET complemento = 'sem data' WHERE id_historico_ocorrencia = 1;")));
    for (const QString &name : {QStringLiteral("a.pdf"), QStringLiteral("a.csv")}) {
        const RunResult r = fx->run(tudo().options() << QStringLiteral("-o") << fx->file(name));
        QCOMPARE(r.exitCode, ExitDatabase);
        QVERIFY2(r.err.startsWith(QStringLiteral("Erro no banco de dados: ")), qPrintable(r.err));
        QCOMPARE(fx->filesInFolder(), QStringList{});
    }
    // Leaves a date in the row again, which any later report over the same database relies on.
    QVERIFY(fx->db().runScript(QStringLiteral(
        "UPDATE vorta_fin.historico_ocorrencia SET complemento = '15.03.2026' WHERE id_historico_ocorrencia = 1;")));
}

void TstCliRefusals::outputFailure_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder") << "nao/existe/x.pdf" << "a pasta não existe.";
    QTest::newRow("a folder") << "." << "é uma pasta.";
}

// The filters are those of a normal report, so the destination is the only thing that can fail.
// --formato is given because "." has no extension to deduce a format from, and that would end as a
// usage mistake before the destination is tried.
void TstCliRefusals::outputFailure()
{
    QFETCH(QString, destination);
    QFETCH(QString, message);
    const RunResult r = fx->run(tudo().options() << QStringLiteral("--formato") << QStringLiteral("pdf")
                                                       << QStringLiteral("-o") << destination);
    QCOMPARE(r.exitCode, ExitFile);
    QVERIFY2(r.err.startsWith(QStringLiteral("Não foi possível gravar")), qPrintable(r.err));
    // The start and end of the message are fixed, and the part between is left unchecked.
    // trimmed() drops the line end so that endsWith() sees the reason.
    QVERIFY2(r.err.trimmed().endsWith(message), qPrintable(r.err));
    QCOMPARE(fx->filesInFolder(), QStringList{});
}

void TstCliRefusals::progress_data()
{
    // The step is the wording before the colon in the last progress line; it differs between PDF
    // and CSV.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("analytic");
    QTest::addColumn<QString>("step");
    QTest::newRow("analytic PDF") << "p.pdf" << true << "Gerando o relatório, registro";
    QTest::newRow("synthetic PDF") << "p.pdf" << false << "Gerando o relatório, registro";
    QTest::newRow("CSV") << "p.csv" << true << "Gravando linhas";
}

void TstCliRefusals::progress()
{
    QFETCH(QString, file);
    QFETCH(bool, analytic);
    QFETCH(QString, step);
    RunFilters f = tudo();
    f.analytic = analytic;
    const RunResult r = fx->run(f.options() << QStringLiteral("--progresso") << QStringLiteral("-o")
                                                  << fx->file(file));
    QCOMPARE(r.exitCode, ExitOk);
    // The expected total is counted independently by running the matching query with the same
    // filters: the synthetic listing has its own query and its own number of rows.
    const qsizetype total =
        qsizetype(fx->rows(analytic ? QStringLiteral("Q_Relatorio") : QStringLiteral("Q_RelatorioSintetico"), f)
                  .values.size());
    const QStringList rows = r.err.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(rows.contains(QStringLiteral("Consultando o banco de dados...")), qPrintable(r.err));
    // The rows are read as they are written: the total shows at the end.
    QCOMPARE(rows.last(), QStringLiteral("%1: %2 de %2").arg(step).arg(total));
    QVERIFY(!r.err.contains(u'\r'));   // not a terminal: plain lines
}

// A QCoreApplication is enough, as the tests only start processes and read files, so no display is
// needed. The .moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstCliRefusals)
#include "tst_cli_refusals.moc"
