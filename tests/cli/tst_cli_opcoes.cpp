// The runner's command line, CSV texts and output files, without a database.
#include "platform/output/ListingWriter.h"
#include "platform/output/OutputFile.h"
#include "cli/LinhaProgresso.h"
#include "cli/OpcoesLinhaComando.h"
#include "TestLocale.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

// Calls the command line reader, the cell text function, the output file class and the progress
// line directly, without starting the program. Qt Test runs the private slots as tests, and a test
// with a partner ending in _data runs once for each row that partner adds. The reader's tests look
// at the returned structure alone: ok() with the options filled, or a message in erro. The output
// file tests follow a fixed order: construct, write to the temporary path, close, commit, then
// inspect the folder. The tests that touch the disk make their own temporary folder, so they don't
// rely on one another's leftovers.
class TstCliOpcoes : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test knows this slot by its name and runs it once before the tests, so the locale is set
    // before the first text is converted.
    void initTestCase() { useBrazilianLocale(); }

    void padroes();
    void cadaFiltro();
    // The _data suffix ties a table to the test of the same name. Renaming one without the other
    // leaves the test without its rows, and its QFETCH calls then find no columns.
    void formato_data();
    void formato();
    void erroDeUso_data();
    void erroDeUso();
    void ajudaInterrompeALeitura();
    void estiloGnu_data();
    void estiloGnu();
    void versao();
    void ondeEstaOArquivo();
    void datas_data();
    void datas();
    void textoDasCelulas_data();
    void textoDasCelulas();
    void arquivoSaidaSoApareceAoConfirmar();
    void arquivoSaidaSubstituiOAntigo();
    void arquivoSaidaEmPastaInexistente();
    void progressoForaDoTerminal();
};

void TstCliOpcoes::padroes()
{
    // Unset filters take the window's defaults at run time; the rest are the
    // window's design-time values.
    const LeituraOpcoes r = leOpcoes({"-o", "x.pdf"});
    // QVERIFY2 prints the reader's own message when the line is refused, so a failure tells the
    // reason and not just "false".
    QVERIFY2(r.ok(), qPrintable(r.erro));
    const OpcoesLinhaComando &o = r.opcoes;
    // These must be empty, not zero. An empty optional means the filter wasn't given, while 0 can
    // be a real request, as the year at the end of cadaFiltro shows.
    QVERIFY(!o.empresa && !o.empresaSessao && !o.dataInicial && !o.dataFinal && !o.dataBase && !o.anoOrdemCompra);
    // These four are plain numbers, so "not given" and 0 are the same thing for them. QCOMPARE
    // allows a relative error on doubles, which shrinks to nothing against 0.0: only an exact zero
    // passes.
    QCOMPARE(o.fornecedor, 0.0);
    QCOMPARE(o.empenho, 0.0);
    QCOMPARE(o.ordemVenda, 0.0);
    QCOMPARE(o.numeroOrdemCompra, 0.0);
    QVERIFY(!o.filtraRede);
    // The two item filters start out opposite, pending on and settled off. That is why cadaFiltro
    // passes --sem-pendentes and --compensados: each one flips its default.
    QVERIFY(o.pendentes);
    QVERIFY(!o.compensados);
    QVERIFY(!o.analitico);      // synthetic
    QVERIFY(!o.alfabetica);     // numeric
    QVERIFY(!o.progresso);
    QCOMPARE(o.formato, FormatoSaida::Pdf);
}

