// The export routines: xlsx through the component and through the
// spreadsheet application's rules, PDF through the report engine, opening a
// written file, and the export dialog.
#include "PrintFormFixture.h"
#include "support/TestLocale.h"

#include "forms/C_Print_Form5.h"
#include "forms/ReportExporter.h"
#include "forms/U_RelatorioExportar.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <QComboBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// The column order fixes the numbers used in the cell keys: codigo is column 1 and observacao is
// column 7, so "2,7" means observacao in the first data row. The order by keeps the rows in the
// same place on each run.
const QString AllColumns = QStringLiteral(
    "select codigo, nome, valor, emissao, registro, grande, observacao from pf_amostra order by ordem");
// The same seven fields with a condition that is never true, so a test can tell what an export
// takes from the fields from what it takes from the rows.
const QString NoRows = QStringLiteral(
    "select codigo, nome, valor, emissao, registro, grande, observacao from pf_amostra where 1 = 0");
const QString GenerateError = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
// Compared character for character, including the space before the line break. One test also
// checks that this text is absent, and such a check means something only while the constant
// matches the real question.
const QString Overwrite = QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
const QString Exported = QStringLiteral("Relatório exportado com sucesso");

// Cells of one sheet keyed "row,col" (1-based, as the file counts).
QHash<QString, QJsonArray> cellsOf(const QJsonObject &book, const QString &sheet)
{
    QHash<QString, QJsonArray> out;
    // A sheet name the book lacks gives an empty hash, just like an empty sheet. Callers therefore
    // compare the sheet names first.
    for (const QJsonValue &v : book.value(QStringLiteral("cells")).toObject().value(sheet).toArray()) {
        const QJsonArray c = v.toArray();
        // The whole record stays as the value, so its positions remain row, column, type, value,
        // format. A record [2, 3, "float", 1234.5, ...] is stored under "2,3", and a cell absent
        // from the file has no key.
        out.insert(QStringLiteral("%1,%2").arg(c.at(0).toInt()).arg(c.at(1).toInt()), c);
    }
    return out;
}

// Keeps the order of the sheets in the workbook, because the tests compare complete lists.
QStringList sheetsOf(const QJsonObject &book)
{
    QStringList out;
    for (const QJsonValue &v : book.value(QStringLiteral("sheets")).toArray())
        out << v.toString();
    return out;
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // In a helper, QVERIFY records the failure and returns from the helper only; the calling test
    // goes on. The file is closed when f goes out of scope, so the data is on disk before an
    // export looks at it.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Counts the openers' calls; each answers as told.
struct Openers
{
    // The flags are read when an opener is called, so a test may set them after construction but
    // before the export.
    bool excelOpens = true;
    bool officeOpens = true;
    bool excelThrows = false;
    QStringList excelCalls, officeCalls;
    Openers()
    {
        // Both lambdas hold this, so the object must stay alive, at the same address, for as long
        // as they are registered.
        forms::ReportExporter::setOpeners(
            [this](const QString &p) {
                // Recorded before the throw, so that an attempt that fails is counted too.
                excelCalls << p;
                if (excelThrows)
                    throw std::runtime_error("no automation server");
                return excelOpens;
            },
            [this](const QString &p) {
                officeCalls << p;
                return officeOpens;
            });
    }
    // The openers are registered on the class, not on one exporter, and would outlive this object.
    // Replacing them here keeps a later test from calling into a destroyed Openers.
    ~Openers() { forms::ReportExporter::setOpeners(nullptr, nullptr); }
};

} // namespace

