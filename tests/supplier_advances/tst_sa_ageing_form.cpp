// The report window's third layout: "Por Idade" after "Sintético", its
// limits field enabled for it alone, a refused limit named in the message
// with the focus kept and the window usable, and the layout printed.
#include "ReportFormFixture.h"
#include "ShownForm.h"

#include "forms/U_Preview.h"
#include "platform/report/BarChart.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "reports/supplier_advances/AgeLimitsEdit.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {

// The demo year's filters, the window left interactive.
void demoYear(TF_RelAcompanhamentoAdiantFornec &f)
{
    f.setCompany(0);
    f.setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
    f.setBaseDate(QDate(2026, 12, 31));
}

} // namespace

class TstSaAgeingForm : public ReportFormTest
{
    Q_OBJECT

private slots:
    void init() { db->setSessionCompany(1); }

    void choice()
    {
        TF_RelAcompanhamentoAdiantFornec f;
        QCOMPARE(f.cxRadioButton3->text(), QStringLiteral("Por Idade"));
        QCOMPARE(f.cxRadioButton3->parentWidget(), f.pnlopcao);
        QVERIFY(f.cxRadioButton3->x() > f.cxRadioButton2->geometry().right());
        QVERIFY(f.pnlopcao->rect().contains(f.cxRadioButton3->geometry()));
        QCOMPARE(f.cxRadioButton3->group(), f.grupoOpcao);
        // The other two as before: "Sintético" chosen, the field idle.
        QVERIFY(f.cxRadioButton2->isChecked());
        QCOMPARE(f.edtFaixas->text(), QStringLiteral("30,60,90,180"));
        QVERIFY(!f.edtFaixas->isEnabled());
        QCOMPARE(f.lblFaixas->text(), QStringLiteral("Faixas (dias)"));
        QVERIFY(f.lblFaixas->geometry().right() < f.edtFaixas->x());
        QVERIFY(f.cxDateEdit3->geometry().right() < f.lblFaixas->x());

        f.cxRadioButton3->click();
        QVERIFY(f.edtFaixas->isEnabled());
        QCOMPARE(f.filters().listing, advances::Listing::Ageing);
        QCOMPARE(&f.chosenReport(), &f.core().report(advances::Listing::Ageing));
        f.edtFaixas->setText(QStringLiteral("15, 45,90"));
        QCOMPARE(f.filters().ageLimits, (std::vector<int>{15, 45, 90}));
        f.cxRadioButton1->click();
        QVERIFY(!f.edtFaixas->isEnabled());
        QCOMPARE(f.filters().listing, advances::Listing::Analytic);

        advances::Filters back = f.filters();
        back.listing = advances::Listing::Ageing;
        back.ageLimits = {7, 14};
        f.setFilters(back);
        QVERIFY(f.cxRadioButton3->isChecked());
        QCOMPARE(f.edtFaixas->text(), QStringLiteral("7,14"));
    }

