// What the two layouts print on the demo data: the movements under each
// advance, totals per supplier and in the summary (worked out by hand from
// the demo data), blank zero amounts, balances in parentheses, several
// purchase orders, the empty listing, and streamed runs equal to whole ones.
#include "LayoutRuns.h"

using namespace salayouts;

class TstSaListings : public ReportFormTest
{
    Q_OBJECT
private slots:
    void init() { db->setSessionCompany(1); }
    void analyticRowsAndMovements()
    {
        Form f;
        const auto m = run(f, {});
        const rpt::Component *key = analyticItem(f, "txtCHAVE");
        const auto advances = m->itemsOf(key, 0);
        QStringList keys;
        for (const auto *it : advances)
            keys << it->text;
        QCOMPARE(keys.mid(0, 3), (QStringList{"1001", "1023", "1031"}));
        QCOMPARE(m->textsOf(analyticItem(f, "txtNUMERO_TITULO")).mid(0, 3),
                 (QStringList{"AD-1001", "AD-1023", "AD-1031"}));
        QCOMPARE(m->textsOf(analyticItem(f, "txtDATA")).mid(0, 3),
                 (QStringList{"15/01/2026", "30/11/2026", "15/09/2026"}));
        QCOMPARE(m->textsOf(analyticItem(f, "txtORDEM_COMPRA")).mid(0, 3),
                 (QStringList{"2026/1001", "2026/1001", "2026/3001"}));
        QCOMPARE(m->textsOf(analyticItem(f, "txtID_ORDEM_VENDA")).mid(0, 3), (QStringList{"5001", "5001", "5004"}));
        QCOMPARE(m->textsOf(analyticItem(f, "txtVALOR_ADIANTAMENTO")).mid(0, 3),
                 (QStringList{"50.000,00", "6.400,00", "13.500,00"}));

        // Movements between an advance's line and the next one's.
        auto movements = [&](int i, const char *field) {
            const float top = advances[size_t(i)]->y - 0.01f;
            const float bottom = advances[size_t(i) + 1]->y - 0.01f;
            QStringList out;
            for (const auto *it : m->itemsOf(analyticItem(f, field), 0))
                if (it->y >= top && it->y < bottom)
                    out << it->text;
            return out;
        };
        QCOMPARE(movements(0, "txtDOC"), (QStringList{"TIT - AD-1001", "TIT - RA-3001", "NF - 18734", "TIT - RA-3002"}));
        QCOMPARE(movements(0, "txtSALDO"), (QStringList{"50.000,00", "30.000,00", "15.000,00", "0,00"}));
        // Zero amounts print blank; the balance prints even when zero.
        QCOMPARE(movements(0, "txtCOMPENSADO"), (QStringList{"", "", "15.000,00", ""}));
        QCOMPARE(movements(0, "txtRESARCIDO"), (QStringList{"", "20.000,00", "", "15.000,00"}));
        QCOMPARE(movements(0, "txtDATA_DOC"), (QStringList{"12/01/2026", "10/02/2026", "01/03/2026", "01/04/2026"}));
        QCOMPARE(movements(0, "txtVALOR_DOC"), (QStringList{"50.000,00", "20.000,00", "15.000,00", "15.000,00"}));
        QCOMPARE(movements(1, "txtDOC"), (QStringList{"TIT - AD-1023"}));
        // The first movement prints on the advance's own line.
        const auto *firstDoc = m->itemsOf(analyticItem(f, "txtDOC"), 0).front();
        QVERIFY(qAbs(firstDoc->y - advances[0]->y) < 0.1);
        // A long document text wraps at words inside its column.
        QCOMPARE(movements(2, "txtDOC").mid(1), (QStringList{"OCR-Encontro de", "contas com a coope…"}));
    }

