// The checks of the report window's filters: each code field's check when
// the field is left, the period check of a run, and the same checks driven
// without a user (ValidationError instead of message boxes).
#include "ReportFormFixture.h"
#include "ShownForm.h"

#include "forms/NumEdit.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

using Form = TF_RelAcompanhamentoAdiantFornec;

// Pairs a code field with the label that shows its name. The purchase order field has no test of
// its own: it is what remains after the other three, so a new field needs its own branch or it
// would be compared with that label.
QLabel *nameLabelOf(Form &f, const QString &field)
{
    if (field == QLatin1String("edtFornecedor"))
        return f.Label3;
    if (field == QLatin1String("NumEdit2"))
        return f.Label7;
    if (field == QLatin1String("edtOrdemVenda"))
        return f.lblOrdemVenda;
    return f.lblOrdemCompra;
}

} // namespace

// Every test builds its own window and shares only the database with the others, so filters,
// messages and focus do not carry over from one row to the next.
class TstSaChecks : public ReportFormTest
{
    Q_OBJECT

private slots:
    // Type a code, leave the field: the name label, the message (with its
    // kind), where the focus ends and what the field holds afterwards.
    void exitCheck_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");   // empty: none
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("after");

        // The icon column is an int, so the enum is cast here and the logged icon is cast the same
        // way when compared. Rows without a message hold 0, which is not compared.
        const int warning = int(ui::Msg::Icon::Warning), error = int(ui::Msg::Icon::Error);
        QTest::newRow("supplier found") << "edtFornecedor" << 1 << "2026" << "6" << "" << 0
                                        << "Plastipar Embalagens Indústria e Comércio Ltda" << 6.0;
        // A refused code stays in the field as typed, with an empty name label. Code 0 is not
        // looked up as a missing supplier: it stands for no restriction and the label says so.
        QTest::newRow("supplier unknown")
            << "edtFornecedor" << 1 << "2026" << "999" << "Fornecedor inexistente!!" << warning << "" << 999.0;
        QTest::newRow("supplier 0") << "edtFornecedor" << 1 << "2026" << "0" << "" << 0 << "< Todos >" << 0.0;

        QTest::newRow("commitment active, financial")
            << "NumEdit2" << 1 << "2026" << "101" << "" << 0 << "Adiantamento a fornecedores - matéria-prima" << 101.0;
        // This commitment exists, so its name is shown although it is refused; only an unknown
        // code such as 999 leaves the label empty. Row 107 fails both conditions and must give one
        // message, the one for being inactive.
        QTest::newRow("commitment inactive")
            << "NumEdit2" << 1 << "2026" << "105" << "Empenho Desativado!!" << warning
            << "Adiantamento a fornecedores - insumos (encerrado)" << 105.0;
        QTest::newRow("commitment not for finance")
            << "NumEdit2" << 1 << "2026" << "106" << "Empenho não ativado para Financeiro!!" << warning
            << "Despesas com viagens" << 106.0;
        QTest::newRow("commitment inactive and not for finance: first failure only")
            << "NumEdit2" << 1 << "2026" << "107" << "Empenho Desativado!!" << warning
            << "Adiantamentos diversos (descontinuado)" << 107.0;
        QTest::newRow("commitment unknown")
            << "NumEdit2" << 1 << "2026" << "999" << "Empenho inexistente!!" << warning << "" << 999.0;
        QTest::newRow("commitment 0") << "NumEdit2" << 1 << "2026" << "0" << "" << 0 << "< Todos >" << 0.0;

        const QString notFound = QStringLiteral("Ordem Venda não localizada! Por favor verifique!");
        // The same order 5001 is found with company 1 and refused with company 0, so a sales order
        // needs one chosen company. An order that exists but has no contract gets the same message
        // as one that does not exist.
        QTest::newRow("sales order of the company")
            << "edtOrdemVenda" << 1 << "2026" << "5001" << "" << 0 << "CTR-2026/0145" << 5001.0;
        QTest::newRow("sales order of another company")
            << "edtOrdemVenda" << 1 << "2026" << "5003" << notFound << warning << "" << 5003.0;
        QTest::newRow("sales order without contract")
            << "edtOrdemVenda" << 1 << "2026" << "5005" << notFound << warning << "" << 5005.0;
        QTest::newRow("sales order with <Todas>")
            << "edtOrdemVenda" << 0 << "2026" << "5001" << notFound << warning << "" << 5001.0;
        QTest::newRow("sales order unknown")
            << "edtOrdemVenda" << 1 << "2026" << "777" << notFound << warning << "" << 777.0;
        QTest::newRow("sales order 0") << "edtOrdemVenda" << 1 << "2026" << "0" << "" << 0 << "< Todas >" << 0.0;

