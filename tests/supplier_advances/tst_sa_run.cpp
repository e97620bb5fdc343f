// A run of the report window: the filters bound to the statements, the
// optional blocks switched before each statement opens, the device of each
// button, database errors, and the runs without a user (PDF, listing rows,
// progress).
#include "ReportFormFixture.h"
#include "ShownForm.h"

#include "forms/DateEdit.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/report/Components.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QLabel>
#include <QMessageBox>
#include <QTextLayout>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

using Form = TF_RelAcompanhamentoAdiantFornec;
using Type = db::SqlParam::Type;

// "on", "off" or "absent" for an optional block of the statement.
QString blockState(const db::Query &q, const QString &name)
{
    const QString text = q.sqlText();
    const bool on = text.contains("/*" + name + "(I)*/") && text.contains("/*" + name + "(F)*/");
    const bool off = text.contains("/*" + name + "(R)") && text.contains(name + "(R)*/");
    if (on && !off)
        return QStringLiteral("on");
    // Each answer also demands that the other pair is missing, so a statement holding both pairs
    // gets past this test and the next one and ends as "mixed". No test expects that word, so such
    // a statement fails its comparison.
    if (off && !on)
        return QStringLiteral("off");
    if (!on && !off)
        return QStringLiteral("absent");
    return QStringLiteral("mixed");
}

} // namespace