void TstCliOpcoes::cadaFiltro()
{
    // The codes are all different (3, 2, 9001, 101, 5001, 2025, 877), so a value stored in the
    // wrong field can't go unnoticed. The two spellings, "--name value" and "--name=value", are
    // mixed on purpose in one line.
    const LeituraOpcoes r = leOpcoes({"--empresa", "3", "--empresa-sessao=2", "--data-inicial", "01/02/2026",
                                      "--data-final=28/02/2026", "--data-base", "15/03/2026", "--fornecedor", "9001",
                                      "--rede", "--empenho", "101", "--ordem-venda", "5001", "--ano-ordem-compra",
                                      "2025", "--ordem-compra", "877", "--sem-pendentes", "--compensados",
                                      "--analitico", "--alfabetica", "--progresso", "--saida", "rel.csv"});
    QVERIFY2(r.ok(), qPrintable(r.erro));
    const OpcoesLinhaComando &o = r.opcoes;
    QCOMPARE(*o.empresa, 3);
    QCOMPARE(*o.empresaSessao, 2);
    // The day comes first: 01/02/2026 is 1 February. A reader that swapped day and month would
    // give 2 January and fail here.
    QCOMPARE(*o.dataInicial, QDate(2026, 2, 1));
    QCOMPARE(*o.dataFinal, QDate(2026, 2, 28));
    QCOMPARE(*o.dataBase, QDate(2026, 3, 15));
    QCOMPARE(o.fornecedor, 9001.0);
    QVERIFY(o.filtraRede);
    QCOMPARE(o.empenho, 101.0);
    QCOMPARE(o.ordemVenda, 5001.0);
    QCOMPARE(*o.anoOrdemCompra, 2025.0);
    QCOMPARE(o.numeroOrdemCompra, 877.0);
    QVERIFY(!o.pendentes);
    QVERIFY(o.compensados);
    QVERIFY(o.analitico);
    QVERIFY(o.alfabetica);
    QVERIFY(o.progresso);
    QCOMPARE(o.arquivo, QStringLiteral("rel.csv"));
    // No --formato was given, so this comes from the extension of rel.csv.
    QCOMPARE(o.formato, FormatoSaida::Csv);

    // The commitment's other name, and 0 meaning "all" for a year.
    const LeituraOpcoes r2 = leOpcoes({"--conta-contabil", "105", "--ano-ordem-compra", "0", "-o", "a.pdf"});
    QVERIFY2(r2.ok(), qPrintable(r2.erro));
    QCOMPARE(r2.opcoes.empenho, 105.0);
    // The optional must be filled and hold 0. Treating 0 as "not given" would bring the default
    // year back when the user asked for all years.
    QCOMPARE(*r2.opcoes.anoOrdemCompra, 0.0);
}

void TstCliOpcoes::formato_data()
{
    QTest::addColumn<QStringList>("args");
    // The enum travels as an int, which QFETCH can carry and QCOMPARE can print without any
    // declaration for the enum type.
    QTest::addColumn<int>("formato");
    QTest::newRow("pdf") << QStringList{"-o", "rel.pdf"} << int(FormatoSaida::Pdf);
    QTest::newRow("csv") << QStringList{"-o", "/tmp/rel.csv"} << int(FormatoSaida::Csv);
    QTest::newRow("xlsx") << QStringList{"-o", "rel.xlsx"} << int(FormatoSaida::Xlsx);
    QTest::newRow("upper case extension") << QStringList{"-o", "REL.XLSX"} << int(FormatoSaida::Xlsx);
    // An explicit format outranks the extension: rel.pdf is read as Csv.
    QTest::newRow("--formato wins") << QStringList{"--formato", "csv", "-o", "rel.pdf"} << int(FormatoSaida::Csv);
    // "saida" has no extension, so only --formato can settle the format. It comes after -o and in
    // upper case, so neither order nor case may matter.
    QTest::newRow("--formato without extension") << QStringList{"-o", "saida", "--formato=XLSX"}
                                                 << int(FormatoSaida::Xlsx);
    // The extension disagrees here too: if --format were ignored, the result would be Csv and the
    // row would fail.
    QTest::newRow("--format") << QStringList{"--format", "pdf", "-o", "rel.csv"} << int(FormatoSaida::Pdf);
    // "-" has no extension to deduce from, and CSV is what it falls back to. The last rows of
    // erroDeUso_data show the other formats refused for it.
    QTest::newRow("standard output") << QStringList{"-o", "-"} << int(FormatoSaida::Csv);
    QTest::newRow("standard output, csv asked") << QStringList{"--formato", "csv", "-o", "-"}
                                                << int(FormatoSaida::Csv);
}

void TstCliOpcoes::formato()
{
    QFETCH(QStringList, args);
    QFETCH(int, formato);
    const LeituraOpcoes r = leOpcoes(args);
    QVERIFY2(r.ok(), qPrintable(r.erro));
    QCOMPARE(int(r.opcoes.formato), formato);
}