    void refusedLimits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("decreasing") << "30,20";
        QTest::newRow("zero") << "0,30";
        QTest::newRow("negative") << "-5";
        QTest::newRow("letters") << "a,b";
        QTest::newRow("empty between commas") << "30,,60";
        QTest::newRow("decimal") << "30.5";
        QTest::newRow("empty") << "";
    }
    void refusedLimits()
    {
        QFETCH(QString, typed);
        MessageLog log;
        ErrorLog errors;
        PrinterToPdf printer;
        auto f = shownForm();
        demoYear(*f);
        f->cxRadioButton3->click();
        f->edtFaixas->setFocus();
        // Ctrl+A takes the whole text, as in every field, and typing replaces it.
        f->edtFaixas->setCursorPosition(1);
        QTest::keyClick(f->edtFaixas, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f->edtFaixas->selectedText(), QStringLiteral("30,60,90,180"));
        if (typed.isEmpty())
            QTest::keyClick(f->edtFaixas, Qt::Key_Delete);
        else
            QTest::keyClicks(f->edtFaixas, typed);
        f->cxDateEdit3->setFocus();
        QCOMPARE(log.entries.size(), qsizetype(1));
        QVERIFY2(log.texts().first().startsWith(QStringLiteral("Faixas de idade inválidas: \"%1\"").arg(typed)),
                 qPrintable(log.texts().first()));
        QCOMPARE(QApplication::focusWidget(), f->edtFaixas);
        QCOMPARE(f->edtFaixas->text(), typed);

        // A run refuses it too, and prints nothing.
        log.clear();
        f->B_Imprime->click();
        QCOMPARE(log.entries.size(), qsizetype(1));
        QCOMPARE(printer.prints, 0);

        // Mended, the window runs.
        f->edtFaixas->selectAll();
        QTest::keyClicks(f->edtFaixas, QStringLiteral("30,60"));
        log.clear();
        f->B_Imprime->click();
        QVERIFY2(log.entries.isEmpty(), qPrintable(log.texts().join('|')));
        QCOMPARE(printer.prints, 1);
        const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), printer.fileName, "-"});
        QVERIFY(text.contains(QStringLiteral("Adiantamentos em Aberto por Idade")));
        QVERIFY(text.simplified().contains(QStringLiteral("Após data base 0 a 30 31 a 60 Acima de 60 Total")));
        QVERIFY(errors.messages.isEmpty());
    }

    // "Visualiza" shows the listing by age, its chart on the first page.
    void previewShowsTheChart()
    {
        ErrorLog errors;
        auto f = shownForm();
        demoYear(*f);
        f->cxRadioButton3->click();
        rpt::Report &r = f->core().report(advances::Listing::Ageing);
        bool preview = false;
        std::vector<const rpt::PageItem *> bars;
        QStringList firstPage;
        ModalDriver driver([&](QDialog *d) {
            preview = qobject_cast<TF_Preview *>(d) != nullptr;
            if (r.pages()) {
                for (const rpt::PageItem *it : r.pages()->itemsOf(f->core().ageing().chart, 0))
                    if (it->kind == rpt::ItemKind::Rect)
                        bars.push_back(it);
                firstPage = r.pages()->texts(0);
            }
            d->close();
        });
        f->B_Visualiza->click();
        QVERIFY(driver.ran());
        QVERIFY(preview);
        QCOMPARE(r.deviceType, rpt::DeviceScreen);
        // Stacks of six legend entries' colours at the least, and the legend.
        QVERIFY(bars.size() > 6);
        QVERIFY(firstPage.contains(QStringLiteral("Demais")));
        QVERIFY(firstPage.contains(QStringLiteral("Adiantamentos em Aberto por Idade")));
        QVERIFY(errors.messages.isEmpty());
        QVERIFY(!f->botaoClicado());
    }

    // Limits left wrong in the idle field do not stop the other layouts.
    void otherLayoutsIgnoreTheLimits()
    {
        MessageLog log;
        PrinterToPdf printer;
        auto f = shownForm();
        demoYear(*f);
        f->cxRadioButton3->click();
        f->edtFaixas->setText(QStringLiteral("90,30"));
        f->cxRadioButton2->click();
        f->B_Imprime->click();
        QVERIFY2(log.entries.isEmpty(), qPrintable(log.texts().join('|')));
        QCOMPARE(printer.prints, 1);
        QVERIFY(poppler(QStringLiteral("pdftotext"), {printer.fileName, "-"}).contains(QStringLiteral("Sintético")));
    }

    // The README's picture of the window with the listing by age chosen,
    // written when SA_PICTURES names a folder.
    void windowPicture()
    {
        const QString folder = qEnvironmentVariable("SA_PICTURES");
        if (folder.isEmpty())
            QSKIP("SA_PICTURES not set");
        auto f = shownForm();
        demoYear(*f);
        f->cxRadioButton3->click();
        f->edtFaixas->setFocus();
        QTest::qWait(200);
        QVERIFY(f->grab().save(folder + "/idade_janela.png"));
    }
};

QTEST_MAIN(TstSaAgeingForm)
#include "tst_sa_ageing_form.moc"