class TstSaRun : public ReportFormTest
{
    Q_OBJECT

private slots:
    // Print button: every filter bound by name and type, the blocks as the
    // ordering and the orders ask, the layout's check boxes set.
    void binding_data()
    {
        QTest::addColumn<bool>("analytic");
        QTest::addColumn<bool>("alphabetic");
        // An order number of 0.0 means no filter by that order: the test then expects the matching
        // block to be off.
        QTest::addColumn<double>("purchaseOrder");
        QTest::addColumn<double>("salesOrder");
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("settled");
        // The four rows give each listing both orderings, and between them cover the order blocks
        // both off, both on and each one alone, as well as the four combinations of pending and
        // settled.
        QTest::newRow("synthetic, numeric") << false << false << 0.0 << 0.0 << false << true << false;
        QTest::newRow("synthetic, alphabetic, both orders") << false << true << 1003.0 << 5002.0 << true << false << true;
        QTest::newRow("analytic, numeric, purchase order") << true << false << 1005.0 << 0.0 << false << true << true;
        QTest::newRow("analytic, alphabetic, sales order") << true << true << 0.0 << 5001.0 << true << false << false;
    }
    // Sets the filters through the form, prints once and then inspects the queries as the run left
    // them, comparing names, types and values with one table.
    void binding()
    {
        QFETCH(bool, analytic);
        QFETCH(bool, alphabetic);
        QFETCH(double, purchaseOrder);
        QFETCH(double, salesOrder);
        QFETCH(bool, network);
        QFETCH(bool, pending);
        QFETCH(bool, settled);

        MessageLog log;
        ErrorLog errors;
        PrinterToPdf printer;
        auto f = shownForm();
        f->setCompany(1);
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        // The base date differs from both ends of the period, just as company 1, supplier 9 and
        // commitment 104 differ from one another, so two parameters bound the wrong way round
        // cannot pass.
        f->setBaseDate(QDate(2026, 6, 30));
        f->setSupplier(9);
        f->setCommitment(104);
        f->setSupplierNetwork(network);
        f->setPurchaseOrder(2026, purchaseOrder);
        f->setSalesOrder(salesOrder);
        f->setPending(pending);
        f->setSettled(settled);
        f->setAnalytic(analytic);
        f->setAlphabeticOrder(alphabetic);
        f->B_Imprime->click();
        // Errors are checked first and joined into the failure text, so a run stopped by the
        // database reports its message instead of a puzzling mismatch further down.
        QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join('|')));
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(printer.prints, 1);

        db::Query *main = analytic ? f->Q_Relatorio : f->Q_RelatorioSintetico;
        // The order of this table matters: the first nine entries are shared with the movement
        // rows and are checked again by index below, while the last three belong to the order
        // filters of the main statements. A new shared filter goes before NUMERO_ORDEM_COMPRA, and
        // the loop bound of nine grows with it.
        const struct
        {
            const char *name;
            Type type;
            QVariant value;
        } expected[] = {
            {"codigo_empresa", Type::Float, 1.0},
            {"codigo_fornecedor", Type::Float, 9.0},
            {"empenho", Type::Float, 104.0},
            {"data_inicial", Type::Date, QDate(2026, 1, 1)},
            {"data_final", Type::Date, QDate(2026, 12, 31)},
            {"data_base", Type::Date, QDate(2026, 6, 30)},
            {"filtra_rede", Type::Float, network ? 1.0 : 0.0},
            {"pendente", Type::String, pending ? "S" : "N"},
            {"compensado", Type::String, settled ? "S" : "N"},
            {"NUMERO_ORDEM_COMPRA", Type::Float, purchaseOrder},
            {"ANO_ORDEM_COMPRA", Type::Float, 2026.0},
            {"ID_ORDEM_VENDA", Type::Float, salesOrder},
        };
        // All twelve parameters must be found even when an order block is off: the first data row
        // expects NUMERO_ORDEM_COMPRA to be bound as 0.0 and the year as 2026.0. The type is
        // compared apart from the value because QVariant equality converts between numeric types,
        // so an integer 1 would equal 1.0.
        for (const auto &e : expected) {
            db::SqlParam &p = main->paramByName(e.name);
            QVERIFY2(p.type() == e.type, e.name);
            QVERIFY2(p.value() == e.value, e.name);
        }
        // The two ordering blocks exclude each other: with alphabetic true the numeric one must be
        // off and the alphabetic one on. Checking both catches a statement left with two orderings
        // or none.
        QCOMPARE(blockState(*main, "ORDEM_NUMERICA"), alphabetic ? "off" : "on");
        QCOMPARE(blockState(*main, "ORDEM_ALFABETICA"), alphabetic ? "on" : "off");
        QCOMPARE(blockState(*main, "ORDEM_COMPRA"), purchaseOrder > 0 ? "on" : "off");
        QCOMPARE(blockState(*main, "ORDEM_VENDA"), salesOrder > 0 ? "on" : "off");

        if (analytic) {
            // The movement rows: the same nine filters, only the ordering
            // blocks; left open after the run, the master rows closed.
            db::Query *sub = f->Q_SubRelatorio;
            // Indexes 0 to 8 run from codigo_empresa to compensado.
            for (int i = 0; i < 9; ++i) {
                db::SqlParam &p = sub->paramByName(expected[i].name);
                QVERIFY2(p.type() == expected[i].type && p.value() == expected[i].value, expected[i].name);
            }
            QVERIFY(!sub->hasParam("NUMERO_ORDEM_COMPRA"));
            QCOMPARE(blockState(*sub, "ORDEM_NUMERICA"), alphabetic ? "off" : "on");
            QCOMPARE(blockState(*sub, "ORDEM_ALFABETICA"), alphabetic ? "on" : "off");
            QCOMPARE(blockState(*sub, "ORDEM_COMPRA"), "absent");
            QVERIFY(sub->isOpen());
            QVERIFY(!f->Q_Relatorio->isOpen());
            QCOMPARE(f->analitico().myCheckBox1->checked, pending);
            QCOMPARE(f->analitico().myCheckBox2->checked, settled);
            QCOMPARE(f->ppReport1->deviceType, rpt::DevicePrinter);
        } else {
            // Here the main query stays open after printing, unlike the analytic master rows,
            // which must be closed by then.
            QVERIFY(f->Q_RelatorioSintetico->isOpen());
            QCOMPARE(f->sintetico().myCheckBox3->checked, pending);
            QCOMPARE(f->sintetico().myCheckBox4->checked, settled);
            QCOMPARE(f->ppReport2->deviceType, rpt::DevicePrinter);
        }
    }

    // Switching a block off and on between runs brings its parameters back.
    void blocksBetweenRuns()
    {
        // One form runs three times with the purchase order going 1005, 0, 1003, so the same query
        // object has its block on, off and on again. A fresh form for each run would not show
        // whether the text survives the switching.
        PrinterToPdf printer;
        auto f = shownForm();
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        f->setAnalytic(true);
        f->setSettled(true);
        f->setPurchaseOrder(2026, 1005);
        f->B_Imprime->click();
        QCOMPARE(blockState(*f->Q_Relatorio, "ORDEM_COMPRA"), "on");
        f->setPurchaseOrder(2026, 0);
        f->B_Imprime->click();
        QCOMPARE(blockState(*f->Q_Relatorio, "ORDEM_COMPRA"), "off");
        f->setPurchaseOrder(2026, 1003);
        f->B_Imprime->click();
        QCOMPARE(blockState(*f->Q_Relatorio, "ORDEM_COMPRA"), "on");
        // The value must be the 1003 of the third run; 1005 here would mean that the parameter
        // returned with the binding of the first.
        QCOMPARE(f->Q_Relatorio->paramByName("NUMERO_ORDEM_COMPRA").value().toDouble(), 1003.0);
        QCOMPARE(printer.prints, 3);
        // Only advances of that purchase order were listed, by date.
        QCOMPARE(f->ppReport1->pages()->textsOf(f->ppReport1->detail().find("txtCHAVE")),
                 (QStringList{"1005", "1037", "1020"}));
    }

    // "&Visualiza" shows the chosen layout in the preview window.
    void showButtonPreviews()
    {
        MessageLog log;
        ErrorLog errors;
        auto f = shownForm();
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        f->setAnalytic(true);
        bool preview = false;
        int pages = 0;
        // The handler has to be in place before the click, because the preview opens and closes
        // inside click(). What it sees is stored in locals and checked once the click has
        // returned.
        ModalDriver driver([&](QDialog *d) {
            auto *w = qobject_cast<TF_Preview *>(d);
            preview = w != nullptr;
            if (w && f->ppReport1->pages())
                pages = f->ppReport1->pages()->pageCount();
            // The close stands outside the type check, so a dialog of another class is dismissed
            // too and the test fails on its flag instead of waiting for a user.
            d->close();
        });
        f->B_Visualiza->click();
        QVERIFY(driver.ran());
        QVERIFY(preview);
        QVERIFY(pages > 1);
        QCOMPARE(f->ppReport1->deviceType, rpt::DeviceScreen);
        QVERIFY(errors.messages.isEmpty());
        QVERIFY(!f->botaoClicado());
    }

    // The analytic preview reads its rows and its movements once, as it lays
    // them out: it shows the pages of the listing with every row read whole,
    // in both orders, with advances that have no movement among them.
    void previewSamePagesAsRowsReadWhole_data()
    {
        QTest::addColumn<bool>("alphabetic");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QDate>("base");
        QTest::newRow("numeric order") << false << true << QDate(2026, 12, 31);
        QTest::newRow("alphabetic order") << true << true << QDate(2026, 12, 31);
        // Advances settled only after the base date have movements but no
        // line: their movements are passed over.
        QTest::newRow("settled only, base date half way") << false << false << QDate(2026, 6, 30);
        QTest::newRow("alphabetic, settled only, base date half way") << true << false << QDate(2026, 6, 30);
    }
    // Takes the page texts from the preview first, then lays out the same filters without a window
    // and compares the two page by page.
    void previewSamePagesAsRowsReadWhole()
    {
        QFETCH(bool, alphabetic);
        QFETCH(bool, pending);
        QFETCH(QDate, base);
        ErrorLog errors;
        auto f = shownForm();
        f->setCompany(0);
        f->setPending(pending);
        f->setSettled(true);
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        f->setBaseDate(base);
        f->setAnalytic(true);
        f->setAlphabeticOrder(alphabetic);
        // The time of issue may turn a minute between the two runs.
        static const QRegularExpression issued("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d");
        // Keeps one list of texts per page, so a row that moves over a page break counts as a
        // difference. Only a date followed by a time, such as 30/06/2026 14:05, is masked; plain
        // dates in the rows are still compared.
        const auto textsOf = [](const rpt::PageModel &pages) {
            QList<QStringList> out;
            for (int p = 0; p < pages.pageCount(); ++p)
                out << pages.texts(p).replaceInStrings(issued, "(emissão)");
            return out;
        };
        QList<QStringList> shown;
        ModalDriver driver([&](QDialog *d) {
            auto *w = qobject_cast<TF_Preview *>(d);
            QVERIFY(w);
            // Waits for the export button to be enabled before copying the texts, since the
            // preview may open with pages still to be laid out.
            QTRY_VERIFY(w->B_Exporta->isEnabled());
            shown = textsOf(*f->ppReport1->pages());
            d->close();
        });
        f->B_Visualiza->click();
        QVERIFY(driver.ran());
        QVERIFY(errors.messages.isEmpty());
        // A forward-only query cannot be rewound, so the movement query must be back in its
        // ordinary mode once the preview has closed.
        QVERIFY(!f->Q_SubRelatorio->isUnidirectional());

        advances::AdvanceReport &core = f->core();
        // The order is prepare, generate, endRun. The filters come from the same form, so both
        // runs ask for the same rows. The texts are read after endRun, so the page model has to
        // hold them without the statements being open.
        core.prepare(f->filters(), true);
        const auto whole = core.report(advances::Listing::Analytic).generate();
        core.endRun();
        const QList<QStringList> expected = textsOf(*whole);
        // Two empty results would compare as equal, hence this check; the sizes are compared next
        // because the loop indexes shown with the page numbers of expected.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(shown.size(), expected.size());
        for (qsizetype p = 0; p < expected.size(); ++p)
            QCOMPARE(shown[p], expected[p]);
    }

    // "Exporta" in the preview saves what it shows: the pages as a PDF with
    // the outline as bookmarks, or the listing's rows as xlsx or CSV, the
    // same advances the pages print. The name proposed is the title and the
    // period; the window and the preview stay usable.
    void previewExports_data()
    {
        QTest::addColumn<bool>("analytic");
        // The filter must match the entry in the file dialog letter for letter, as the test steps
        // through the list until the current text equals it.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("analytic, PDF") << true << "Documento PDF (*.pdf)" << "pdf";
        QTest::newRow("analytic, xlsx") << true << "Planilha do Excel (*.xlsx)" << "xlsx";
        QTest::newRow("synthetic, CSV") << false << "Texto separado por ponto e vírgula (*.csv)" << "csv";
    }
    void previewExports()
    {
        QFETCH(bool, analytic);
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        ErrorLog errors;
        QTemporaryDir dir;
        auto f = shownForm();
        f->setCompany(0);
        f->setSettled(true);
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        f->setAnalytic(analytic);
        const QString saved = dir.filePath("listagem." + suffix);
        QString proposed, status, typedName;
        QStringList filters, printedKeys;
        bool enabledAtTheEnd = false;
        ModalDriver driver([&](QDialog *d) {
            auto *w = qobject_cast<TF_Preview *>(d);
            QVERIFY(w);
            QTRY_VERIFY(w->B_Exporta->isEnabled());
            enabledAtTheEnd = w->Exporta1->isEnabled();
            // The dialog is asked for directly, ahead of the click, to read the proposed name and
            // the formats. value(0) yields an empty string if nothing is selected, so a missing
            // proposal fails the comparison later instead of crashing here.
            QFileDialog *save = w->exporter().dialog(w);
            proposed = QFileInfo(save->selectedFiles().value(0)).fileName();
            filters = save->nameFilters();
            // A second handler, nested in the first: the click on B_Exporta below opens the file
            // dialog while the preview is still running modally.
            ModalDriver answer([&](QDialog *fd) {
                auto *files = qobject_cast<QFileDialog *>(fd);
                // The format chosen as a user chooses it; the name follows.
                auto *types = files->findChild<QComboBox *>("fileTypeCombo");
                // These are the object names inside Qt's own file dialog. A native dialog has no
                // such children, and the check that follows would report it.
                auto *name = files->findChild<QLineEdit *>("fileNameEdit");
                QVERIFY(types && name);
                types->setFocus();
                // Presses Down until the wanted format is current or the last entry is reached, so
                // an unknown filter cannot loop for ever. A format that is already current needs
                // no key press.
                while (types->currentText() != filter && types->currentIndex() + 1 < types->count())
                    QTest::keyClick(types, Qt::Key_Down);
                // Read before selectFile replaces it: this is the name as the dialog adapted it to
                // the chosen format.
                typedName = name->text();
                files->selectFile(saved);
                // QFileDialog declares accept as protected while QDialog has it public. The cast
                // makes the call compile, and being virtual it still runs the file dialog's
                // version.
                static_cast<QDialog *>(files)->accept();   // the file dialog's own accept
            });
            w->B_Exporta->click();
            status = w->L_Status->text();
            const rpt::Report &r = f->chosenReport();
            printedKeys = r.pages()->textsOf(r.detail().find(analytic ? "txtCHAVE" : "txtDESCRICAO_FORNECEDOR"));
        });
        f->B_Visualiza->click();
        QVERIFY(driver.ran());
        QVERIFY(errors.messages.isEmpty());
        QVERIFY(enabledAtTheEnd);
        const QString title = analytic ? "Acompanhamento de Adiantamento a Fornecedores - Analítico"
                                       : "Acompanhamento de Adiantamento a Fornecedores - Sintético";
        QCOMPARE(proposed, title + " 01-01-2026 a 31-12-2026.pdf");
        QCOMPARE(filters.size(), 3);
        // The proposal starts out as PDF and its suffix follows the format: in the xlsx row the
        // name read earlier ends in .pdf and this one in .xlsx.
        QCOMPARE(typedName, title + " 01-01-2026 a 31-12-2026." + suffix);
        QVERIFY2(QFile::exists(saved), qPrintable(status));
        QCOMPARE(status, "Salvo em " + saved);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"listagem." + suffix});
        QVERIFY(!printedKeys.isEmpty());

        if (suffix == "pdf") {
            const int pages = f->chosenReport().pages()->pageCount();
            // The line break closes the pattern so that a count of 4 does not match 41.
            QVERIFY(poppler("pdfinfo", {saved}).contains(QRegularExpression("Pages:\\s+" + QString::number(pages) + "\n")));
            const auto marks = bookmarks(saved);
            QVERIFY(!marks.isEmpty());
            QCOMPARE(marks.first().first, QStringLiteral("1 - Cooperativa Agroindustrial Campos Gerais"));
            QVERIFY(poppler("pdftotext", {"-layout", saved, "-"}).contains("TOTAL"));
            return;
        }
        // The rows are the advances (or supplier lines) the pages print.
        QStringList rows;
        if (suffix == "csv") {
            QFile file(saved);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Skipping empty parts drops the piece after the final line break. The column is
            // located by its heading; if that is missing the index is -1 and value() gives empty
            // strings, which fail the comparison. Splitting on the semicolon presumes that no
            // field contains one.
            const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
            const int column = int(lines.first().split(';').indexOf("DESCRICAO_FORNECEDOR"));
            for (const QString &line : lines.mid(1))
                rows << line.split(';').value(column);
        } else {
            // Needs Python with openpyxl on the machine. The script finds CHAVE in the heading row
            // of the sheet and prints one key per line, to be compared as text with what the pages
            // print.
            QProcess p;
            p.start("/usr/bin/python3", {"-c", "import openpyxl,sys\n"
                                               "ws=openpyxl.load_workbook(sys.argv[1])['Analítico']\n"
                                               "rows=list(ws.iter_rows(values_only=True))\n"
                                               "c=rows[0].index('CHAVE')\n"
                                               "print('\\n'.join(str(r[c]) for r in rows[1:]))",
                                         saved});
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
            rows = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        }
        QCOMPARE(rows, printedKeys);
        // The listing was closed again: the next run reads it anew.
        QVERIFY(!f->Q_Relatorio->isOpen() && !f->Q_RelatorioSintetico->isOpen());
    }

    // A destination that cannot be written (here a link to nothing) is an
    // error naming it; nothing is written and the preview stays open for
    // another try.
    void previewExportFailure()
    {
        ErrorLog errors;
        QTemporaryDir dir;
        const QString broken = dir.filePath("quebrado.pdf");
        // The link points into a directory that does not exist, so opening it for writing cannot
        // create the target either.
        QVERIFY(QFile::link(dir.filePath("sumiu/arquivo.pdf"), broken));
        auto f = shownForm();
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        bool stillOpen = false;
        ModalDriver driver([&](QDialog *d) {
            auto *w = qobject_cast<TF_Preview *>(d);
            QTRY_VERIFY(w->B_Exporta->isEnabled());
            ModalDriver answer([&](QDialog *fd) {
                auto *files = qobject_cast<QFileDialog *>(fd);
                files->setDirectory(dir.path());
                files->findChild<QLineEdit *>("fileNameEdit")->setText("quebrado.pdf");
                static_cast<QDialog *>(files)->accept();   // the file dialog's own accept
            });
            w->B_Exporta->click();
            // Lets pending events run first, so that a close already queued for the preview would
            // show in isVisible().
            QCoreApplication::processEvents();
            stillOpen = w->isVisible();
        });
        f->B_Visualiza->click();
        QVERIFY(driver.ran());
        QVERIFY(stillOpen);
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages.first().contains("quebrado.pdf"), qPrintable(errors.messages.first()));
        // Qt lists a link to a missing target only when System is given; Hidden would bring up a
        // leftover file whose name starts with a dot.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{"quebrado.pdf"});
    }

    // A statement the database rejects reaches the exception handler; the
    // window stays usable for the next run.
    void databaseErrorLeavesWindowUsable()
    {
        MessageLog log;
        ErrorLog errors;
        PrinterToPdf printer;
        // The text 'amanhã' in complemento is what the listing trips over: with this row in the
        // table the first run must fail, and without it the second must succeed.
        QVERIFY(db->exec("INSERT INTO vorta_fin.historico_ocorrencia (id_historico_ocorrencia, "
                         "sequencial_titulo_pagar, id_ocorrencia_pagar, data, observacao, complemento, usuario) "
                         "VALUES (99, 1004, 7, '2026-05-01', 'Compensação', 'amanhã', 'VORTA_APP')"));
        // A failed check returns from the test at once, so the row is removed by a destructor, or
        // it would upset later tests on the same database. After the explicit delete further down
        // it finds nothing to remove. Declared before the form, it runs after the form is gone.
        struct Cleanup
        {
            ReportFormDatabase &db;
            ~Cleanup() { db.exec("DELETE FROM vorta_fin.historico_ocorrencia WHERE id_historico_ocorrencia = 99"); }
        } cleanup{*db};
        auto f = shownForm();
        f->setCompany(0);
        f->setAnalytic(true);
        f->setSettled(true);
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        f->B_Imprime->click();
        QCOMPARE(errors.messages.size(), 1);
        QCOMPARE(printer.prints, 0);
        QVERIFY(!f->botaoClicado());

        QVERIFY(db->exec("DELETE FROM vorta_fin.historico_ocorrencia WHERE id_historico_ocorrencia = 99"));
        f->B_Imprime->click();
        // The log keeps the error of the first run, so a size still at 1 means that the second run
        // added none.
        QCOMPARE(errors.messages.size(), 1);
        QCOMPARE(printer.prints, 1);
    }

    // Without a user: the listing's rows, a PDF, progress.
    void listingRows_data()
    {
        QTest::addColumn<bool>("analytic");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("values");
        // Supplier 6: company 1 by date, then companies 2 and 3.
        QTest::newRow("analytic master rows") << true << "CHAVE" << QStringList{"1003", "1039", "1009", "1026", "1033"};
        QTest::newRow("synthetic rows") << false << "VALOR_ADIANTAMENTO" << QStringList{"53000", "16000", "27000"};
    }
    void listingRows()
    {
        QFETCH(bool, analytic);
        QFETCH(QString, column);
        QFETCH(QStringList, values);
        Form f;
        setDemoYear(f);
        f.setSettled(true);
        f.setSupplier(6);
        f.setAnalytic(analytic);
        // With no button to start the run, the test makes the calls itself: the filters are
        // checked first, then the listing is opened.
        f.checkFilters();
        db::Query *q = f.openListing();
        QCOMPARE(q, analytic ? f.Q_Relatorio : f.Q_RelatorioSintetico);
        QVERIFY(q->isOpen());
        QStringList got;
        // Formatting with no decimals lets keys and amounts share one text comparison: an amount
        // of 53000.00 becomes "53000".
        for (q->first(); !q->eof(); q->next())
            got << QString::number(q->value(column).toDouble(), 'f', 0);
        QCOMPARE(got, values);
        if (analytic)
            QVERIFY(!f.Q_SubRelatorio->isOpen());
    }

    void pdfWithProgress_data()
    {
        QTest::addColumn<bool>("analytic");
        QTest::addColumn<QString>("title");
        QTest::newRow("analytic") << true << "Acompanhamento de Adiantamento a Fornecedores - Analítico";
        QTest::newRow("synthetic") << false << "Acompanhamento de Adiantamento a Fornecedores - Sintético";
    }
    void pdfWithProgress()
    {
        QFETCH(bool, analytic);
        QFETCH(QString, title);
        QTemporaryDir dir;
        const QString file = dir.filePath("listagem.pdf");
        Form f;
        setDemoYear(f);
        f.setSettled(true);
        f.setAnalytic(analytic);
        QList<QPair<int, int>> steps;
        // Set before writePdf, so the steps are recorded from the first one.
        f.progress = [&](int done, int total) { steps.append({done, total}); };
        f.writePdf(file);
        QVERIFY(!steps.isEmpty());
        // The listing is read as the pages are laid out: no total ahead.
        for (int i = 0; i < steps.size(); ++i) {
            // The first number counts up from 1 without gaps or repeats, so the calls read (1, 0),
            // (2, 0), (3, 0) and so on.
            QCOMPARE(steps[i].first, i + 1);
            QCOMPARE(steps[i].second, 0);
        }
        QCOMPARE(f.chosenReport().deviceType, rpt::DevicePdfFile);
        const QString info = poppler("pdfinfo", {file});
        // A4 landscape in points: 297 mm / 25.4 * 72 is about 842, and 210 mm gives 595.
        QVERIFY2(info.contains("842 x 595"), qPrintable(info));
        const QString text = poppler("pdftotext", {"-layout", file, "-"});
        QVERIFY(text.contains(title));
        QVERIFY(text.contains("FIN081"));
        QVERIFY(text.contains("CORVANE Software"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstSaRun)
#include "tst_sa_run.moc"