void TstCliOpcoes::erroDeUso_data()
{
    QTest::addColumn<QStringList>("args");
    // The text is only the beginning of the message, since erroDeUso compares with startsWith.
    // Rows may therefore leave off a tail, as "stray word" does; estiloGnu checks that sentence in
    // full.
    QTest::addColumn<QString>("erro");
    QTest::newRow("no output") << QStringList{"--analitico"} << "Informe o arquivo de saída com -o ARQUIVO.";
    // The reading stops at --cor. Had it gone on, "azul" would be a stray word, and that isn't the
    // error expected.
    QTest::newRow("unknown option") << QStringList{"--cor", "azul", "-o", "a.pdf"} << "Opção desconhecida: --cor";
    QTest::newRow("stray word") << QStringList{"a.pdf"} << "Argumento inesperado: \"a.pdf\"";
    QTest::newRow("missing value") << QStringList{"-o", "a.pdf", "--fornecedor"}
                                   << "A opção --fornecedor exige um valor.";
    // An empty value counts as a missing one. The message names the option as typed, -o and not
    // --saida.
    QTest::newRow("empty output") << QStringList{"-o", ""} << "A opção -o exige um valor.";
    QTest::newRow("code with letters") << QStringList{"--fornecedor", "12a", "-o", "a.pdf"}
                                       << "Valor inválido para --fornecedor: \"12a\"";
    // "-5" begins with a dash but is still taken as the value of --ordem-venda, so it fails as a
    // number and not as an unknown option.
    QTest::newRow("negative code") << QStringList{"--ordem-venda", "-5", "-o", "a.pdf"}
                                   << "Valor inválido para --ordem-venda: \"-5\"";
    QTest::newRow("decimal code") << QStringList{"--empresa", "1,5", "-o", "a.pdf"}
                                  << "Valor inválido para --empresa: \"1,5\"";
    // The shape is right but February has no day 31. The date must be refused, not rolled over
    // into 3 March.
    QTest::newRow("impossible day") << QStringList{"--data-inicial", "31/02/2026", "-o", "a.pdf"}
                                    << "Data inválida para --data-inicial: \"31/02/2026\" (use dd/mm/aaaa).";
    QTest::newRow("iso date") << QStringList{"--data-base", "2026-02-01", "-o", "a.pdf"}
                              << "Data inválida para --data-base: \"2026-02-01\"";
    QTest::newRow("flag with value") << QStringList{"--rede=1", "-o", "a.pdf"} << "A opção --rede não aceita valor.";
    QTest::newRow("both kinds") << QStringList{"--analitico", "--sintetico", "-o", "a.pdf"}
                                << "As opções --analitico e --sintetico não podem ser usadas juntas.";
    // The order typed doesn't matter: --numerica comes first on the line, yet the message still
    // names --alfabetica first.
    QTest::newRow("both orders") << QStringList{"--numerica", "-o", "a.pdf", "--alfabetica"}
                                 << "As opções --alfabetica e --numerica não podem ser usadas juntas.";
    QTest::newRow("pending both ways") << QStringList{"--pendentes", "--sem-pendentes", "-o", "a.pdf"}
                                       << "As opções --pendentes e --sem-pendentes não podem ser usadas juntas.";
    QTest::newRow("settled both ways") << QStringList{"--sem-compensados", "--compensados", "-o", "a.pdf"}
                                       << "As opções --compensados e --sem-compensados não podem ser usadas juntas.";
    QTest::newRow("unknown format") << QStringList{"--formato", "ods", "-o", "a.ods"}
                                    << "Formato desconhecido: \"ods\" (use pdf, csv ou xlsx).";
    QTest::newRow("extension says nothing") << QStringList{"-o", "relatorio.txt"}
                                            << "Não foi possível deduzir o formato da extensão de \"relatorio.txt\"";
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would become 1 and quietly report on company
    // 1, so the range has to be checked before narrowing.
    QTest::newRow("company past the integer range")
        << QStringList{"--empresa", "4294967297", "-o", "a.pdf"}
        << "Valor inválido para --empresa: \"4294967297\" (o código de empresa vai até 2147483647).";
    // 2147483648 is 2^31, the first number that doesn't fit a signed 32-bit integer, and
    // --empresa-sessao has the same limit as --empresa.
    QTest::newRow("largest company code plus one") << QStringList{"--empresa-sessao=2147483648", "-o", "a.pdf"}
                                                   << "Valor inválido para --empresa-sessao: \"2147483648\"";
    // 01/01/0001 is a real calendar date, so the complaint is about the range and not "Data
    // inválida".
    QTest::newRow("year 1") << QStringList{"--data-inicial", "01/01/0001", "-o", "a.pdf"}
                            << "Data fora do intervalo aceito para --data-inicial: \"01/01/0001\" (de 14/09/1752 a "
                               "31/12/9999).";
    // One day before the lower limit of 14/09/1752, which pins the edge exactly.
    QTest::newRow("day before the Gregorian calendar") << QStringList{"--data-final", "13/09/1752", "-o", "a.pdf"}
                                                       << "Data fora do intervalo aceito para --data-final";
    QTest::newRow("pdf to standard output") << QStringList{"--formato", "pdf", "-o", "-"}
                                            << "A saída padrão (-o -) só recebe CSV";
    // Here "-" is read before the format is known, so the conflict can only be found once both
    // options have been seen.
    QTest::newRow("xlsx to standard output") << QStringList{"-o", "-", "--format=xlsx"}
                                             << "A saída padrão (-o -) só recebe CSV";
}

