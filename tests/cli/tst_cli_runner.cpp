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

// "-layout" keeps the columns of a printed line side by side, which the TOTAL patterns in
// listingPdfs rely on; the final "-" sends the text to standard output, where runProgram picks it
// up.
QString shownText(const QString &pdf)
{
    return QString::fromUtf8(CliFixture::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf,
                                                                                QStringLiteral("-")}));
}

QString info(const QString &pdf)
{
    return QString::fromUtf8(CliFixture::runProgram(QStringLiteral("pdfinfo"), {pdf}));
}

// Gives -1 when pdfinfo prints no page count, as for a file it cannot read, so the caller's check
// for at least one page fails instead of passing on a default.
int pages(const QString &pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// An amount as the layouts print it ("#,0.00": thousands ".", decimals ",").
QString amount(double v)
{
    // The separators come from the process's default QLocale, so the result matches the layouts
    // only while that locale groups with "." and uses a decimal comma: 1234.5 then gives
    // "1.234,50".
    return QLocale().toString(v, 'f', 2);
}

QString readText(const QString &path)
{
    return QString::fromUtf8(readFile(path));
}

// RFC 4180 reading with ';': quoted fields may hold ';', quotes and breaks.
QList<QStringList> readCsv(const QString &text)
{
    // A small state machine over the characters, with quoted as its state. For the line
    // a;"b;""c""" it returns the two fields a and b;"c". A carriage return is not a line end here:
    // it stays in the field as data.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one, otherwise the first half
            // of "" would end the field. The extra step of i skips the second half.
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
            // A break outside quotes ends the field and the row together, so a blank line reads as
            // a row with one empty field.
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // Takes in a last line that has no break at its end. A text that does end with a break leaves
    // both field and row empty, so no phantom row is added and the row counts stay exact.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

// Decides whether a value is compared by number or as text, for both CSV and xlsx. A numeric type
// missing from this list would be compared by its exact text instead.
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
QString mismatch(const QString &fieldName, const QVariant &expected)
{
    // Returns an empty string for a match and the reason otherwise. Null comes first because a
    // null QVariant still carries a type and would otherwise be compared as 0 or as an invalid
    // date.
    if (expected.isNull())
        return fieldName.isEmpty() ? QString() : QStringLiteral("expected empty, got '%1'").arg(fieldName);
    if (numerico(expected)) {
        // Has to be checked before the comma is replaced: "1.5" would otherwise convert to the
        // right number and hide a wrong decimal sign. It also rules out thousands separators.
        if (fieldName.contains(u'.'))
            return QStringLiteral("number with a dot: '%1'").arg(fieldName);
        bool ok = false;
        const double readBack = QString(fieldName).replace(u',', u'.').toDouble(&ok);
        const double e = expected.toDouble();
        // The tolerance is relative for large values and absolute below 1: for 2000000 it allows
        // 0.002, for 0.5 it allows 0.000000001.
        if (!ok || std::abs(readBack - e) > 1e-9 * std::max(1.0, std::abs(e)))
            return QStringLiteral("number '%1' != %2").arg(fieldName).arg(e, 0, 'g', 17);
        return {};
    }
    if (expected.typeId() == QMetaType::QDate) {
        // A field in another format gives an invalid QDate, which differs from the expected day
        // and so is reported as a mismatch.
        const QDate d = QDate::fromString(fieldName, QStringLiteral("dd/MM/yyyy"));
        return d == expected.toDate() ? QString() : QStringLiteral("date '%1' != %2").arg(fieldName, expected.toString());
    }
    if (expected.typeId() == QMetaType::QDateTime) {
        const QDateTime e = expected.toDateTime();
        // A value at midnight must be written as a bare date: 1 March 2026 00:00 is "01/03/2026",
        // while 10:00 on that day is "01/03/2026 10:00:00". The wrong form for the value fails to
        // parse and is reported.
        const QDateTime d = e.time() == QTime(0, 0)
                                ? QDateTime(QDate::fromString(fieldName, QStringLiteral("dd/MM/yyyy")), QTime(0, 0))
                                : QDateTime::fromString(fieldName, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        // Day and clock time are compared apart, so the time zone attached to either QDateTime
        // plays no part.
        return d.date() == e.date() && d.time() == e.time()
                   ? QString()
                   : QStringLiteral("date-time '%1' != %2").arg(fieldName, e.toString(Qt::ISODate));
    }
    return fieldName == expected.toString() ? QString()
                                        : QStringLiteral("text '%1' != '%2'").arg(fieldName, expected.toString());
}

// Adds up a column of the statement as the expected figure for a printed total. A null converts to
// 0 and leaves the sum unchanged.
double sum(const StatementRows &l, const QString &column)
{
    const int c = l.column(column);
    double s = 0;
    for (const auto &r : l.values)
        s += r[c].toDouble();
    return s;
}

// Today's date as the database server sees it, read over the connection named "host". The defaults
// are compared with this one because the server's day can differ from that of the machine running
// the test.
QDate serverDate()
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("host")));
    q.exec(QStringLiteral("SELECT CURRENT_DATE"));
    q.next();
    return q.value(0).toDate();
}

} // namespace