    // An advance whose only movement is dated after the base date prints
    // its line with empty movement columns.
    void advanceWithoutMovements()
    {
        Form f;
        Filters x;
        x.supplier = 1;
        x.base = QDate(2026, 11, 26);
        const auto m = run(f, x);
        const auto advances = m->itemsOf(analyticItem(f, "txtCHAVE"));
        QStringList keys;
        for (const auto *it : advances)
            keys << it->text;
        QVERIFY(keys.contains("1023"));
        const auto *line = advances[size_t(keys.indexOf("1023"))];
        for (const auto *it : m->itemsOf(analyticItem(f, "txtDOC")))
            QVERIFY(!(qAbs(it->y - line->y) < 0.1 && it->text.contains("1023")));
        int onLine = 0;
        for (const auto *it : m->itemsOf(analyticItem(f, "txtSALDO")))
            onLine += qAbs(it->y - line->y) < 0.1;
        QCOMPARE(onLine, 0);
    }

    // Supplier totals, worked out from the demo data:
    //  1: advanced 50000 + 6400 + 13500; compensated 15000 (NF 18734) +
    //     13500 (occurrence on 1031); reimbursed 20000 + 15000.
    //  6: advanced 30000 + 14000 + 9000 + 16000 + 27000; compensated
    //     30000 + 14000 + 9000 + 9600 + 27000; reimbursed 6400 (RA-3006).
    //  7: advanced 20000 + 11000 + 5100; compensated 8500 + 11000; nothing
    //     reimbursed (blank).
    void supplierTotals_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QStringList>("totals");   // DBCalc1, DBCalc7, DBCalc8, ppVariable1
        QTest::newRow("1") << "1 - Cooperativa Agroindustrial Campos Gerais"
                           << QStringList{"69.900,00", "28.500,00", "35.000,00", "6.400,00"};
        QTest::newRow("6") << "6 - Plastipar Embalagens Indústria e Comércio Ltda"
                           << QStringList{"96.000,00", "89.600,00", "6.400,00", "0,00"};
        QTest::newRow("7") << "7 - Agropecuária São Jorge Ltda"
                           << QStringList{"36.100,00", "19.500,00", "", "16.600,00"};
    }
    void supplierTotals()
    {
        QFETCH(QString, supplier);
        QFETCH(QStringList, totals);
        Form f;
        const auto m = run(f, {});
        const int i = supplierIndex(f, *m, supplier);
        QVERIFY2(i >= 0, qPrintable(supplier));
        const advances::AnalyticLayout &l = f.analitico();
        QStringList got;
        for (const rpt::Component *c : {static_cast<const rpt::Component *>(l.DBCalc1), static_cast<const rpt::Component *>(l.DBCalc7),
                                        static_cast<const rpt::Component *>(l.DBCalc8), static_cast<const rpt::Component *>(l.ppVariable1)})
            got << m->textsOf(c).value(i);
        QCOMPARE(got, totals);
        // Under the columns of the same name, with "Total:" at the left.
        const rpt::PageItem *total = m->itemsOf(l.DBCalc1)[size_t(i)];
        const rpt::PageItem *caption = m->itemsOf(analyticItem(f, "lblTotalFornecedor"))[size_t(i)];
        QCOMPARE(caption->text, QStringLiteral("Total:"));
        QVERIFY(near(caption->x - Margin, 1.1));
        QVERIFY(near(total->x - Margin + total->w, 102.1 + 21.7));
        QVERIFY(m->fonts().entry(total->font).spec.bold);
        // One footer per supplier, also for a supplier with one advance.
        QCOMPARE(m->textsOf(l.DBCalc1).size(), m->textsOf(analyticItem(f, "txtDescricaoFornecedor")).size());
    }

    // The summary adds the per-advance totals of the whole listing.
    void analyticSummary()
    {
        Form f;
        Filters x;
        x.supplier = 6;
        auto m = run(f, x);
        const advances::AnalyticLayout &l = f.analitico();
        QCOMPARE(m->textsOf(l.DBCalc2), QStringList{"96.000,00"});
        QCOMPARE(m->textsOf(l.DBCalc3), QStringList{"89.600,00"});
        QCOMPARE(m->textsOf(l.DBCalc4), QStringList{"6.400,00"});
        QCOMPARE(m->textsOf(l.ppVariable2), QStringList{"0,00"});
        QVERIFY(m->findText("TOTAL"));

        // Every supplier: the sums of the master rows' amounts.
        m = run(f, {});
        db::Query *rows = f.openListing();
        double adiantado = 0, compensado = 0, ressarcido = 0;
        for (rows->first(); !rows->eof(); rows->next()) {
            adiantado += rows->value("VALOR_ADIANTAMENTO").toDouble();
            compensado += rows->value("T_COMPENSADO").toDouble();
            ressarcido += rows->value("T_RESARCIDO").toDouble();
        }
        const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
        auto money = [&](double v) { return pt.toString(v, 'f', 2); };
        QCOMPARE(m->textsOf(l.DBCalc2), QStringList{money(adiantado)});
        QCOMPARE(m->textsOf(l.DBCalc3), QStringList{money(compensado)});
        QCOMPARE(m->textsOf(l.DBCalc4), QStringList{money(ressarcido)});
        // The summary is on the last page, after the last supplier's total.
        const int last = m->pageCount() - 1;
        QCOMPARE(m->itemsOf(l.DBCalc2, last).size(), size_t(1));
        for (const rpt::PageItem *total : m->itemsOf(l.DBCalc1, last))
            QVERIFY(itemOf(*m, l.DBCalc2)->y > total->y);
    }

    // A supplier compensated beyond its advance: the balances go negative,
    // in parentheses where computed, with a minus in the movement rows.
    void negativeBalance()
    {
        QVERIFY(db->exec("INSERT INTO vorta_mat.vencimentos_nota (sequencial_nota_entrada, parcela, "
                         "data_vencimento, valor, sequencial_titulo_pagar, valor_pago) "
                         "VALUES (4005, 9, '2026-06-30', 9000.00, 1011, 9000.00)"));
        struct Cleanup
        {
            ReportFormDatabase &db;
            ~Cleanup()
            {
                db.exec("DELETE FROM vorta_mat.vencimentos_nota WHERE sequencial_nota_entrada = 4005 AND parcela = 9");
            }
        } cleanup{*db};
        Form f;
        Filters x;
        x.supplier = 5;   // 1011, 5500, now compensated by 9000
        const auto m = run(f, x);
        const advances::AnalyticLayout &l = f.analitico();
        QCOMPARE(m->textsOf(l.DBCalc1), QStringList{"5.500,00"});
        QCOMPARE(m->textsOf(l.DBCalc7), QStringList{"9.000,00"});
        QCOMPARE(m->textsOf(l.ppVariable1), QStringList{"(3.500,00)"});
        QCOMPARE(m->textsOf(l.ppVariable2), QStringList{"(3.500,00)"});
        QVERIFY(m->textsOf(analyticItem(f, "txtSALDO")).contains("-3.500,00"));
    }

    // The header's check boxes echo "Pendentes" and "Compensados".
    void syntheticSharesAddUp()
    {
        Form f;
        Filters x;
        x.analytic = false;
        const auto m = run(f, x);
        QCOMPARE(m->textsOf(f.sintetico().DBCalc6), QStringList{"100,00 %"});
        QCOMPARE(f.sintetico().DBCalc11->name, QStringLiteral("DBCalc11"));
        QCOMPARE(itemOf(*m, syntheticItem(f, "lblTotal"))->text, QStringLiteral("TOTAL"));
        QVERIFY(near(itemOf(*m, syntheticItem(f, "lblTotal"))->x - Margin, 6.9));
    }

    // Advance 1020 was paid for two purchase orders: one line, in "O. Compra"
    // the whole orders that fit and an ellipsis for the other (the listing's
    // row keeps them all), the sales order that one of them names.
    void severalPurchaseOrders()
    {
        Form f;
        Filters x;
        x.supplier = 9;
        const auto m = run(f, x);
        const auto keys = m->textsOf(analyticItem(f, "txtCHAVE"));
        QCOMPARE(keys.count(QStringLiteral("1020")), 1);
        const int i = int(keys.indexOf(QStringLiteral("1020")));
        const rpt::PageItem *ordem = m->itemsOf(analyticItem(f, "txtORDEM_COMPRA"))[size_t(i)];
        QCOMPARE(ordem->text, QStringLiteral("2026/1003, …"));
        QVERIFY(near(ordem->x - Margin, 64.8));
        QVERIFY(m->fonts().widthMm(ordem->font, ordem->text) <= 20.1);
        QVERIFY(m->fonts().widthMm(ordem->font, QStringLiteral("2026/1003, 2026/1004")) > 20.1);
        QCOMPARE(m->textsOf(analyticItem(f, "txtID_ORDEM_VENDA")).value(i), QStringLiteral("5002"));
        db::Query *rows = f.openListing();
        bool found = false;
        for (rows->first(); !rows->eof(); rows->next())
            if (rows->value("CHAVE").toInt() == 1020) {
                QCOMPARE(rows->value("ORDEM_COMPRA").toString(), QStringLiteral("2026/1003, 2026/1004"));
                found = true;
            }
        QVERIFY(found);
    }

    // A listing without rows still says what was asked: the header shows
    // the captions the statements give for the same filters, the detail
    // area one line, the analytic TOTAL line its four zeros.
    void emptyListing_data()
    {
        QTest::addColumn<bool>("analytic");
        QTest::addColumn<QStringList>("captions");   // company, supplier, commitment, period, base date, orders
        QTest::newRow("analytic") << true
            << QStringList{"( 1 ) - Frigorífico Vale Verde Ltda", "4 - Transportadora Rota Sul Ltda", "< TODAS >",
                           "01/01/2026", "31/12/2026", "30/06/2026", "< TODAS >", "< TODAS >"};
        QTest::newRow("synthetic") << false
            << QStringList{"( 1 ) - Frigorífico Vale Verde Ltda", "4Transportadora Rota Sul Ltda", "< TODAS >",
                           "01/01/2026", "31/12/2026", "", "< TODAS >", "< TODAS >"};
    }
    void emptyListing()
    {
        QFETCH(bool, analytic);
        QFETCH(QStringList, captions);
        const char *names[] = {"txtEmpresa", "txtFornecedor", "txtContaContabil", "txtDataInicial",
                               "txtDataFinal", "txtDataBase", "txtOrdemCompra", "txtOrdemVenda"};
        Form f;
        Filters x;
        x.company = 1;
        x.supplier = 4;
        x.base = QDate(2026, 6, 30);
        x.analytic = analytic;
        const rpt::Report &r = analytic ? *f.ppReport1 : *f.ppReport2;
        // With rows (advance 1002): the captions as the statement gives them.
        auto withRows = run(f, x);
        QVERIFY(!withRows->findText(advances::layout::NoRowsNotice));
        QStringList expected;
        for (const char *name : names) {
            const rpt::Component *c = r.pageHeader().find(QString::fromLatin1(name));
            expected << (c ? itemOf(*withRows, c, 0)->text : QString());
        }
        QCOMPARE(expected, captions);

        // Neither pending nor settled: no rows, the same captions.
        x.pending = x.settled = false;
        const auto vazia = run(f, x);
        QStringList got;
        for (const char *name : names) {
            const rpt::Component *c = r.pageHeader().find(QString::fromLatin1(name));
            if (!c) {
                got << QString();
                continue;
            }
            QVERIFY2(!itemOf(*vazia, c, 0), name);
            const rpt::PageItem *it = itemOf(*vazia, r.pageHeader().find(QString::fromLatin1(name) + "Filtro"), 0);
            QVERIFY2(it, name);
            got << it->text;
        }
        QCOMPARE(got, captions);
        QCOMPARE(vazia->pageCount(), 1);
        const rpt::PageItem *notice = vazia->findText(advances::layout::NoRowsNotice);
        QVERIFY(notice);
        QVERIFY(notice->y - Margin > r.pageHeader().height);
        if (analytic) {
            const advances::AnalyticLayout &l = f.analitico();
            for (const rpt::Component *c : {static_cast<const rpt::Component *>(l.DBCalc2),
                                            static_cast<const rpt::Component *>(l.DBCalc3),
                                            static_cast<const rpt::Component *>(l.DBCalc4),
                                            static_cast<const rpt::Component *>(l.ppVariable2)})
                QCOMPARE(vazia->textsOf(c), QStringList{"0,00"});
            QVERIFY(vazia->findText("TOTAL"));
            QVERIFY(notice->y < itemOf(*vazia, l.DBCalc2)->y);
        } else {
            QCOMPARE(vazia->textsOf(f.sintetico().DBCalc5), QStringList{"0,00"});
        }

        // Rows again: the statement's own captions, no notice.
        x.pending = x.settled = true;
        const auto again = run(f, x);
        QVERIFY(!again->findText(advances::layout::NoRowsNotice));
        QCOMPARE(itemOf(*again, r.pageHeader().find(QStringLiteral("txtEmpresa")), 0)->text, captions[0]);
        QVERIFY(!itemOf(*again, r.pageHeader().find(QStringLiteral("txtEmpresaFiltro")), 0));
    }

    // A PDF written while the run is laid out has exactly the pages of the
    // same run laid out whole first and then painted: every page's text,
    // the page count and the bookmarks.
    void streamedPdfEqualsWholeRun_data()
    {
        QTest::addColumn<bool>("analytic");
        QTest::addColumn<int>("company");
        QTest::newRow("analytic, every company") << true << 0;
        QTest::newRow("analytic, company 1") << true << 1;
        QTest::newRow("synthetic, every company") << false << 0;
    }
    void streamedPdfEqualsWholeRun()
    {
        QFETCH(bool, analytic);
        QFETCH(int, company);
        QTemporaryDir dir;
        Form f;
        Filters x;
        x.analytic = analytic;
        x.company = company;
        const auto whole = run(f, x);   // streamed to a PDF, then laid out again and kept
        const QString streamed = dir.filePath(QStringLiteral("streamed.pdf"));
        f.writePdf(streamed);
        const QString kept = dir.filePath(QStringLiteral("kept.pdf"));
        rpt::devices::writePdf(*whole, kept, f.chosenReport().name);

        const auto streamedModel = f.chosenReport().pages();
        QCOMPARE(streamedModel->pageCount(), whole->pageCount());
        QCOMPARE(streamedModel->outline().size(), whole->outline().size());
        for (size_t i = 0; i < whole->outline().size(); ++i) {
            QCOMPARE(streamedModel->outline()[i].title, whole->outline()[i].title);
            QCOMPARE(streamedModel->outline()[i].page, whole->outline()[i].page);
        }
        const QString a = poppler("pdftotext", {"-layout", streamed, "-"});
        const QString b = poppler("pdftotext", {"-layout", kept, "-"});
        if (company == 0)
            QVERIFY(a.contains(QStringLiteral("552.466,50")));   // the demo data's grand total
        QCOMPARE(a.split(u'\f'), b.split(u'\f'));
    }

    // The demo listings as PDF files, when SA_PICTURES names a folder (the
    // README's pictures are these PDFs' pages).
    void demoListings()
    {
        const QString folder = qEnvironmentVariable("SA_PICTURES");
        if (folder.isEmpty())
            QSKIP("SA_PICTURES not set");
        for (bool analytic : {true, false}) {
            Form f;
            setDemoYear(f);
            f.setPending(true);
            f.setSettled(true);
            f.setAnalytic(analytic);
            f.chosenReport().setFixedPrintDateTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
            f.writePdf(folder + (analytic ? "/analitico.pdf" : "/sintetico.pdf"));
        }
    }
};

QTEST_MAIN(TstSaListings)
#include "tst_sa_listings.moc"