void TstCliOpcoes::erroDeUso()
{
    QFETCH(QStringList, args);
    QFETCH(QString, erro);
    const LeituraOpcoes r = leOpcoes(args);
    QVERIFY(!r.ok());
    QVERIFY2(r.erro.startsWith(erro), qPrintable(r.erro));
}

void TstCliOpcoes::ajudaInterrompeALeitura()
{
    // Help needs nothing else, not even a valid rest of the line.
    for (const char *h : {"-h", "--help", "--ajuda"}) {
        // Words are read from left to right and the first error ends the reading, so the help word
        // after --cor is never reached.
        const LeituraOpcoes r = leOpcoes({"--cor", QString::fromLatin1(h)});
        QVERIFY(!r.ok());   // the unknown option came first
        const LeituraOpcoes r2 = leOpcoes({QString::fromLatin1(h), "--cor"});
        QVERIFY(r2.opcoes.ajuda);
    }
    const QString ajuda = textoAjuda(QStringLiteral("vorta_report_cli"));
    QVERIFY(ajuda.startsWith(QStringLiteral("Uso: vorta_report_cli [opções] -o ARQUIVO")));
    for (const char *o : {"--empresa", "--data-inicial", "--data-final", "--fornecedor", "--rede",
                          "--conta-contabil", "--ordem-venda", "--ano-ordem-compra", "--ordem-compra",
                          "--data-base", "--pendentes", "--sem-pendentes", "--compensados", "--sem-compensados",
                          "--analitico", "--sintetico", "--alfabetica", "--numerica", "--formato", "--progresso",
                          "--empresa-sessao", "VORTA_DB_SETTINGS"})
        QVERIFY2(ajuda.contains(QString::fromUtf8(o)), o);
    // The leading spaces and the gap after the number are part of the comparison, so a change to
    // the layout of the exit code list fails here as well.
    for (const char *c : {"  0  relatório gerado", "  2  erro de uso", "  3  filtro recusado",
                          "  4  erro do banco de dados", "  5  erro ao gravar", "  130, 143, 129  interrompido"})
        QVERIFY2(ajuda.contains(QString::fromUtf8(c)), c);
}