// The tests share one pattern: build RunFilters, turn them into command-line options, run the
// program through fx, then run the report's own statement with the same filters and compare.
// Expected values therefore follow the demo data instead of being written down here. listingPdfs
// and typedXlsx require their output to be the sole file in the fixture's folder, so that folder
// has to be empty when a data row starts.
class TstCliRunner : public CliTest
{
    Q_OBJECT
private slots:
    void listingPdfs_data();
    void listingPdfs();
    void csvEqualsStatements_data();
    void csvEqualsStatements();
    void typedXlsx_data();
    void typedXlsx();
    void windowDefaults();
};


// --- PDF ------------------------------------------------------------------------------------

void TstCliRunner::listingPdfs_data()
{
    QTest::addColumn<bool>("analytic");
    QTest::newRow("analytic") << true;
    QTest::newRow("synthetic") << false;
}

void TstCliRunner::listingPdfs()
{
    QFETCH(bool, analytic);
    RunFilters f = tudo();
    f.analytic = analytic;
    // The flag chooses the option passed to the program, the title looked for and the statement
    // used as reference, so both layouts go through the same first checks.
    const QString pdf = fx->file(analytic ? QStringLiteral("analitico.pdf") : QStringLiteral("sintetico.pdf"));
    {
        // An older report of the same name is replaced only by a complete one.
        QFile antigo(pdf);
        // The QFile closes at the end of this block, which puts the old content on disk before the
        // program starts and has to replace it.
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("relatório anterior");
    }
    const RunResult r = fx->run(f.options() << QStringLiteral("-o") << pdf);
    QCOMPARE(r.exitCode, ExitOk);
    QCOMPARE(r.err, QString());   // not a terminal and no --progresso: quiet
    // An exact list, so a temporary or partial file left beside the report fails the test too.
    QCOMPARE(fx->filesInFolder(), QStringList{QFileInfo(pdf).fileName()});

    const QString pi = info(pdf);
    // 842 x 595 points is 297 x 210 mm at 72 points to the inch, with the long side across.
    QVERIFY2(pi.contains(QLatin1String("Page size:       842 x 595 pts (A4)")), qPrintable(pi));   // A4 landscape
    const QString t = shownText(pdf);
    QVERIFY(pages(pdf) >= 1);
    QVERIFY(t.contains(QStringLiteral("FIN081")));
    QVERIFY(t.contains(QStringLiteral("Usuário: vorta_app")));
    // Both spellings are accepted because pdftotext decides from the gap on the page whether a
    // space stands between the label and its value.
    QVERIFY(t.contains(QStringLiteral("Período:01/01/2026 a 31/12/2026"))
            || t.contains(QStringLiteral("Período: 01/01/2026 a 31/12/2026")));

    if (analytic) {
        QVERIFY(t.contains(QStringLiteral("Acompanhamento de Adiantamento a Fornecedores - Analítico")));
        const StatementRows mestre = fx->rows(QStringLiteral("Q_Relatorio"), f);
        // The loops below would pass without checking anything on an empty result; this makes sure
        // there is something to look for.
        QVERIFY(mestre.values.size() >= 10);
        // Every advance, every supplier's group with its advance total.
        QHash<QString, double> porFornecedor;
        for (const auto &row : mestre.values) {
            QVERIFY2(t.contains(row[mestre.column("NUMERO_TITULO")].toString()),
                     qPrintable(row[mestre.column("NUMERO_TITULO")].toString()));
            // A supplier met for the first time starts from 0, so advances of 100 and 50 add up to
            // 150 and are looked for as "150,00".
            porFornecedor[row[mestre.column("DESCRICAO_FORNECEDOR")].toString()] +=
                row[mestre.column("VALOR_ADIANTAMENTO")].toDouble();
        }
        for (auto it = porFornecedor.cbegin(); it != porFornecedor.cend(); ++it) {
            QVERIFY2(t.contains(QStringLiteral("Fornecedor: ") + it.key()), qPrintable(it.key()));
            QVERIFY2(t.contains(amount(it.value())), qPrintable(it.key() + u' ' + amount(it.value())));
        }
        // The summary: grand totals of advances, compensated and reimbursed.
        const QRegularExpression total(QStringLiteral("\\bTOTAL\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)"));
        // Takes the first TOTAL followed by three columns. The word boundary in the pattern keeps
        // a longer word that merely ends in TOTAL from matching.
        const QRegularExpressionMatch m = total.match(t);
        QVERIFY2(m.hasMatch(), qPrintable(t.right(600)));
        // Sums are compared in printed form, so the tiny errors of adding doubles disappear in the
        // rounding to two decimals.
        QCOMPARE(m.captured(1), amount(sum(mestre, "VALOR_ADIANTAMENTO")));
        QCOMPARE(m.captured(2), amount(sum(mestre, "T_COMPENSADO")));
        QCOMPARE(m.captured(3), amount(sum(mestre, "T_RESARCIDO")));
        // Movement documents of the sub-report.
        const StatementRows mov = fx->rows(QStringLiteral("Q_SubRelatorio"), f);
        // Documents with one of the two prefixes must appear in the text; rows with another kind
        // of DOC are passed over.
        for (const auto &row : mov.values) {
            const QString doc = row[mov.column("DOC")].toString();
            if (doc.startsWith(QLatin1String("NF - ")) || doc.startsWith(QLatin1String("TIT - ")))
                QVERIFY2(t.contains(doc), qPrintable(doc));
        }
    } else {
        QVERIFY(t.contains(QStringLiteral("Acompanhamento de Adiantamento a Fornecedores - Sintético")));
        const StatementRows s = fx->rows(QStringLiteral("Q_RelatorioSintetico"), f);
        QVERIFY(s.values.size() >= 10);
        for (const auto &row : s.values)
            QVERIFY2(t.contains(row[s.column("DESCRICAO_FORNECEDOR")].toString()),
                     qPrintable(row[s.column("DESCRICAO_FORNECEDOR")].toString()));
        // This layout has five figures after TOTAL. The second group includes the space and the
        // percent sign, since \S+ alone would stop at "100,00" and the next column would no longer
        // line up.
        const QRegularExpression total(QStringLiteral("\\bTOTAL\\s+(\\S+)\\s+(\\S+ %)\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)"));
        const QRegularExpressionMatch m = total.match(t);
        QVERIFY2(m.hasMatch(), qPrintable(t.right(600)));
        QCOMPARE(m.captured(1), amount(sum(s, "VALOR_ADIANTAMENTO")));
        // The shares add up to the whole whatever the filters, so this figure is fixed while its
        // neighbours are summed from the statement.
        QCOMPARE(m.captured(2), QStringLiteral("100,00 %"));
        QCOMPARE(m.captured(3), amount(sum(s, "COMPENSADO")));
        QCOMPARE(m.captured(4), amount(sum(s, "RESARCIDO")));
        QCOMPARE(m.captured(5), amount(sum(s, "SALDO")));
    }
}