        const QString noOrder = QStringLiteral("Ordem inexistente !");
        // The label works the other way round here: a found order empties it, while a refused one
        // shows "< Todas >" even though the field keeps the number, 9999 for example. The refusals
        // also carry the error icon instead of the warning. Order 877 is refused under 2026 and
        // found under year 0.
        QTest::newRow("purchase order found")
            << "edtNumeroOrdemCompra" << 1 << "2026" << "1001" << "" << 0 << "" << 1001.0;
        QTest::newRow("purchase order of another company, supplier")
            << "edtNumeroOrdemCompra" << 1 << "2026" << "3002" << "" << 0 << "" << 3002.0;
        QTest::newRow("purchase order unknown")
            << "edtNumeroOrdemCompra" << 1 << "2026" << "9999" << noOrder << error << "< Todas >" << 9999.0;
        QTest::newRow("purchase order of another year")
            << "edtNumeroOrdemCompra" << 1 << "2026" << "877" << noOrder << error << "< Todas >" << 877.0;
        QTest::newRow("purchase order, year 0: any year")
            << "edtNumeroOrdemCompra" << 1 << "0" << "877" << "" << 0 << "" << 877.0;
        QTest::newRow("purchase order 0")
            << "edtNumeroOrdemCompra" << 1 << "2026" << "0" << "" << 0 << "< Todas >" << 0.0;
    }
    void exitCheck()
    {
        QFETCH(QString, field);
        QFETCH(int, company);
        QFETCH(QString, year);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, label);
        QFETCH(double, after);

        // Both logs exist before the window does, so whatever is raised while it opens is also
        // caught and would fail the row.
        MessageLog log;
        ErrorLog errors;
        auto f = shownForm();
        // Company and year go in before the code is typed, because the sales order rows depend on
        // the one and the purchase order rows on the other at the moment the field is left.
        f->setCompany(company);
        f->edtAnoOrdemCompra->setText(year);
        auto *edit = f->findChild<TNumEdit *>(field);
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        // Moving the focus away is what sets off the check. An accepted code lets the focus stay
        // on this date field; a refused one pulls it back to the code field.
        f->cxDateEdit3->setFocus();

        if (message.isEmpty()) {
            QVERIFY2(log.entries.isEmpty(), qPrintable(log.texts().join('|')));
            QCOMPARE(QApplication::focusWidget(), f->cxDateEdit3);
        } else {
            // Comparing the whole list proves there is exactly one message, which also makes
            // reading entry 0 below valid.
            QCOMPARE(log.texts(), QStringList{message});
            QCOMPARE(int(log.entries[0].icon), icon);
            QCOMPARE(QApplication::focusWidget(), edit);
        }
        QCOMPARE(nameLabelOf(*f, field)->text(), label);
        QCOMPARE(edit->value(), after);
        QVERIFY(errors.messages.isEmpty());
    }

    // Leaving a refused field by clicking a report button shows the
    // field's message and runs nothing; the window stays usable.
    void refusedFieldStopsTheRun()
    {
        MessageLog log;
        ErrorLog errors;
        PrinterToPdf printer;
        auto f = shownForm();
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        f->NumEdit2->setFocus();
        QTest::keyClicks(f->NumEdit2, "999");
        // The driver's action is empty; it is here so that ran() can tell whether the click opened
        // a dialog.
        ModalDriver driver([](QDialog *) {});
        // click() sends no mouse event and moves no focus by itself, so the refusal has to come
        // out of the handling of the click.
        f->B_Visualiza->click();
        // Lets work queued by the click happen first; otherwise the checks below could pass merely
        // because a run had not started yet.
        QCoreApplication::processEvents();
        QVERIFY(!driver.ran());
        QCOMPARE(log.texts(), QStringList{"Empenho inexistente!!"});
        QCOMPARE(QApplication::focusWidget(), f->NumEdit2);
        QVERIFY(!f->Q_RelatorioSintetico->isOpen());
        QVERIFY(!f->ppReport2->pages());
        QVERIFY(!f->botaoClicado());

        // Emptied so that the next comparison counts the second click's message alone.
        log.clear();
        f->B_Imprime->click();
        QCOMPARE(log.texts(), QStringList{"Empenho inexistente!!"});
        QCOMPARE(printer.prints, 0);

        // Mended, the same button runs.
        f->NumEdit2->selectAll();
        // With the old text selected, 101 replaces 999; without the selection the new digits would
        // join the old ones and form another code.
        QTest::keyClicks(f->NumEdit2, "101");
        log.clear();
        f->B_Imprime->click();
        QVERIFY2(log.entries.isEmpty(), qPrintable(log.texts().join('|')));
        QCOMPARE(printer.prints, 1);
        QVERIFY(f->ppReport2->pages());
        // The name label is up to date although the field was not left by hand: the button click
        // did it.
        QCOMPARE(f->Label7->text(), QStringLiteral("Adiantamento a fornecedores - matéria-prima"));
        QVERIFY(errors.messages.isEmpty());
    }

    // A code its check refuses never reaches a run: neither on the click
    // that leaves the field nor on the next one, and not when the field
    // holds it without having been left (the run checks every filter
    // again). Real message boxes, answered with OK.
    void refusedCodeNeverRuns_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("typedInField");
        QTest::addColumn<QString>("message");
        // Two buttons, two ways of filling the field and four fields give 16 rows. Each code is
        // one its check does not find, so the expected message is that field's own.
        for (const char *button : {"B_Visualiza", "B_Imprime"}) {
            for (bool typed : {true, false}) {
                const char *how = typed ? "typed" : "not left";
                QTest::addRow("%s, commitment, %s", button, how)
                    << "NumEdit2" << "999" << button << typed << "Empenho inexistente!!";
                QTest::addRow("%s, purchase order, %s", button, how)
                    << "edtNumeroOrdemCompra" << "9999" << button << typed << "Ordem inexistente !";
                QTest::addRow("%s, supplier, %s", button, how)
                    << "edtFornecedor" << "99999" << button << typed << "Fornecedor inexistente!!";
                QTest::addRow("%s, sales order, %s", button, how)
                    << "edtOrdemVenda" << "777" << button << typed
                    << "Ordem Venda não localizada! Por favor verifique!";
            }
        }
    }
    void refusedCodeNeverRuns()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(bool, typedInField);
        QFETCH(QString, message);
        // There is no MessageLog here, since the test wants the real boxes; the driver inside the
        // loop answers them.
        ErrorLog errors;
        PrinterToPdf printer;
        auto f = shownForm();
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        f->edtAnoOrdemCompra->setValue(2026);
        auto *edit = f->findChild<TNumEdit *>(field);
        if (typedInField) {
            edit->setFocus();
            QTest::keyClicks(edit, typed);
        } else {
            // The focus is parked elsewhere and the code is set by program, so no check for
            // leaving the field takes place. Only the run's own pass over the filters can refuse
            // it.
            f->cxCheckBox1->setFocus();
            edit->setText(typed);
        }
        auto *b = f->findChild<QToolButton *>(button);
        // The second click shows that a refusal is not used up by the first: the same code must be
        // refused again, with the same single box.
        for (int click = 1; click <= 2; ++click) {
            QStringList seen;
            ModalDriver driver([&](QDialog *d) {
                auto *box = qobject_cast<QMessageBox *>(d);
                // A dialog that is not a message box is noted as "ran: " and its name, so a
                // preview that opened by mistake fails the comparison and is named in the output.
                seen << (box ? box->text() : "ran: " + d->objectName());
                if (box)
                    box->accept();
            });
            QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::processEvents();
            // The list must hold the message once. If both leaving the field and the run's check
            // reported it, there would be two entries and the row would fail.
            QVERIFY2(seen == QStringList{message}, qPrintable(QString("click %1: %2").arg(click).arg(seen.join('|'))));
            // Focus comes back through events after the box has closed, so this comparison waits
            // for it instead of looking once.
            QTRY_COMPARE(QApplication::focusWidget(), edit);
            QCOMPARE(edit->value(), typed.toDouble());
        }
        QCOMPARE(printer.prints, 0);
        QVERIFY(!f->Q_RelatorioSintetico->isOpen());
        QVERIFY(!f->botaoClicado());
        QVERIFY(errors.messages.isEmpty());
    }

    void period_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<bool>("runs");
        // The limits are a day apart on purpose: 2 June to 1 June is refused, 1 June to 1 June
        // runs. The check is therefore "first later than last", with equal dates allowed.
        QTest::newRow("reversed") << QDate(2026, 6, 2) << QDate(2026, 6, 1) << false;
        QTest::newRow("same day") << QDate(2026, 6, 1) << QDate(2026, 6, 1) << true;
        QTest::newRow("ordered") << QDate(2026, 1, 1) << QDate(2026, 12, 31) << true;
    }
    void period()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(bool, runs);
        MessageLog log;
        PrinterToPdf printer;
        auto f = shownForm();
        f->setPeriod(first, last);
        f->B_Imprime->click();
        if (runs) {
            QVERIFY(log.entries.isEmpty());
            QCOMPARE(printer.prints, 1);
        } else {
            QCOMPARE(log.texts(), QStringList{"A data inicial não pode ser maior que a final!"});
            QCOMPARE(log.entries[0].icon, ui::Msg::Icon::Warning);
            QCOMPARE(printer.prints, 0);
            // The query was not opened, so the period is checked before any data is fetched.
            QVERIFY(!f->Q_RelatorioSintetico->isOpen());
        }
    }

    // Without a user: the same checks raise the window's message, show no
    // box, and keep their side effects.
    void nonInteractive_data()
    {
        // A setting is a list of words separated by spaces, each a filter name, "=" and a code;
        // the word "reversed" has no value. An empty message means that nothing may be raised.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("field");
        const int warning = int(ui::Msg::Icon::Warning), error = int(ui::Msg::Icon::Error);
        QTest::newRow("all good") << "" << "" << 0 << "";
        QTest::newRow("unknown supplier") << "fornecedor=999" << "Fornecedor inexistente!!" << warning << "edtFornecedor";
        QTest::newRow("inactive commitment") << "empenho=105" << "Empenho Desativado!!" << warning << "NumEdit2";
        QTest::newRow("unknown commitment") << "empenho=999" << "Empenho inexistente!!" << warning << "NumEdit2";
        QTest::newRow("sales order of another company")
            << "ov=5003" << "Ordem Venda não localizada! Por favor verifique!" << warning << "edtOrdemVenda";
        QTest::newRow("unknown purchase order")
            << "oc=9999" << "Ordem inexistente !" << error << "edtNumeroOrdemCompra";
        // The period check names no field, unlike the code checks, so the expected field is empty.
        QTest::newRow("reversed period")
            << "reversed" << "A data inicial não pode ser maior que a final!" << warning << "";
        // Both codes are bad, 106 and 5003, and only the commitment's message comes out. This row
        // fixes the order of the checks and that the first failure ends them.
        QTest::newRow("commitment checked before the sales order")
            << "empenho=106 ov=5003" << "Empenho não ativado para Financeiro!!" << warning << "NumEdit2";
    }
    void nonInteractive()
    {
        QFETCH(QString, setting);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, field);
        MessageLog log;
        // Built directly and never shown: these checks must work without a visible window or any
        // focus.
        Form f;
        f.setNonInteractive(true);
        f.loadDefaults();
        f.setCompany(1);
        f.setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        // The year is fixed at 2026 with order 0, so rows that do not mention a purchase order
        // place no restriction on it.
        f.setPurchaseOrder(2026, 0);
        // For "empenho=106 ov=5003" this calls setCommitment(106), then setSalesOrder(5003). An
        // empty setting has no words and leaves the filters above as they are.
        for (const QString &word : setting.split(' ', Qt::SkipEmptyParts)) {
            const double v = word.section('=', 1).toDouble();
            if (word.startsWith("fornecedor"))
                f.setSupplier(v);
            else if (word.startsWith("empenho"))
                f.setCommitment(v);
            else if (word.startsWith("ov"))
                f.setSalesOrder(v);
            else if (word.startsWith("oc"))
                f.setPurchaseOrder(2026, v);
            else if (word == "reversed")
                f.setPeriod(QDate(2026, 2, 1), QDate(2026, 1, 31));
        }
        // Stays empty when nothing is thrown, so the comparison after the catch serves both kinds
        // of row: it fails on a missing exception as well as on an unexpected one.
        QString raised;
        try {
            f.checkFilters();
        } catch (const advances::ValidationError &e) {
            raised = e.message();
            QCOMPARE(int(e.icon()), icon);
            QCOMPARE(e.field(), field);
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        QCOMPARE(raised, message);
        // The form keeps the text of the exception it raised, and an empty one after checks that
        // passed.
        QCOMPARE(f.lastMessage(), message);
        QVERIFY(log.entries.isEmpty());
        if (setting == "ov=5003")
            QCOMPARE(f.edtOrdemVenda->value(), 5003.0);   // refused, never widened to every order
    }

    // A refused period writes no file.
    void nonInteractivePdfRefused()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("x.pdf");
        Form f;
        f.setNonInteractive(true);
        f.loadDefaults();
        f.setPeriod(QDate(2026, 2, 1), QDate(2026, 1, 1));
        // The file must be absent as well as the exception raised, so the period has to be checked
        // before the output is created.
        QVERIFY_THROWS_EXCEPTION(advances::ValidationError, f.writePdf(file));
        QVERIFY(!QFile::exists(file));
    }
};

// The Q_OBJECT class is declared in this source file, which is why its moc output is included
// below; without it the program would not link.
QTEST_MAIN(TstSaChecks)
#include "tst_sa_checks.moc"