void TstCliOpcoes::estiloGnu_data()
{
    // The output's name and where main() finds its bytes, however it is given.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("arquivo");
    // Index of the word in the list, counted from 0 with no program name in it; inicio is how many
    // characters of that word come before the name. For "--analitico", "-oa.csv" that gives word
    // 1, start 2.
    QTest::addColumn<qsizetype>("argumento");
    QTest::addColumn<qsizetype>("inicio");
    QTest::newRow("-o NAME") << QStringList{"-o", "a.pdf"} << "a.pdf" << qsizetype(1) << qsizetype(0);
    QTest::newRow("-oNAME") << QStringList{"--analitico", "-oa.csv"} << "a.csv" << qsizetype(1) << qsizetype(2);
    QTest::newRow("-o=NAME") << QStringList{"-o=a.xlsx"} << "a.xlsx" << qsizetype(0) << qsizetype(3);
    // Only the first "=" separates. "--saida=" takes 8 characters, and the rest, "a=b.pdf", is the
    // name with its own "=" kept.
    QTest::newRow("--saida=NAME") << QStringList{"--saida=a=b.pdf"} << "a=b.pdf" << qsizetype(0) << qsizetype(8);
    QTest::newRow("name starting with a dash") << QStringList{"--saida", "-x.pdf"} << "-x.pdf" << qsizetype(1)
                                               << qsizetype(0);
    // Read on its own, "-o.pdf" would mean -o with the name ".pdf". Since the -o before it is
    // waiting for a value, the whole word is the name.
    QTest::newRow("after a value that looks like -o") << QStringList{"--formato", "pdf", "-o", "-o.pdf"} << "-o.pdf"
                                                      << qsizetype(3) << qsizetype(0);
}

void TstCliOpcoes::estiloGnu()
{
    QFETCH(QStringList, args);
    QFETCH(QString, arquivo);
    QFETCH(qsizetype, argumento);
    QFETCH(qsizetype, inicio);
    const LeituraOpcoes r = leOpcoes(args);
    QVERIFY2(r.ok(), qPrintable(r.erro));
    QCOMPARE(r.opcoes.arquivo, arquivo);
    QCOMPARE(r.opcoes.argumentoArquivo, argumento);
    QCOMPARE(r.opcoes.inicioArquivo, inicio);
    // This is the promise the two positions make: cutting the word at inicio gives back exactly
    // the name that was read.
    QCOMPARE(args[argumento].mid(inicio), arquivo);

    // "=" and the next word alike, for every kind of value.
    const LeituraOpcoes v = leOpcoes({"--empresa=2", "--data-inicial=01/02/2026", "--fornecedor=7", "--formato=csv",
                                      "-o", "x"});
    // "x" has no extension, so this line is accepted only because --formato=csv was understood.
    QVERIFY2(v.ok(), qPrintable(v.erro));
    QCOMPARE(*v.opcoes.empresa, 2);
    QCOMPARE(*v.opcoes.dataInicial, QDate(2026, 2, 1));
    QCOMPARE(v.opcoes.fornecedor, 7.0);
    QCOMPARE(v.opcoes.formato, FormatoSaida::Csv);

    // A word the line gives as a value is a value, even "--help"; after "--"
    // every word is an argument.
    const LeituraOpcoes h = leOpcoes({"--fornecedor", "--help"});
    QVERIFY(!h.opcoes.ajuda);
    QVERIFY2(h.erro.startsWith(QStringLiteral("Valor inválido para --fornecedor: \"--help\"")), qPrintable(h.erro));
    const LeituraOpcoes f = leOpcoes({"-o", "a.pdf", "--", "--analitico"});
    // After "--" the word is no longer a flag, and since the output is named with -o, a loose word
    // is an error.
    QCOMPARE(f.erro, QStringLiteral("Argumento inesperado: \"--analitico\" (o arquivo de saída é dado com -o)."));
}

void TstCliOpcoes::versao()
{
    QVERIFY(leOpcoes({"--version"}).opcoes.versao);
    // The version request ends the reading just as help does: the unknown --cor behind it raises
    // no error, while in the opposite order below it wins.
    QVERIFY(leOpcoes({"--version", "--cor"}).opcoes.versao);
    const LeituraOpcoes r = leOpcoes({"--cor", "--version"});
    QVERIFY(!r.opcoes.versao);
    QCOMPARE(r.erro, QStringLiteral("Opção desconhecida: --cor"));
    QVERIFY(textoAjuda(QStringLiteral("p")).contains(QStringLiteral("--version")));
}