// --- CSV ------------------------------------------------------------------------------------

void TstCliRunner::csvEqualsStatements_data()
{
    QTest::addColumn<RunFilters>("f");
    // States whether the statement itself must come back empty. Without it a filter that matches
    // nothing by accident would compare two empty listings and pass.
    QTest::addColumn<bool>("vazia");
    RunFilters f;
    QTest::newRow("analytic, everything") << f << false;
    // f is carried over from the row before: the alphabetical case below is therefore synthetic as
    // well.
    f.analytic = false;
    QTest::newRow("synthetic, everything") << f << false;
    f.alphabetic = true;
    QTest::newRow("synthetic, alphabetic") << f << false;
    // Starting again from the default filters keeps settings of the earlier rows out of the next
    // one.
    f = RunFilters{};
    f.settled = false;
    f.company = 1;
    QTest::newRow("analytic, company 1, pending") << f << false;
    f = RunFilters{};
    f.supplier = 1;
    f.network = true;
    QTest::newRow("analytic, supplier network") << f << false;
    f = RunFilters{};
    f.company = 1;
    f.purchaseYear = 2026;
    f.purchaseNumber = 1001;
    QTest::newRow("analytic, purchase order") << f << false;
    f = RunFilters{};
    f.company = 1;
    f.salesOrder = 5001;
    f.analytic = false;
    QTest::newRow("synthetic, sales order") << f << false;
    f = RunFilters{};
    f.commitment = 101;
    QTest::newRow("analytic, commitment") << f << false;
    f = RunFilters{};
    f.purchaseYear = 0;
    f.purchaseNumber = 1001;   // year 0: the check accepts that number in any year,
    QTest::newRow("purchase order of any year") << f << true;   // the statement wants year 0
    f = RunFilters{};
    f.start = f.end = QDate(2026, 3, 2);   // one day is a period
    QTest::newRow("one-day period") << f << false;
    f = RunFilters{};
    // With both kinds switched off nothing can be listed, yet the run must still succeed and write
    // the heading line alone.
    f.pending = f.settled = false;
    QTest::newRow("neither pending nor settled") << f << true;
}

