// The reconciliation layout from the report window: its layout choice, and
// what the run lays out on the demo data (whose ledger has one slip of each
// kind).
#include "LayoutRuns.h"

#include "reports/supplier_advances/core/ReconciliationLayout.h"

#include "TestDatabase.h"

#include <QRadioButton>
#include <QSqlDatabase>
#include <QToolButton>

using namespace salayouts;

// Drives the report window through its third layout choice and checks what it lays out.
// reconcile() sets the filters, ticks cxRadioButton4, writes a PDF and hands back the pages of a
// second run, which the tests search for texts and totals. layoutChoice() checks that the buttons
// and the filters' listing value follow each other both ways. ledgerViewMissing() renames a
// database view and must rename it back before it calls reconcile() again on the same form.
class TestSaReconciliation : public ReportFormTest
{
    Q_OBJECT

    static std::shared_ptr<const rpt::PageModel> reconcile(Form &f)
    {
        // Only the base date is taken from this default-built value; the company, the period and
        // the two state flags are set by hand below.
        Filters x;
        f.setNonInteractive(true);
        f.loadDefaults();
        f.setCompany(0);
        f.setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        f.setBaseDate(x.base);
        f.setPending(true);
        f.setSettled(true);
        f.cxRadioButton4->setChecked(true);
        // A fixed print time keeps the clock out of the pages.
        f.chosenReport().setFixedPrintDateTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
        // Being static, the directory outlives the call and is shared by later ones, which write
        // to the same file name again.
        static QTemporaryDir dir;
        f.writePdf(dir.filePath(QStringLiteral("conciliacao.pdf")));
        return f.chosenReport().generate();
    }

private slots:
    // The third choice comes after "Sintético", which stays the default.
    void layoutChoice()
    {
        Form f;
        QCOMPARE(f.cxRadioButton4->text(), QStringLiteral("Conciliação"));
        QCOMPARE(f.cxRadioButton4->parentWidget(), f.pnlopcao);
        // The new button has to start right of "Sintético" and lie wholly inside the panel, or it
        // would overlap its neighbour or be cut off.
        QVERIFY(f.cxRadioButton4->geometry().left() >= f.cxRadioButton2->geometry().right());
        QVERIFY(f.pnlopcao->rect().contains(f.cxRadioButton4->geometry()));
        QVERIFY(f.cxRadioButton2->isChecked());
        QCOMPARE(f.filters().listing, advances::Listing::Synthetic);
        f.cxRadioButton4->click();
        QVERIFY(!f.cxRadioButton1->isChecked() && !f.cxRadioButton2->isChecked());
        QCOMPARE(f.filters().listing, advances::Listing::Reconciliation);
        // The way back: setFilters() has to move the tick to the button of the given listing,
        // first away from the third choice and then onto it again.
        advances::Filters back = f.filters();
        back.listing = advances::Listing::Synthetic;
        f.setFilters(back);
        QVERIFY(f.cxRadioButton2->isChecked());
        back.listing = advances::Listing::Reconciliation;
        f.setFilters(back);
        QVERIFY(f.cxRadioButton4->isChecked());
    }

    // Each slip of the demo ledger under its line, the totals, one group
    // per account.
    void demoLedger()
    {
        Form f;
        const auto m = reconcile(f);
        QVERIFY(m->findText(QStringLiteral("Conciliação de Adiantamentos com a Contabilidade")));
        for (const char *s : {"Adiantamento sem lançamento", "Lançamento sem adiantamento", "Valores diferentes",
                              "Lançamento após a data base", "ADT 1030", "MAN 2026/118", "NFE 4015/1", "NFE 4019/1"})
            QVERIFY2(m->findText(QString::fromUtf8(s)), s);
        const advances::ReconciliationLayout &l = f.core().reconciliation();
        // Comparing with a list of one text also proves that the total prints just once.
        QCOMPARE(m->textsOf(l.openTotal), QStringList{"210.145,10"});
        QCOMPARE(m->textsOf(l.differenceTotal), QStringList{"-6.940,00"});
        const QStringList accounts = m->textsOf(f.chosenReport().groups()[0]->header().find(QStringLiteral("txtDescricaoConta")));
        QCOMPARE(accounts.first(), QStringLiteral("1.1.4.01.001 - Adiantamento a fornecedores - matéria-prima"));
        // Slips without an account form a group of their own, and it comes after the real
        // accounts.
        QCOMPARE(accounts.last(), QStringLiteral("(sem conta contábil)"));
        // A line's amounts print on it, a document's on its own line.
        const rpt::PageItem *slip = m->findText(QStringLiteral("ADT 1030"));
        for (const rpt::PageItem *it : m->itemsOf(f.chosenReport().detail().find(QStringLiteral("txtSALDO_ABERTO"))))
            QVERIFY(std::abs(it->y - slip->y) > 0.1);
    }

    // Without the ledger's view the preview says which view is missing,
    // shows nothing, and the window runs again once the view is back.
    void ledgerViewMissing()
    {
        const QString database = QSqlDatabase::database(QStringLiteral("host")).databaseName();
        // With ON_ERROR_STOP psql ends with a non-zero status when the SQL fails, so comparing the
        // result with 0 catches a rename that did not happen.
        auto super = [&](const QString &sql) {
            return TestDatabase::pg({QStringLiteral("superpsql"), QStringLiteral("-q"), QStringLiteral("-d"), database,
                                     QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), sql});
        };
        // Renaming instead of dropping keeps the view's definition, so a second rename is enough
        // to bring it back.
        QCOMPARE(super(QStringLiteral("ALTER VIEW vorta_ctb.razao_adiantamento RENAME TO razao_guardado")), 0);
        Form f;
        f.setNonInteractive(true);
        f.loadDefaults();
        f.setCompany(0);
        f.cxRadioButton4->setChecked(true);
        {
            ErrorLog errors;
            f.B_Visualiza->click();
            QCOMPARE(errors.messages.size(), 1);
            QVERIFY2(errors.messages.first().contains(QLatin1String("vorta_ctb.razao_adiantamento")),
                     qPrintable(errors.messages.first()));
        }
        QVERIFY(!f.chosenReport().pages());
        QCOMPARE(super(QStringLiteral("ALTER VIEW vorta_ctb.razao_guardado RENAME TO razao_adiantamento")), 0);
        QVERIFY(f.B_Visualiza->isEnabled());
        // The form that has just failed is used again, so this also proves that the failure left
        // nothing behind that blocks a later run.
        const auto m = reconcile(f);
        QVERIFY(m->findText(QStringLiteral("ADT 1030")));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code is included below,
// where the class is already known.
QTEST_MAIN(TestSaReconciliation)
#include "tst_sa_reconciliation.moc"