// The tests share one database and one folder, and keep apart by using different file names. Where
// a data-driven test uses one name for several rows, the file from the previous row is still there
// when the next one starts.
class TestExports : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase rather than with the test object, so that the locale is already set
    // when the database is made.
    std::unique_ptr<DbFixture> m_db;
    QTemporaryDir m_dir;
    // Only builds the name and creates nothing, so a test can use the result to check that no file
    // was written.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected values depend on a decimal comma and day-first dates: "12,5" has to read as
        // 12.5, and "01/02/2024" is the first of February.
        useBrazilianLocale();
        // A failure in initTestCase makes Qt Test skip the test functions, so none of them runs
        // without a folder to write to.
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<DbFixture>();
    }
    void cleanupTestCase() { m_db.reset(); }

    // --- the component's workbook ------------------------------------------------------

    void excel2WritesTypedCellsAndOneEmptySheet()
    {
        MessageLog log;
        // With No, the export ends at its completion question. The Openers below then prove that
        // nothing was opened.
        log.defaultAnswer = ui::Msg::Answer::No;
        Openers openers;
        auto q = m_db->openQuery(AllColumns);
        forms::ReportExporter exportador;
        const QString file = path(QStringLiteral("componente.xlsx"));
        exportador.exportar_excel2(q.get(), file);

        // The question is the only message; this routine shows no separate success note.
        QCOMPARE(log.entries.size(), 1);
        QCOMPARE(log.entries[0].icon, ui::Msg::Icon::Question);
        QCOMPARE(log.entries[0].caption, QStringLiteral(".:: Processo Concluído ::."));
        QCOMPARE(log.entries[0].text, QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?"));
        QCOMPARE(log.entries[0].buttons, ui::Msg::Buttons::YesNo);
        QVERIFY(openers.excelCalls.isEmpty());

        const QJsonObject book = readWorkbook(file);
        QCOMPARE(sheetsOf(book), QStringList({QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
        QVERIFY(cellsOf(book, QStringLiteral("Sheet2")).isEmpty());

        const auto cells = cellsOf(book, QStringLiteral("Relatório"));
        const QStringList header{"codigo", "nome", "valor", "emissao", "registro", "grande", "observacao"};
        // c counts from 0 and the file from 1, so header[0] is looked up under "1,1".
        for (int c = 0; c < header.size(); ++c)
            QCOMPARE(cells.value(QStringLiteral("1,%1").arg(c + 1)).at(3).toString(), header[c]);

        // In these helpers a missing cell reads as an empty text or as 0. A comparison with 0
        // therefore does not prove that the cell exists; a type check or the cell count at the end
        // does.
        auto type = [&](const char *rc) { return cells.value(QLatin1String(rc)).at(2).toString(); };
        auto number = [&](const char *rc) { return cells.value(QLatin1String(rc)).at(3).toDouble(); };
        auto text = [&](const char *rc) { return cells.value(QLatin1String(rc)).at(3).toString(); };
        // A datetime value is a pair: position 0 holds the ISO text and position 1 the serial day
        // number.
        auto serial = [&](const char *rc) { return cells.value(QLatin1String(rc)).at(3).toArray().at(1).toDouble(); };
        auto format = [&](const char *rc) { return cells.value(QLatin1String(rc)).at(4).toString(); };

        // Row 2: integer, text, float, date, date-time, large integer as its
        // text, text that looks like a number stays text.
        QCOMPARE(type("2,1"), QStringLiteral("int"));
        QCOMPARE(number("2,1"), 1.0);
        QCOMPARE(text("2,2"), QStringLiteral("Alfa"));
        QCOMPARE(type("2,3"), QStringLiteral("float"));
        QCOMPARE(number("2,3"), 1234.5);
        QCOMPARE(type("2,4"), QStringLiteral("datetime"));
        QCOMPARE(cells.value("2,4").at(3).toArray().at(0).toString(), QStringLiteral("2024-02-01T00:00:00"));
        QCOMPARE(format("2,4"), QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(type("2,5"), QStringLiteral("datetime"));
        QCOMPARE(cells.value("2,5").at(3).toArray().at(0).toString(), QStringLiteral("2024-02-01T10:30:00"));
        // 9000000000 is above 2147483647, the largest 32-bit signed integer. Here it is kept as
        // text, while exportar_excel turns the same field into a number.
        QCOMPARE(type("2,6"), QStringLiteral("str"));
        QCOMPARE(text("2,6"), QStringLiteral("9000000000"));
        QCOMPARE(type("2,7"), QStringLiteral("str"));
        QCOMPARE(text("2,7"), QStringLiteral("12,5"));

        // Row 3: a null date is the value 0 (with its date format); a null
        // large integer is an empty text.
        QCOMPARE(number("3,3"), -0.75);
        QCOMPARE(serial("3,4"), 0.0);
        QCOMPARE(format("3,4"), QStringLiteral("dd/mm/yyyy"));
        // An empty text leaves no cell in the file at all, hence the check on the key and not on a
        // value.
        QVERIFY(!cells.contains("3,6"));

        // Row 4: null numbers and dates are 0, a null text is empty.
        QCOMPARE(type("4,1"), QStringLiteral("int"));
        QCOMPARE(number("4,1"), 0.0);
        QVERIFY(!cells.contains("4,2"));
        QCOMPARE(number("4,3"), 0.0);
        QCOMPARE(serial("4,5"), 0.0);
        QCOMPARE(text("4,6"), QStringLiteral("1"));
        // Seven columns by four rows, header included, make 28; the two empty texts at "3,6" and
        // "4,2" leave 26. The count also proves that the null numbers and dates above were really
        // written as 0.
        QCOMPARE(cells.size(), 7 * 4 - 2);
    }

    void excel2EmptyQueryWritesTheHeaderOnly()
    {
        MessageLog log;
        log.defaultAnswer = ui::Msg::Answer::No;
        auto q = m_db->openQuery(NoRows);
        forms::ReportExporter exportador;
        const QString file = path(QStringLiteral("vazio2.xlsx"));
        exportador.exportar_excel2(q.get(), file);
        const QJsonObject book = readWorkbook(file);
        QCOMPARE(sheetsOf(book), QStringList({QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
        const auto cells = cellsOf(book, QStringLiteral("Relatório"));
        // The header comes from the fields, so it is there without any row. exportar_excel
        // differs: it leaves the sheet empty for the same query.
        QCOMPARE(cells.size(), 7);
        for (const QJsonArray &c : cells)
            QCOMPARE(c.at(0).toInt(), 1);
    }

    // The component lived as long as its owner: each export appends a
    // further empty sheet, and the file is replaced without a question.
    void excel2AppendsAnEmptySheetPerExport()
    {
        MessageLog log;
        log.defaultAnswer = ui::Msg::Answer::No;
        auto q = m_db->openQuery(AllColumns);
        forms::ReportExporter exportador;
        const QString file = path(QStringLiteral("repetido.xlsx"));
        // Round by round, the list the same exporter must produce for the same file name.
        const QStringList expected[] = {
            {"Relatório", "Sheet2"},
            {"Relatório", "Sheet2", "Sheet3"},
            {"Relatório", "Sheet2", "Sheet3", "Sheet4"},
        };
        for (const QStringList &sheets : expected) {
            // The same open query is exported again without being reopened, so each export has to
            // start at the first row wherever the previous one left off.
            exportador.exportar_excel2(q.get(), file);
            const QJsonObject book = readWorkbook(file);
            QCOMPARE(sheetsOf(book), sheets);
            // Still 26 cells, as after a single export: the data sheet is written anew and rows do
            // not pile up.
            QCOMPARE(cellsOf(book, QStringLiteral("Relatório")).size(), 26);
            for (const QString &s : sheets.mid(1))
                QVERIFY(cellsOf(book, s).isEmpty());
        }
        QCOMPARE(log.entries.size(), 3);
        QVERIFY(!log.texts().contains(Overwrite));
        // Another owner starts again with one empty sheet.
        forms::ReportExporter other;
        // The file on disk has four sheets at this point. Going back to two shows that the count
        // belongs to the exporter object and is not read from the file.
        other.exportar_excel2(q.get(), file);
        QCOMPARE(sheetsOf(readWorkbook(file)).size(), 2);
    }

    void excel2FailureEndsInTheFixedMessage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("closedQuery");
        QTest::newRow("folder that does not exist") << QStringLiteral("/nao/existe/x.xlsx") << false;
        // The path is a good one here, so only the closed query can make the export fail.
        QTest::newRow("closed query") << QStringLiteral("fechada.xlsx") << true;
    }
    void excel2FailureEndsInTheFixedMessage()
    {
        QFETCH(QString, file);
        QFETCH(bool, closedQuery);
        MessageLog log;
        // Stays empty if the export deals with its own failure: the exception becomes the fixed
        // message and does not reach the application's error handler.
        ErrorLog errors;
        auto q = m_db->openQuery(AllColumns);
        if (closedQuery)
            q->close();
        // A leading slash marks a path to use as it stands; other names go into the temporary
        // folder.
        const QString target = file.startsWith(u'/') ? file : path(file);
        forms::ReportExporter exportador;
        exportador.exportar_excel2(q.get(), target);
        // Exactly one message, so the completion question must not follow a failure.
        QCOMPARE(log.entries.size(), 1);
        QCOMPARE(log.entries[0].icon, ui::Msg::Icon::Information);
        QCOMPARE(log.entries[0].text, GenerateError);
        QCOMPARE(log.entries[0].buttons, ui::Msg::Buttons::Ok);
        QVERIFY(errors.messages.isEmpty());
        QVERIFY(!QFile::exists(target));
    }

    // --- opening a written file ------------------------------------------------------

    void completionQuestionOpensTheFile_data()
    {
        QTest::addColumn<bool>("excelOpens");
        QTest::addColumn<bool>("excelThrows");
        QTest::addColumn<bool>("officeOpens");
        // The expected number of calls to the second opener: 0 when the first one succeeds, 1 when
        // it refuses or throws.
        QTest::addColumn<int>("officeCalls");
        QTest::addColumn<bool>("warned");
        QTest::newRow("default application") << true << false << true << 0 << false;
        QTest::newRow("office suite after a refusal") << false << false << true << 1 << false;
        // The throw comes before the return in the opener, so the false for excelOpens plays no
        // part in this row.
        QTest::newRow("office suite after a failure") << false << true << true << 1 << false;
        QTest::newRow("neither") << false << false << false << 1 << true;
    }
    void completionQuestionOpensTheFile()
    {
        QFETCH(bool, excelOpens);
        QFETCH(bool, excelThrows);
        QFETCH(bool, officeOpens);
        QFETCH(int, officeCalls);
        QFETCH(bool, warned);
        MessageLog log;
        log.defaultAnswer = ui::Msg::Answer::Yes;
        Openers openers;
        openers.excelOpens = excelOpens;
        openers.excelThrows = excelThrows;
        openers.officeOpens = officeOpens;
        auto q = m_db->openQuery(AllColumns);
        forms::ReportExporter exportador;
        const QString file = path(QStringLiteral("abrir.xlsx"));
        exportador.exportar_excel2(q.get(), file);

        // The first opener is tried once, with the full path, in each row of the data, including
        // the one where it throws.
        QCOMPARE(openers.excelCalls, QStringList{file});
        QCOMPARE(openers.officeCalls.size(), officeCalls);
        // Entry 0 is the completion question; the warning comes second, and only when both openers
        // have refused.
        QCOMPARE(log.entries.size(), warned ? 2 : 1);
        if (warned) {
            QCOMPARE(log.entries[1].icon, ui::Msg::Icon::Warning);
            QCOMPARE(log.entries[1].caption, QStringLiteral(".:: Advertência ::."));
            QCOMPARE(log.entries[1].text,
                     QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                                    "Verifique se algum destes softwares estão instalado!"));
        }
    }

    // --- the spreadsheet application's workbook -------------------------------------------

    void excelTypesTextAndWidensColumns()
    {
        MessageLog log;
        auto q = m_db->openQuery(AllColumns);
        forms::ReportExporter exportador;
        const QString file = path(QStringLiteral("aplicacao.xlsx"));
        // A column count of 0 exports all fields, as the seventh header checked below shows.
        exportador.exportar_excel(q.get(), file, 0);
        QCOMPARE(log.texts(), QStringList{Exported});
        QCOMPARE(log.entries[0].icon, ui::Msg::Icon::Information);
        // overrideCursor() is null only when no override is left, so this catches a wait cursor
        // that was set and not taken off.
        QVERIFY(!QGuiApplication::overrideCursor());

        const QJsonObject book = readWorkbook(file);
        // Only the number of sheets is fixed, so the name is taken from the book.
        QCOMPARE(sheetsOf(book).size(), 1);
        const QString sheet = sheetsOf(book).first();
        const auto cells = cellsOf(book, sheet);
        auto type = [&](const char *rc) { return cells.value(QLatin1String(rc)).at(2).toString(); };
        auto value = [&](const char *rc) { return cells.value(QLatin1String(rc)).at(3); };

        QCOMPARE(value("1,1").toString(), QStringLiteral("codigo"));
        QCOMPARE(value("1,7").toString(), QStringLiteral("observacao"));
        // Texts that read as numbers under the locale become numbers; texts
        // that read as dates become dates; a date with a time stays text.
        QCOMPARE(type("2,3"), QStringLiteral("float"));
        QCOMPARE(value("2,3").toDouble(), 1234.5);
        QCOMPARE(type("2,4"), QStringLiteral("datetime"));
        QCOMPARE(value("2,4").toArray().at(0).toString(), QStringLiteral("2024-02-01T00:00:00"));
        QCOMPARE(type("2,5"), QStringLiteral("str"));
        // A database value of 2024-02-01 10:30 appears day first and keeps its seconds.
        QCOMPARE(value("2,5").toString(), QStringLiteral("01/02/2024 10:30:00"));
        QCOMPARE(type("2,6"), QStringLiteral("int"));
        // The same field that exportar_excel2 leaves as text. It is compared as a double, which
        // holds 9000000000 exactly.
        QCOMPARE(value("2,6").toDouble(), 9e9);
        QCOMPARE(type("2,7"), QStringLiteral("float"));
        QCOMPARE(value("2,7").toDouble(), 12.5);
        QCOMPARE(type("3,5"), QStringLiteral("datetime"));   // a whole day reads as a date
        QCOMPARE(type("3,7"), QStringLiteral("datetime"));
        QCOMPARE(value("3,7").toArray().at(0).toString(), QStringLiteral("2024-03-05T00:00:00"));
        QCOMPARE(type("4,7"), QStringLiteral("str"));
        QVERIFY(!cells.contains("4,1"));   // nulls stay empty
        QVERIFY(!cells.contains("3,4"));

        // Header widens to its length + 3, values to theirs + 10, never
        // narrower ("observacao": 13 from its header, later values shorter).
        const QJsonObject widths = book.value(QStringLiteral("widths")).toObject().value(sheet).toObject();
        // D is a ten-character date, 10 + 10 = 20; E is a date with time of 19 characters, 19 + 10
        // = 29; F is ten digits, again 20. A and C, the integer and float columns, are expected to
        // stay at 8.43, although "codigo" plus 3 would give 9.
        const QHash<QString, double> expected{
            {"A", 8.43}, {"B", 30}, {"C", 8.43}, {"D", 20}, {"E", 29}, {"F", 20}, {"G", 13},
        };
        // The file holds a converted width, so the expected one goes through the same conversion
        // first. A column with no stored width reads as 0 and fails.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(qFuzzyCompare(widths.value(it.key()).toDouble(), storedColumnWidth(it.value())),
                     qPrintable(QStringLiteral("column %1: %2").arg(it.key()).arg(widths.value(it.key()).toDouble())));
    }

    void excelEmptyQueryHasNoHeader()
    {
        MessageLog log;
        auto q = m_db->openQuery(NoRows);
        forms::ReportExporter exportador;
        const QString file = path(QStringLiteral("vazio.xlsx"));
        exportador.exportar_excel(q.get(), file, 0);
        const QJsonObject book = readWorkbook(file);
        QCOMPARE(sheetsOf(book).size(), 1);
        // Unlike exportar_excel2, this routine writes no header when there are no rows, yet it
        // still creates the file and reports success.
        QVERIFY(cellsOf(book, sheetsOf(book).first()).isEmpty());
        QCOMPARE(log.texts(), QStringList{Exported});
    }

    void excelExportsTheFirstColumnsOnly()
    {
        MessageLog log;
        auto q = m_db->openQuery(AllColumns);
        forms::ReportExporter exportador;
        const QString file = path(QStringLiteral("duas.xlsx"));
        // The limit counts from the left, so codigo and nome remain.
        exportador.exportar_excel(q.get(), file, 2);
        const QJsonObject book = readWorkbook(file);
        int maxColumn = 0;
        for (const QJsonArray &c : cellsOf(book, sheetsOf(book).first()))
            maxColumn = std::max(maxColumn, c.at(1).toInt());
        QCOMPARE(maxColumn, 2);
    }

    void excelFailurePropagatesWithTheCursorRestored_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("columns");
        // The query has seven fields, so 99 asks for columns that do not exist.
        QTest::newRow("more columns than fields") << QStringLiteral("muitas.xlsx") << 99;
        QTest::newRow("folder that does not exist") << QStringLiteral("/nao/existe/x.xlsx") << 0;
    }
    void excelFailurePropagatesWithTheCursorRestored()
    {
        QFETCH(QString, file);
        QFETCH(int, columns);
        MessageLog log;
        auto q = m_db->openQuery(AllColumns);
        forms::ReportExporter exportador;
        const QString target = file.startsWith(u'/') ? file : path(file);
        bool thrown = false;
        // exportar_excel lets the exception out, where exportar_excel2 turns it into a message. A
        // caller of this routine has to handle the failure itself.
        try {
            exportador.exportar_excel(q.get(), target, columns);
        } catch (const std::exception &) {
            thrown = true;
        }
        QVERIFY(thrown);
        QVERIFY(!QGuiApplication::overrideCursor());
        // No message is shown on the way out, so a caller that reports the exception does not tell
        // the user twice.
        QVERIFY(log.entries.isEmpty());
        QVERIFY(!QFile::exists(target));
    }

    // --- overwriting -------------------------------------------------------------------

    void overwriteQuestion_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<bool>("yes");
        QTest::newRow("excel, declined") << "excel" << false;
        QTest::newRow("excel, accepted") << "excel" << true;
        QTest::newRow("pdf, declined") << "pdf" << false;
        QTest::newRow("pdf, accepted") << "pdf" << true;
    }
    void overwriteQuestion()
    {
        QFETCH(QString, routine);
        QFETCH(bool, yes);
        MessageLog log;
        // A single answer is queued, for the overwrite question that comes first.
        log.answers << (yes ? ui::Msg::Answer::Yes : ui::Msg::Answer::No);
        // The routine's name doubles as the extension, giving "existente.excel" and
        // "existente.pdf". The old content is written again for each row, so an accepted overwrite
        // does not affect the next one.
        const QString file = path(QStringLiteral("existente.") + routine);
        const QByteArray old("conteudo antigo");
        writeFile(file, old);

        auto q = m_db->openQuery(AllColumns);
        // Built for both routines, so that the checks on the report after a refusal can be the
        // same for both.
        SampleReport sample(5);
        forms::ReportExporter exportador;
        if (routine == QLatin1String("excel"))
            exportador.exportar_excel(q.get(), file, 0);
        else
            exportador.exportar_pdf(sample.report.get(), file);

        QCOMPARE(log.entries[0].icon, ui::Msg::Icon::Warning);
        QCOMPARE(log.entries[0].text, Overwrite);
        QCOMPARE(log.entries[0].buttons, ui::Msg::Buttons::YesNo);
        if (yes) {
            QCOMPARE(log.texts(), QStringList({Overwrite, Exported}));
            QVERIFY(contents(file) != old);
        } else {
            QCOMPARE(log.texts(), QStringList{Overwrite});
            QCOMPARE(contents(file), old);
            // The question has to come before the report is touched: after a No the device is
            // still the screen and the report has not run.
            QCOMPARE(sample.report->deviceType, rpt::DeviceScreen);
            QCOMPARE(sample.runs, 0);
        }
    }

    // --- PDF ------------------------------------------------------------------------

    void pdfWritesTheReportAndLeavesThePdfDevice()
    {
        MessageLog log;
        // At about 40 lines a page, 100 rows need three pages (40 + 40 + 20), which is where the
        // lower limit of 3 below comes from.
        SampleReport sample(100);
        forms::ReportExporter exportador;
        const QString file = path(QStringLiteral("relatorio.pdf"));
        exportador.exportar_pdf(sample.report.get(), file);

        QCOMPARE(log.texts(), QStringList{Exported});
        // The export leaves its settings on the report. Code that uses the same report afterwards
        // finds it set to the PDF device, with this file name and without a print dialog.
        QCOMPARE(sample.report->deviceType, rpt::DevicePdfFile);
        QCOMPARE(sample.report->outputFileName, file);
        QVERIFY(!sample.report->showPrintDialog);

        const QString info = poppler(QStringLiteral("pdfinfo"), {file});
        const int pages = sample.report->pages()->pageCount();
        QVERIFY(pages >= 3);
        // The line break in the pattern ends the number, so that 3 pages do not match 30.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        // The final "-" makes pdftotext write to standard output, and -layout keeps the texts of a
        // line side by side.
        const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Relatório de Amostra")));
        const int first = text.indexOf(QStringLiteral("Linha de amostra 1 "));
        const int last = text.indexOf(QStringLiteral("Linha de amostra 100"));
        // indexOf gives -1 for a missing text, so the two conditions together prove that both
        // lines are present and in order.
        QVERIFY(first >= 0 && last > first);
        QVERIFY(text.contains(QStringLiteral("150,00")));
    }

    // --- the export dialog ---------------------------------------------------------------

    void dialogRefusesAnEmptyPath()
    {
        MessageLog log;
        auto q = m_db->openQuery(AllColumns);
        TF_RelatorioExportar dialog;
        dialog.Q_Registro = q.get();
        dialog.show();
        // The focus check further down works only in an active window, so the test waits for that
        // before it clicks.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The focus starts away from the path field, so finding it there afterwards is the
        // dialog's doing.
        dialog.cxComboFormaExportar->setFocus();
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
        QCOMPARE(log.texts(),
                 QStringList{QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!")});
        QCOMPARE(log.entries[0].icon, ui::Msg::Icon::Information);
        QCOMPARE(QApplication::focusWidget(), dialog.caminho);
        // No sheet was added, so the refusal came before the workbook export did its work.
        QCOMPARE(dialog.exporter().addedSheets(), 0);
        QVERIFY(dialog.isVisible());
    }

    void dialogLooksAsDesigned()
    {
        TF_RelatorioExportar dialog;
        // PDF is chosen before the window is shown, so the check for "Excel" below proves that
        // showing the dialog resets the choice.
        dialog.cxComboFormaExportar->setCurrentIndex(1);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Exportar"));
        QCOMPARE(dialog.B_Localiza->text(), QStringLiteral("&Salvar"));
        QCOMPARE(dialog.B_Localiza->toolTip(), QStringLiteral("Salvar"));
        QVERIFY(!dialog.b_detalhe->isVisible());
        QVERIFY(!dialog.b_imprime->isVisible());
        QVERIFY(!dialog.b_grafico->isVisible());
        // A child of a hidden window is never visible, so this check gives meaning to the three
        // before it: the window is up and those buttons are hidden on their own account.
        QVERIFY(dialog.B_Sair->isVisible());
        QCOMPARE(dialog.cxComboFormaExportar->count(), 2);
        QCOMPARE(dialog.cxComboFormaExportar->itemText(0), QStringLiteral("Excel"));
        QCOMPARE(dialog.cxComboFormaExportar->itemText(1), QStringLiteral("PDF"));
        QCOMPARE(dialog.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));   // FormShow
        QCOMPARE(dialog.SaveDialog1()->defaultSuffix(), QStringLiteral("xlsx"));
        // With no filter set, Qt may report either an empty list or its general one, so both are
        // accepted.
        QVERIFY(dialog.SaveDialog1()->nameFilters().isEmpty()
                || dialog.SaveDialog1()->nameFilters() == QStringList{QFileDialog::tr("All Files (*)")});
    }

    // Two exports from one dialog: the second workbook has one more empty
    // sheet. A PDF always gains ".pdf", even after ".pdf".
    void dialogExportsBothFormats()
    {
        MessageLog log;
        log.defaultAnswer = ui::Msg::Answer::No;
        auto q = m_db->openQuery(AllColumns);
        SampleReport sample(10);
        TF_RelatorioExportar dialog;
        dialog.Q_Registro = q.get();
        dialog.ppRelatorio = sample.report.get();
        dialog.show();

        const QString xlsx = path(QStringLiteral("dialogo.xlsx"));
        dialog.caminho->setText(xlsx);
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
        // The first click gives two sheets and the second three, because the dialog keeps one
        // exporter for as long as it lives. The file is replaced without a question.
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
        QCOMPARE(sheetsOf(readWorkbook(xlsx)).size(), 3);
        QVERIFY(dialog.isVisible());

        dialog.cxComboFormaExportar->setCurrentIndex(1);
        const QString pdf = path(QStringLiteral("dialogo.pdf"));
        dialog.caminho->setText(pdf);
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
        // "dialogo.pdf" becomes "dialogo.pdf.pdf", and nothing may appear under the name as typed.
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(QFile::exists(pdf + QStringLiteral(".pdf")));
        QCOMPARE(sample.report->outputFileName, pdf + QStringLiteral(".pdf"));
        QCOMPARE(log.texts().last(), Exported);
    }

    // The save dialog adds "xlsx" to a bare name; the PDF then ends in
    // ".xlsx.pdf".
    void saveDialogNameGainsTheDefaultExtension()
    {
        MessageLog log;
        SampleReport sample(3);
        TF_RelatorioExportar dialog;
        dialog.ppRelatorio = sample.report.get();
        dialog.show();
        QFileDialog *save = dialog.SaveDialog1();
        // The bare name typed below is resolved against this folder.
        save->setDirectory(m_dir.path());
        // Set up before the click, because the click does not return until the file dialog closes.
        // The timer runs inside that modal loop.
        whenModal<QFileDialog>([](QFileDialog *d) {
            // Typed by the user (the field may already have the focus).
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // Without the field the dialog is rejected so that the loop ends; the test then fails
            // on the path below and does not hang.
            if (!name) {
                d->reject();
                return;
            }
            name->setText(QStringLiteral("escolhido"));
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // it still runs the file dialog's version, which adds the default suffix.
            static_cast<QDialog *>(d)->accept();   // the file dialog's own accept
        });
        QTest::mouseClick(dialog.b_arquivo, Qt::LeftButton);
        QCOMPARE(dialog.caminho->text(), path(QStringLiteral("escolhido.xlsx")));

        dialog.cxComboFormaExportar->setCurrentIndex(1);
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
        QVERIFY(QFile::exists(path(QStringLiteral("escolhido.xlsx.pdf"))));

        // Cancelling leaves the path as it was.
        whenModal<QFileDialog>([](QFileDialog *d) { d->reject(); });
        QTest::mouseClick(dialog.b_arquivo, Qt::LeftButton);
        QCOMPARE(dialog.caminho->text(), path(QStringLiteral("escolhido.xlsx")));
    }

    // exportar_relatorio hands its objects to a modal dialog and releases
    // it when it closes.
    void printFormOpensTheDialog()
    {
        auto q = m_db->openQuery(AllColumns);
        SampleReport sample(3);
        TF_Print_Form5 form;
        form.show();
        // Only compared with null after the call, since the dialog is gone by then and must not be
        // accessed.
        TF_RelatorioExportar *seen = nullptr;
        // Filled in while the dialog is open, because its fields cannot be read once
        // exportar_relatorio returns.
        bool handedOver = false, modal = false;
        whenModal<TF_RelatorioExportar>([&](TF_RelatorioExportar *w) {
            seen = w;
            modal = seen->isModal() || seen->windowModality() != Qt::NonModal;
            handedOver = seen->Q_Registro == q.get() && seen->ppRelatorio == sample.report.get()
                && seen->NumeroTotalColunas == 4;
            // Closes the dialog and so ends the modal loop; without it the call below would not
            // return.
            QTest::keyClick(seen, Qt::Key_Escape);
        });
        // Blocks until the dialog closes, so the action above has already run when the checks
        // start.
        form.exportar_relatorio(q.get(), sample.report.get(), 4);
        QVERIFY(seen);
        QVERIFY(modal);
        QVERIFY(handedOver);
        // A dialog left as a child would live as long as the form, with one more added by each
        // export.
        QVERIFY(form.findChildren<TF_RelatorioExportar *>().isEmpty());
    }
};

// The moc include that follows supplies the meta-object code for a Q_OBJECT class defined in a
// source file; without it the program does not link.
QTEST_MAIN(TestExports)
#include "tst_exports.moc"