void TstCliRunner::csvEqualsStatements()
{
    QFETCH(RunFilters, f);
    QFETCH(bool, vazia);
    const QString csv = fx->file(QStringLiteral("listagem.csv"));
    const RunResult r = fx->run(f.options() << QStringLiteral("-o") << csv);
    QCOMPARE(r.exitCode, ExitOk);
    QCOMPARE(r.err, QString());

    const QByteArray bytes = readText(csv).toUtf8();
    QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "UTF-8 without BOM");
    // Lines end with a bare line feed. readCsv would otherwise keep the carriage return in the
    // last field of a row and report it as a wrong value.
    QVERIFY(!bytes.contains('\r'));
    const QList<QStringList> readRows = readCsv(readText(csv));
    const StatementRows expected =
        fx->rows(f.analytic ? QStringLiteral("Q_Relatorio") : QStringLiteral("Q_RelatorioSintetico"), f);
    QVERIFY(!readRows.isEmpty());
    QCOMPARE(readRows.first(), expected.columns);
    // The heading takes one line. This count also has to hold before the loop below, which uses
    // the CSV's row number to index the statement's rows.
    QCOMPARE(readRows.size() - 1, qsizetype(expected.values.size()));
    QCOMPARE(expected.values.empty(), vazia);
    for (qsizetype i = 1; i < readRows.size(); ++i) {
        const QStringList &line = readRows[i];
        // Checked before the fields are read, because the same c indexes the CSV line, the
        // statement's row and the column names.
        QCOMPARE(line.size(), expected.columns.size());
        for (qsizetype c = 0; c < line.size(); ++c) {
            const QString error = mismatch(line[c], expected.values[size_t(i - 1)][c]);
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("row %1 %2: %3").arg(i).arg(expected.columns[c], error)));
        }
    }
}