void TstCliOpcoes::ondeEstaOArquivo()
{
    // main() takes the name's bytes from the argument that held it.
    const LeituraOpcoes r = leOpcoes({"--analitico", "-o", "a.pdf", "--progresso"});
    QCOMPARE(r.opcoes.argumentoArquivo, qsizetype(2));
    QCOMPARE(r.opcoes.inicioArquivo, qsizetype(0));
    const LeituraOpcoes r2 = leOpcoes({"--saida=x=y.csv", "--analitico"});
    QCOMPARE(r2.opcoes.arquivo, QStringLiteral("x=y.csv"));
    QCOMPARE(r2.opcoes.argumentoArquivo, qsizetype(0));
    QCOMPARE(r2.opcoes.inicioArquivo, qsizetype(8));
    // The last -o wins, and so does its place.
    const LeituraOpcoes r3 = leOpcoes({"-o", "a.pdf", "--saida", "b.pdf"});
    QCOMPARE(r3.opcoes.arquivo, QStringLiteral("b.pdf"));
    // Counting from 0, b.pdf is word 3. Keeping the 1 of a.pdf would pair the new name with the
    // bytes of the old one.
    QCOMPARE(r3.opcoes.argumentoArquivo, qsizetype(3));
}

void TstCliOpcoes::datas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("data");
    QTest::newRow("plain") << "15/03/2026" << QDate(2026, 3, 15);
    QTest::newRow("leap day") << "29/02/2028" << QDate(2028, 2, 29);
    // An invalid QDate stands for "refused" in this table; datas turns an empty optional into the
    // same value, so one column serves both outcomes.
    QTest::newRow("not a leap year") << "29/02/2026" << QDate();
    QTest::newRow("month 13") << "01/13/2026" << QDate();
    // The day needs two digits: "1/03/2026" is refused although its meaning is clear.
    QTest::newRow("one digit day") << "1/03/2026" << QDate();
    QTest::newRow("two digit year") << "01/03/26" << QDate();
    QTest::newRow("trailing text") << "01/03/2026x" << QDate();
}

void TstCliOpcoes::datas()
{
    QFETCH(QString, texto);
    QFETCH(QDate, data);
    const std::optional<QDate> lida = leData(texto);
    QCOMPARE(lida.value_or(QDate()), data);
}

void TstCliOpcoes::textoDasCelulas_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("texto");
    // This variant has the type double but no value. It must give an empty cell, not "0", which
    // would read as an amount.
    QTest::newRow("null") << QVariant(QMetaType::fromType<double>()) << "";
    QTest::newRow("whole number") << QVariant(1001.0) << "1001";
    QTest::newRow("amount") << QVariant(50000.5) << "50000,5";
    QTest::newRow("no thousands separator") << QVariant(1234567.89) << "1234567,89";
    QTest::newRow("negative") << QVariant(-0.25) << "-0,25";
    // In binary the sum is 0.30000000000000004. The next row keeps all 12 digits of its
    // percentage, so the rounding has to drop the noise without cutting that far.
    QTest::newRow("binary noise dropped") << QVariant(0.1 + 0.2) << "0,3";
    QTest::newRow("percentage") << QVariant(10.2089711884) << "10,2089711884";
    QTest::newRow("large integer") << QVariant(qlonglong(123456789012LL)) << "123456789012";
    QTest::newRow("date") << QVariant(QDate(2026, 1, 5)) << "05/01/2026";
    // A date and time at exactly midnight is written as a plain date; the next row shows the time
    // appearing when it isn't zero.
    QTest::newRow("midnight") << QVariant(QDateTime(QDate(2026, 3, 2), QTime(0, 0))) << "02/03/2026";
    QTest::newRow("time of day") << QVariant(QDateTime(QDate(2026, 11, 30), QTime(15, 45, 7)))
                                 << "30/11/2026 15:45:07";
    // The semicolon and the quotes come back unchanged, so cellText does no CSV quoting itself.
    QTest::newRow("text kept") << QVariant(QStringLiteral("OCR-Encontro; \"contas\"")) << "OCR-Encontro; \"contas\"";
}

void TstCliOpcoes::textoDasCelulas()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, texto);
    QCOMPARE(output::cellText(valor), texto);
}