// --- xlsx -----------------------------------------------------------------------------------

void TstCliRunner::typedXlsx_data()
{
    QTest::addColumn<bool>("analytic");
    QTest::newRow("analytic") << true;
    QTest::newRow("synthetic") << false;
}

void TstCliRunner::typedXlsx()
{
    QFETCH(bool, analytic);
    RunFilters f = tudo();
    f.analytic = analytic;
    const QString xlsx = fx->file(QStringLiteral("listagem.xlsx"));
    const RunResult r = fx->run(f.options() << QStringLiteral("-o") << xlsx);
    QCOMPARE(r.exitCode, ExitOk);
    QCOMPARE(fx->filesInFolder(), QStringList{QStringLiteral("listagem.xlsx")});

    // The script named by LE_XLSX prints the workbook as JSON: sheet names, the frozen cell,
    // whether the heading is bold, and the rows. A cell is an array of its type, its value and its
    // number format, read below as [0], [1] and [2].
    const QByteArray json = CliFixture::runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral(LE_XLSX), xlsx});
    const QJsonObject doc = QJsonDocument::fromJson(json).object();
    QCOMPARE(doc.value("sheets").toArray().first().toString(),
             analytic ? QStringLiteral("Analítico") : QStringLiteral("Sintético"));
    // Freezing at A2 keeps row 1, the headings, in view while the sheet scrolls.
    QCOMPARE(doc.value("frozen").toString(), QStringLiteral("A2"));
    QVERIFY(doc.value("bold_header").toBool());
    const QJsonArray rows = doc.value("rows").toArray();
    const StatementRows expected =
        fx->rows(analytic ? QStringLiteral("Q_Relatorio") : QStringLiteral("Q_RelatorioSintetico"), f);
    QCOMPARE(rows.size(), qsizetype(expected.values.size()) + 1);
    const QJsonArray titulos = rows.first().toArray();
    for (qsizetype c = 0; c < expected.columns.size(); ++c)
        QCOMPARE(titulos[c].toArray()[1].toString(), expected.columns[c]);
    // Counts the cells that went through the date branch. The check after the loop fails if there
    // were none, as the date formats would then be untested.
    int dates = 0;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QJsonArray line = rows[i].toArray();
        for (qsizetype c = 0; c < expected.columns.size(); ++c) {
            const QVariant e = expected.values[size_t(i - 1)][c];
            // A line may be shorter than the heading when its last cells are blank; a cell beyond
            // its end counts as "none", the type expected for nulls.
            const QJsonArray cell = c < line.size() ? line[c].toArray() : QJsonArray{"none", QJsonValue(), ""};
            const QString tipo = cell[0].toString();
            const QString onde = QStringLiteral("row %1 %2").arg(i).arg(expected.columns[c]);
            // A null and an empty text both have to leave the cell blank, not holding an empty
            // string.
            if (e.isNull() || (e.typeId() == QMetaType::QString && e.toString().isEmpty())) {
                QVERIFY2(tipo == QLatin1String("none"), qPrintable(onde));
            } else if (numerico(e)) {
                QVERIFY2(tipo == QLatin1String("number"), qPrintable(onde + u' ' + tipo));
                QVERIFY2(std::abs(cell[1].toDouble() - e.toDouble()) <= 1e-9 * std::max(1.0, std::abs(e.toDouble())),
                         qPrintable(onde));
            } else if (e.typeId() == QMetaType::QDate || e.typeId() == QMetaType::QDateTime) {
                QVERIFY2(tipo == QLatin1String("datetime"), qPrintable(onde + u' ' + tipo));
                const QDateTime readBack = QDateTime::fromString(cell[1].toString(), Qt::ISODate);
                // A pure date is read back as a date-time at midnight, so the expected value is
                // brought to that form first.
                const QDateTime dt = e.typeId() == QMetaType::QDate ? QDateTime(e.toDate(), QTime(0, 0))
                                                                     : e.toDateTime();
                QCOMPARE(readBack.date(), dt.date());
                QCOMPARE(readBack.time(), dt.time());
                // Only the start of the format is compared, which admits a time part after the
                // date.
                QVERIFY(cell[2].toString().startsWith(QLatin1String("dd/mm/yyyy")));
                ++dates;
            } else {
                QVERIFY2(tipo == QLatin1String("text"), qPrintable(onde + u' ' + tipo));
                QCOMPARE(cell[1].toString(), e.toString());
            }
        }
    }
    QVERIFY(dates > 0);
}

// --- defaults ---------------------------------------------------------------------------------

void TstCliRunner::windowDefaults()
{
    // Only the first day given: the company is the session's, the last day
    // and the base date the server's, the year the clock's; pending only,
    // numeric order. The listing's own caption columns show the bound values.
    const QDate hoje = serverDate();
    // Two companies, because with one alone a value fixed in the program would pass as the
    // session's.
    for (int empresaSessao : {1, 2}) {
        const QString csv = fx->file(QStringLiteral("padroes.csv"));
        const RunResult r = fx->run({"--analitico", "--data-inicial", "01/01/2026", "-o", csv},
                                           {QStringLiteral("VORTA_EMPRESA=%1").arg(empresaSessao)});
        QCOMPARE(r.exitCode, ExitOk);
        // Spells out what the program has to fill in by itself. Fields not set here keep the
        // RunFilters defaults, so those must agree with the command line above.
        RunFilters f;
        f.company = empresaSessao;
        f.end = f.base = hoje;
        f.settled = false;
        const StatementRows expected = fx->rows(QStringLiteral("Q_Relatorio"), f);
        QVERIFY(!expected.values.empty());
        const QList<QStringList> readRows = readCsv(readText(csv));
        QCOMPARE(readRows.size() - 1, qsizetype(expected.values.size()));
        // The position comes from the statement but is applied to the CSV, which works because the
        // listing keeps the statement's column order, as csvEqualsStatements checks.
        const int keyValue = expected.column("CHAVE");
        for (size_t i = 0; i < expected.values.size(); ++i) {
            // Comparing the keys row by row proves the same rows in the same order, here the
            // numeric one.
            QCOMPARE(readRows[qsizetype(i) + 1][keyValue], expected.values[i][keyValue].toString());
            QCOMPARE(readRows[qsizetype(i) + 1][expected.column("CODIGO_EMPRESA")], QString::number(empresaSessao));
            QCOMPARE(readRows[qsizetype(i) + 1][expected.column("DATA_FINAL")], hoje.toString("dd/MM/yyyy"));
            QCOMPARE(readRows[qsizetype(i) + 1][expected.column("DATA_BASE")], hoje.toString("dd/MM/yyyy"));
            QCOMPARE(readRows[qsizetype(i) + 1][expected.column("P_ANO_ORDEM_COMPRA")],
                     QString::number(QDate::currentDate().year()));
        }
        // Removes the first company's listing, so the second pass cannot read a file left by the
        // first.
        fx->clearFolder();
    }
    // The listing kind defaults to synthetic; --company-sessao wins over the environment.
    const QString csv = fx->file(QStringLiteral("sintetico.csv"));
    // Option and environment name different companies, 3 against 1, so the caption checked below
    // shows which of them was used.
    const RunResult r = fx->run({"--data-inicial", "01/01/2026", "--empresa-sessao", "3", "-o", csv},
                                       {QStringLiteral("VORTA_EMPRESA=1")});
    QCOMPARE(r.exitCode, ExitOk);
    const QList<QStringList> readRows = readCsv(readText(csv));
    // PERCENTUAL serves as the mark of the synthetic listing, since no option on this command line
    // asks for a kind.
    QVERIFY(readRows.first().contains(QStringLiteral("PERCENTUAL")));
    const qsizetype company = readRows.first().indexOf(QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
    QVERIFY(readRows.size() > 1);
    QVERIFY2(readRows[1][company].startsWith(QStringLiteral("( 3 ) - ")), qPrintable(readRows[1][company]));
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstCliRunner)
#include "tst_cli_runner.moc"