void TstCliOpcoes::arquivoSaidaSoApareceAoConfirmar()
{
    QTemporaryDir dir;
    const QString destino = dir.filePath(QStringLiteral("rel.pdf"));
    // Declared outside the block because the path is still needed after the OutputFile is gone.
    QString temporario;
    {
        output::OutputFile s(destino);
        temporario = s.temporaryPath();
        QVERIFY(QFileInfo(temporario).absolutePath() == dir.path());   // same file system: rename is atomic
        // Declared after s, so it is destroyed first: the file is closed before s cleans up.
        QFile f(temporario);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("meio relatório");
        // Dropped without confirmation, as after a refused filter or an error.
    }
    QVERIFY(!QFile::exists(temporario));
    QVERIFY(!QFile::exists(destino));
    // Hidden entries are counted too, so a leftover whose name starts with a dot would be found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

    {
        output::OutputFile s(destino);
        QFile f(s.temporaryPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("completo");
        // Closing pushes QFile's buffer to disk, so it has to come before commit; otherwise the
        // renamed file could still lack its content.
        f.close();
        s.commit();
    }
    QFile f(destino);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("completo"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rel.pdf"});
    // The permissions of a new file (the reservation itself is private).
    QVERIFY(f.permissions() & QFileDevice::ReadOwner);
    QVERIFY(f.permissions() & QFileDevice::WriteOwner);
}

void TstCliOpcoes::arquivoSaidaSubstituiOAntigo()
{
    QTemporaryDir dir;
    const QString destino = dir.filePath(QStringLiteral("rel.csv"));
    {
        QFile antigo(destino);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    {
        output::OutputFile s(destino);   // a failed run: the old file stays whole
    }
    QFile f(destino);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("antigo"));
    // An open QFile refuses a second open, and this handle belongs to the old file, so it is
    // closed before the replacement is read below.
    f.close();
    {
        output::OutputFile s(destino);
        QFile n(s.temporaryPath());
        QVERIFY(n.open(QIODevice::WriteOnly));
        n.write("novo");
        n.close();
        s.commit();
    }
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("novo"));
}

void TstCliOpcoes::arquivoSaidaEmPastaInexistente()
{
    QTemporaryDir dir;
    try {
        // The constructor itself throws, so a bad path is reported before anything is written. If
        // it didn't throw, QFAIL would end the test.
        output::OutputFile s(dir.filePath(QStringLiteral("nao/existe/rel.pdf")));
        QFAIL("a missing folder was accepted");
    } catch (const output::OutputError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("a pasta não existe")), qPrintable(e.message()));
    }
    try {
        output::OutputFile s(dir.path());
        QFAIL("a folder was accepted as the output file");
    } catch (const output::OutputError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("é uma pasta")), qPrintable(e.message()));
    }
}

void TstCliOpcoes::progressoForaDoTerminal()
{
    // Into a log: whole lines, the last count always written.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("progresso.txt"));
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "w");
    QVERIFY(f);
    {
        // The inner block makes p go away before fclose, as it was given f and must not outlive
        // it.
        LinhaProgresso p(true, false, f);
        for (int i = 1; i <= 5000; ++i)
            p.mostra(QStringLiteral("Gravando linhas"), i, 5000);
    }
    std::fclose(f);
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!linhas.isEmpty());
    // One line per call would make 5000. The bound leaves room for a first line, one more if the
    // loop runs past a second, and the final count.
    QVERIFY2(linhas.size() <= 3, "one line a second at most, plus the last");
    QCOMPARE(linhas.last(), QStringLiteral("Gravando linhas: 5000 de 5000"));

    // Switched off: nothing at all.
    std::FILE *g = std::fopen(QFile::encodeName(path).constData(), "w");
    {
        // Opening with "w" emptied the file, so a size of 0 below proves that this object wrote
        // nothing.
        LinhaProgresso p(false, true, g);
        p.mostra(QStringLiteral("x"), 1, 1);
        p.etapa(QStringLiteral("y"));
    }
    std::fclose(g);
    QCOMPARE(QFileInfo(path).size(), 0);
}

// The main built here uses QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TstCliOpcoes)
#include "tst_cli_opcoes.moc"
