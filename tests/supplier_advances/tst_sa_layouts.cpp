// Where the two layouts print, on the demo data, read from the page model:
// paper, captions and columns (mm), every item on the paper, the first
// analytic page as a picture, the check boxes, the logo, the user and the
// page footer.
#include "LayoutRuns.h"

using namespace salayouts;

// Lays out both supplier-advance reports through a Form and compares the resulting page model with
// the expected design. Most tests follow one path: fill a Filters, call run, find a component by
// name in the report's bands, then ask itemOf for what that component printed. Item positions are
// millimetres from the paper's corner, so Margin is taken off before they are compared with band
// positions. The Form has to outlive the lookups because the components belong to its reports. The
// session company in the shared database object is the one state that passes from test to test.
class TstSaLayouts : public ReportFormTest
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before each data row. A test that
    // changes the session company and fails halfway therefore leaves nothing behind for the next
    // one.
    void init() { db->setSessionCompany(1); }

    // Reads the report objects as the form builds them, without running a listing, so a failure
    // here points at the design and not at the data.
    void paper()
    {
        Form f;
        for (rpt::Report *r : {f.ppReport1, f.ppReport2}) {
            QCOMPARE(r->page.orientation, QPageLayout::Landscape);
            QCOMPARE(r->page.pageWidth(), 297.0);
            QCOMPARE(r->page.pageHeight(), 210.0);
            // The printable width is the paper less both side margins: 297 - 2 × 6.35 = 284.3 mm.
            // The title rule in headerShapes is expected to have this same width.
            QVERIFY(near(r->page.printableWidth(), 284.3));
            for (double m : {r->page.marginTop, r->page.marginBottom, r->page.marginLeft, r->page.marginRight})
                QCOMPARE(m, 6.35);
        }
        QVERIFY(f.ppReport1->cachePages);
        QVERIFY(f.ppDBPipeline1->closeAtEnd);
        QVERIFY(!f.ppDBPipeline3->closeAtEnd);
        // The size is checked before the groups are indexed, since a failed QCOMPARE leaves the
        // function. The order matters too: the supplier is the outer group and CHAVE breaks inside
        // it.
        QCOMPARE(f.ppReport1->groups().size(), size_t(2));
        QCOMPARE(f.ppReport1->groups()[0]->breakField, QStringLiteral("CODIGO_FORNECEDOR"));
        QCOMPARE(f.ppReport1->groups()[1]->breakField, QStringLiteral("CHAVE"));
        QVERIFY(f.ppReport1->groups()[0]->keepTogether && f.ppReport1->groups()[1]->keepTogether);
        QVERIFY(f.ppReport2->groups().empty());
        // itemsInsideThePage takes its upper body limit, 43.2 mm, from just above the taller of
        // these two headers. A higher header needs that limit raised as well.
        QCOMPARE(f.ppReport1->pageHeader().height, 42.6);
        QCOMPARE(f.ppReport2->pageHeader().height, 43.1);
    }

    // Page header of each layout: text and place of every caption.
    void header_data()
    {
        // A negative x or y means that header() skips that coordinate. It is used where only the
        // text and the font matter, as for the " a " between the two dates.
        QTest::addColumn<bool>("analytic");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("x");   // left edge, mm in the band (right edge for right-aligned)
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("A title") << true << "lblTitulo" << "Acompanhamento de Adiantamento a Fornecedores - Analítico"
                                 << 281.0 << 4.2 << 14.0 << true << false;
        // Captions of different lengths share 27.2 because that is their right edge, and the
        // values beside them start at 27.5. This leaves a 0.3 mm gap between the two; the order
        // captions and values do the same at 155.6 and 156.9.
        QTest::newRow("A Empresa:") << true << "lblEmpresa" << "Empresa:" << 27.2 << 19.3 << 10.0 << true << true;
        QTest::newRow("A company") << true << "txtEmpresa" << "< TODAS >" << 27.5 << 19.3 << 10.0 << false << true;
        QTest::newRow("A Ordem Compra:") << true << "lblOrdemCompra" << "Ordem Compra:" << 155.6 << 19.3 << 10.0 << true << true;
        QTest::newRow("A purchase order") << true << "txtOrdemCompra" << "< TODAS >" << 156.9 << 19.3 << 10.0 << false << true;
        QTest::newRow("A Fornecedor:") << true << "lblFornecedor" << "Fornecedor:" << 27.2 << 23.8 << 10.0 << true << true;
        QTest::newRow("A supplier") << true << "txtFornecedor" << "< TODOS >" << 27.5 << 23.8 << 10.0 << false << true;
        QTest::newRow("A Ordem Venda:") << true << "lblOrdemVenda" << "Ordem Venda:" << 155.6 << 23.8 << 10.0 << true << true;
        QTest::newRow("A Conta Contábil:") << true << "lblContaContabil" << "Conta Contábil:" << 27.2 << 28.3 << 10.0 << true << true;
        QTest::newRow("A Período:") << true << "lblPeriodo" << "Período:" << 27.2 << 33.1 << 10.0 << true << true;
        QTest::newRow("A first day") << true << "txtDataInicial" << "01/01/2026" << 27.5 << 33.1 << 10.0 << false << true;
        QTest::newRow("A ' a '") << true << "lblA" << " a " << -1.0 << 33.1 << 10.0 << false << true;
        QTest::newRow("A last day") << true << "txtDataFinal" << "31/12/2026" << -1.0 << 33.1 << 10.0 << false << true;
        QTest::newRow("A Data Base:") << true << "lblDataBase" << "Data Base:" << 27.2 << 37.6 << 10.0 << true << true;
        QTest::newRow("A base date") << true << "txtDataBase" << "30/06/2026" << 27.5 << 37.6 << 10.0 << false << true;
        QTest::newRow("A Pendentes") << true << "lblmyCheckBox1" << "Pendentes" << -1.0 << -1.0 << 10.0 << false << false;
        QTest::newRow("A Compensados") << true << "lblmyCheckBox2" << "Compensados" << -1.0 << -1.0 << 10.0 << false << false;
        QTest::newRow("A FIN081") << true << "lblCodigo" << "FIN081" << -1.0 << -1.0 << 9.0 << true << false;

        // The synthetic rows reuse the analytic names, which works because header() searches only
        // the chosen report. The expected style differs: the order captions stay italic while the
        // others listed here are upright, and the period line sits at 32.8 mm instead of 33.1.
        QTest::newRow("S title") << false << "lblTitulo" << "Acompanhamento de Adiantamento a Fornecedores - Sintético"
                                 << 281.0 << 4.2 << 14.0 << true << false;
        QTest::newRow("S Empresa:") << false << "lblEmpresa" << "Empresa:" << 27.2 << 19.3 << 10.0 << true << false;
        QTest::newRow("S company") << false << "txtEmpresa" << "< TODAS >" << 27.5 << 19.3 << 10.0 << false << false;
        QTest::newRow("S Ordem Compra:") << false << "lblOrdemCompra" << "Ordem Compra:" << 155.6 << 19.3 << 10.0 << true << true;
        QTest::newRow("S purchase order") << false << "txtOrdemCompra" << "< TODAS >" << 156.9 << 19.3 << 10.0 << false << true;
        QTest::newRow("S Ordem Venda:") << false << "lblOrdemVenda" << "Ordem Venda:" << 155.6 << 23.8 << 10.0 << true << true;
        QTest::newRow("S Fornecedor:") << false << "lblFornecedor" << "Fornecedor:" << 27.2 << 23.8 << 10.0 << true << false;
        QTest::newRow("S Conta Contábil:") << false << "lblContaContabil" << "Conta Contábil:" << 27.2 << 28.3 << 10.0 << true << false;
        QTest::newRow("S Período:") << false << "lblPeriodo" << "Período:" << 27.2 << 32.8 << 10.0 << true << false;
        QTest::newRow("S last day") << false << "txtDataFinal" << "31/12/2026" << -1.0 << 32.8 << 10.0 << false << false;
    }
    // Each data row builds its own form and does a full run, so no row depends on the one before
    // it. Only the first page is looked at.
    void header()
    {
        QFETCH(bool, analytic);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        Form f;
        Filters filters;
        filters.analytic = analytic;
        // Must agree with the "A base date" row, which expects 30/06/2026 in the header.
        filters.base = QDate(2026, 6, 30);
        const auto model = run(f, filters);
        const rpt::Report &r = analytic ? *f.ppReport1 : *f.ppReport2;
        const rpt::Component *c = r.pageHeader().find(name);
        QVERIFY2(c, qPrintable(name));
        const rpt::PageItem *it = itemOf(*model, c, 0);
        QVERIFY(it);
        QCOMPARE(it->text, text);
        // Turns a paper position into a band position. The page header starts at the top margin,
        // so the same subtraction serves y further down.
        const double left = it->x - Margin;
        if (x >= 0) {
            // For right-aligned text the box width may change without harm as long as its right
            // edge stays, so the edge left + w is compared. The title, for example, has to end at
            // 281.0 wherever its box begins.
            if (it->alignment() & Qt::AlignRight)
                QVERIFY2(near(left + it->w, x), qPrintable(QString::number(left + it->w)));
            else
                QVERIFY2(near(left, x), qPrintable(QString::number(left)));
        }
        if (y >= 0)
            QVERIFY2(near(it->y - Margin, y), qPrintable(QString::number(it->y - Margin)));
        // An item carries only a reference to its font, and the model's font table gives the
        // specification behind it.
        const rpt::Font &font = model->fonts().entry(it->font).spec;
        QCOMPARE(font.size, size);
        QCOMPARE(font.bold, bold);
        QCOMPARE(font.italic, italic);
        if (name.startsWith("lblmyCheckBox"))
            QCOMPARE(font.family, QStringLiteral("MS Sans Serif"));
        else
            QCOMPARE(font.family, QStringLiteral("Arial"));
    }

    // The shared elements: logo box, rules, check boxes and the code box.
    void headerShapes()
    {
        // One form produces both models, and the analytic one is still read after the synthetic
        // run. The two auto variables keep them alive for the raw pointers stored in cases.
        Form f;
        const auto ma = run(f, {});
        Filters s;
        s.analytic = false;
        const auto ms = run(f, s);
        struct Expect
        {
            const rpt::PageModel *model;
            const rpt::Report *report;
            const char *image, *check1, *check2;
            // x2 is the left edge of the second check box and codeTop the top of the code box.
            // These are the two positions that differ between the layouts; the other measures in
            // the loop are shared.
            double x2, codeTop;
        } cases[] = {{ma.get(), f.ppReport1, "ppImage2", "myCheckBox1", "myCheckBox2", 254.3, 37.3},
                     {ms.get(), f.ppReport2, "ppImage1", "myCheckBox3", "myCheckBox4", 254.8, 32.8}};
        for (const Expect &e : cases) {
            const rpt::PageItem *img = itemOf(*e.model, headerItem(*e.report, e.image), 0);
            QVERIFY(img);
            QVERIFY(near(img->x - Margin, 0) && near(img->y - Margin, 0) && near(img->w, 37.0) && near(img->h, 14.8));
            const rpt::PageItem *rule = itemOf(*e.model, headerItem(*e.report, "lnTitulo"), 0);
            QVERIFY(rule && near(rule->y - Margin, 15.9) && near(rule->w, 284.3));
            const rpt::PageItem *c1 = itemOf(*e.model, headerItem(*e.report, e.check1), 0);
            const rpt::PageItem *c2 = itemOf(*e.model, headerItem(*e.report, e.check2), 0);
            QVERIFY(c1 && c2);
            QCOMPARE(c1->kind, rpt::ItemKind::CheckBox);
            QVERIFY(near(c1->x - Margin, 223.0) && near(c1->y - Margin, 16.1));
            QVERIFY(near(c2->x - Margin, e.x2) && near(c2->y - Margin, 16.1));
            // The size of the check box is held to a range of 4.5 to 6.5 mm, while its position is
            // compared with a fixed point.
            QVERIFY(c1->w >= 4.5 && c1->w <= 6.5 && c1->h >= 4.5 && c1->h <= 6.5);
            const rpt::PageItem *box = itemOf(*e.model, headerItem(*e.report, "shpCodigo"), 0);
            QVERIFY(box);
            // The box ends at 269.9 + 14.6 = 284.5 mm, which is 0.2 mm past the printable width of
            // 284.3. That is why itemsInsideThePage does not hold header items to the margins.
            QVERIFY(near(box->x - Margin, 269.9) && near(box->y - Margin, e.codeTop));
            QVERIFY(near(box->w, 14.6) && near(box->h, 5.0));
            // QColor equality includes alpha, so the grey must also be fully opaque.
            QCOMPARE(QColor::fromRgba(box->fill), QColor(215, 215, 215));
            QVERIFY(!(box->flags & rpt::PageItem::Border));
            const rpt::PageItem *code = itemOf(*e.model, headerItem(*e.report, "lblCodigo"), 0);
            QCOMPARE(code->alignment(), Qt::AlignHCenter);
            // The text is centred within its own item, so it is centred in the grey box only while
            // both have the same left edge and width.
            QVERIFY(near(code->x, box->x) && near(code->w, box->w));
        }
        // The analytic header closes with a rule at 42.3 mm, the synthetic
        // has its column captions between rules at 37.8 and 42.9 mm.
        QVERIFY(near(itemOf(*ma, headerItem(*f.ppReport1, "lnCabecalho"), 0)->y - Margin, 42.3));
        // The caption row checked in syntheticColumns starts at 38.4 mm, between these two rules.
        // The lower rule at 42.9 still fits in the header height of 43.1.
        QVERIFY(near(itemOf(*ms, headerItem(*f.ppReport2, "lnColunasTopo"), 0)->y - Margin, 37.8));
        QVERIFY(near(itemOf(*ms, headerItem(*f.ppReport2, "lnColunas"), 0)->y - Margin, 42.9));
    }

    // The analytic columns, in order, each caption over its own field (its
    // box overlaps that field's more than any other's); captions 8 pt bold
    // in the supplier header, fields 8 pt.
    void analyticColumnsLineUp()
    {
        Form f;
        const auto m = run(f, {});
        // The two lists run in parallel: entry i of one belongs to entry i of the other. "Data"
        // occurs twice, so a caption is found by its number, lblColuna1 to lblColuna13, and not by
        // its text.
        const QStringList captions{"Empresa", "Chave", "Título", "Data", "O. Compra", "O. Venda", "Adiantamento",
                                   "Compensado", "Ressarcido", "Saldo", "Tit/Docto", "Data", "Valor"};
        const QStringList fields{"txtCODIGO_EMPRESA", "txtCHAVE", "txtNUMERO_TITULO", "txtDATA", "txtORDEM_COMPRA",
                                 "txtID_ORDEM_VENDA", "txtVALOR_ADIANTAMENTO", "txtCOMPENSADO", "txtRESARCIDO",
                                 "txtSALDO", "txtDOC", "txtDATA_DOC", "txtVALOR_DOC"};
        const double top = itemOf(*m, analyticItem(f, "lblGrupoFornecedor"), 0)->y;
        for (qsizetype i = 0; i < captions.size(); ++i) {
            const rpt::PageItem *cap = itemOf(*m, analyticItem(f, QStringLiteral("lblColuna%1").arg(i + 1)), 0);
            const rpt::PageItem *value = itemOf(*m, analyticItem(f, fields[i]), 0);
            QVERIFY2(cap && value, qPrintable(fields[i]));
            QCOMPARE(cap->text, captions[i]);
            // Gives the shared width in mm, or a negative gap when the boxes are apart. A caption
            // from 10 to 30 and a field from 12 to 28 give 28 - 12 = 16; a field from 32 to 40
            // gives 30 - 32 = -2. Negative results still compare correctly.
            auto overlap = [cap](const rpt::PageItem *field) {
                return std::min(cap->x + cap->w, field->x + field->w) - std::max(cap->x, field->x);
            };
            for (qsizetype j = 0; j < fields.size(); ++j)
                if (j != i)
                    QVERIFY2(overlap(value) > overlap(itemOf(*m, analyticItem(f, fields[j]), 0)),
                             qPrintable(captions[i] + " / " + fields[j]));
            // Both comparisons are strict: the caption must start below the supplier heading's top
            // and above the top of its value.
            QVERIFY(cap->y > top && cap->y < value->y);
            const rpt::Font &capFont = m->fonts().entry(cap->font).spec;
            QVERIFY(capFont.size == 8 && capFont.bold);
            QCOMPARE(m->fonts().entry(value->font).spec.size, 8.0);
        }
    }

    // Every item of every page lies on the paper, and every item of the
    // body (between the page header and the footer) inside the printable
    // width; the design puts the footer's page number and the "FIN081" box
    // at the right edge, a little into the margin.
    void itemsInsideThePage_data()
    {
        QTest::addColumn<bool>("analytic");
        QTest::newRow("analytic") << true;
        QTest::newRow("synthetic") << false;
    }
    void itemsInsideThePage()
    {
        QFETCH(bool, analytic);
        Form f;
        Filters x;
        x.analytic = analytic;
        const auto m = run(f, x);
        const QSizeF paper = m->paperSizeMm();
        for (int p = 0; p < m->pageCount(); ++p) {
            for (const rpt::PageItem &it : m->page(p)) {
                // Built for each item because the failure message needs the page, text and box to
                // identify it among all the others.
                const QString where = QStringLiteral("page %1, %2 (kind %3, x %4, w %5, y %6, h %7)").arg(p + 1).arg(it.text).arg(int(it.kind)).arg(it.x).arg(it.w).arg(it.y).arg(it.h);
                QVERIFY2(it.x >= 0 && it.x + it.w <= paper.width() && it.y >= 0 && it.y + it.h <= paper.height(),
                         qPrintable(where));
                // One pair of limits serves both layouts by using the taller header (43.1, rounded
                // up) and the taller footer (9.5). With margins of 6.35 on paper 210 high, the
                // body runs from 49.55 to 194.15 mm. An item that crosses either limit gets the
                // paper check only.
                const bool body = it.y > Margin + 43.2 && it.y + it.h < paper.height() - Margin - 9.5;
                if (body)
                    QVERIFY2(it.x >= Margin - 0.01 && it.x + it.w <= paper.width() - Margin + 0.01, qPrintable(where));
            }
        }
    }

    // The first analytic page as a picture, against the one kept beside
    // this test (SA_UPDATE_PICTURES=1 writes it anew after a wanted change).
    void analyticFirstPageAsAPicture()
    {
        Form f;
        const auto m = run(f, {});
        constexpr double dpi = 100;
        const QSizeF mm = m->paperSizeMm();
        // At 100 dpi an A4 landscape page becomes 1169 × 827 pixels (297 / 25.4 × 100 = 1169.3 and
        // 210 / 25.4 × 100 = 826.8). A change of dpi changes this size, so the kept picture must
        // then be written anew.
        QImage page(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
        // QImage stores its resolution in dots per metre: 100 / 0.0254 is 3937. Qt derives the
        // size of fonts given in points from this value, so it has to match dpi.
        page.setDotsPerMeterX(qRound(dpi / 0.0254));
        page.setDotsPerMeterY(qRound(dpi / 0.0254));
        // A QImage made from a size has uninitialised pixels, so the paper must be filled before
        // anything is painted.
        page.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved or read.
            QPainter painter(&page);
            rpt::PagePainter::paint(painter, *m, 0, dpi);
        }
        // SA_PICTURES_DIR has to be defined as a string literal, because it is joined with the
        // file name at compile time.
        const QString reference = QStringLiteral(SA_PICTURES_DIR "/analitico-p1.png");
        // In this mode the comparison below reads back the picture just written, so a pass then
        // says nothing about whether the page is right. Look at the new picture before keeping it.
        if (qEnvironmentVariable("SA_UPDATE_PICTURES") == QLatin1String("1"))
            QVERIFY(page.save(reference));
        const QImage kept(reference);
        QVERIFY2(!kept.isNull(), qPrintable(reference));
        // The loops take their bounds from the kept picture and use them on both images, so equal
        // sizes must be established first.
        QCOMPARE(kept.size(), page.size());
        const QImage a = kept.convertToFormat(QImage::Format_RGB32);
        qint64 differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = page.pixel(x, y);
                // One channel is enough to count a pixel, and the difference must exceed 64: 64
                // passes, 65 counts. Slightly different shades at the edges of letters stay below
                // this.
                if (qAbs(qRed(p) - qRed(q)) > 64 || qAbs(qGreen(p) - qGreen(q)) > 64 || qAbs(qBlue(p) - qBlue(q)) > 64)
                    ++differing;
            }
        // A moved column or a different text changes thousands of pixels;
        // anti-aliasing a handful.
        const QString name = QDir::temp().filePath(QStringLiteral("analitico-p1-now.png"));
        // The limit is one pixel in ten thousand, by integer division: 1169 × 827 = 966763 gives
        // 96. The message saves this run's page in the temporary folder and names it, so that it
        // can be laid beside the kept one.
        QVERIFY2(differing <= a.width() * a.height() / 10000,
                 qPrintable(QStringLiteral("%1 pixels differ; this run's page: %2").arg(differing).arg(
                     page.save(name) ? name : QStringLiteral("(not saved)"))));
    }

    // Wrapped document texts and wide amounts must not run into the next
    // column: each field box ends before the next one of its band begins.
    void analyticFieldsDoNotOverlap()
    {
        Form f;
        const auto m = run(f, {});
        // Fields must be listed from left to right, since only neighbours are compared; if each
        // box ends before the next begins, no two in the list can overlap. The advance's own
        // fields and the movement fields form separate lists, so the step from
        // txtVALOR_ADIANTAMENTO to txtCOMPENSADO is not compared.
        const QList<QStringList> bands{
            {"txtCODIGO_EMPRESA", "txtCHAVE", "txtNUMERO_TITULO", "txtDATA", "txtORDEM_COMPRA", "txtID_ORDEM_VENDA",
             "txtVALOR_ADIANTAMENTO"},
            {"txtCOMPENSADO", "txtRESARCIDO", "txtSALDO", "txtDOC", "txtDATA_DOC", "txtVALOR_DOC"}};
        for (const QStringList &fields : bands) {
            for (qsizetype i = 1; i < fields.size(); ++i) {
                const rpt::PageItem *left = itemOf(*m, analyticItem(f, fields[i - 1]), 0);
                const rpt::PageItem *right = itemOf(*m, analyticItem(f, fields[i]), 0);
                QVERIFY2(left && right, qPrintable(fields[i]));
                // The 0.01 mm lets boxes that touch pass despite rounding.
                QVERIFY2(left->x + left->w <= right->x + 0.01, qPrintable(fields[i - 1] + " / " + fields[i]));
            }
        }
    }

    // Supplier 1 with every company: advances 1001 (company 1, paid back
    // twice and by an instalment), 1023 (company 1, open) and 1031
    // (company 3, by occurrence); each advance's movements under it,
    // ordered by the balance they leave.
    void checkBoxes_data()
    {
        // The rows with neither box ticked select nothing, yet the header and its check boxes must
        // still print, because checkBoxes() reads them from the first page.
        QTest::addColumn<bool>("analytic");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("settled");
        QTest::newRow("A pending") << true << true << false;
        QTest::newRow("A settled") << true << false << true;
        QTest::newRow("A both") << true << true << true;
        QTest::newRow("A neither: no rows") << true << false << false;
        QTest::newRow("S pending") << false << true << false;
        QTest::newRow("S settled") << false << false << true;
        QTest::newRow("S neither: no rows") << false << false << false;
    }
    void checkBoxes()
    {
        QFETCH(bool, analytic);
        QFETCH(bool, pending);
        QFETCH(bool, settled);
        Form f;
        Filters x;
        x.analytic = analytic;
        x.pending = pending;
        x.settled = settled;
        const auto m = run(f, x);
        const rpt::Report &r = analytic ? *f.ppReport1 : *f.ppReport2;
        const rpt::PageItem *c1 = itemOf(*m, headerItem(r, analytic ? "myCheckBox1" : "myCheckBox3"), 0);
        const rpt::PageItem *c2 = itemOf(*m, headerItem(r, analytic ? "myCheckBox2" : "myCheckBox4"), 0);
        QCOMPARE(c1->isChecked(), pending);
        QCOMPARE(c2->isChecked(), settled);
        // Rows are counted by a field that prints once per advance or once per synthetic line,
        // over all pages.
        const int rows = int(analytic ? m->itemsOf(analyticItem(f, "txtCHAVE")).size()
                                      : m->itemsOf(syntheticItem(f, "txtDESCRICAO_FORNECEDOR")).size());
        // Works in both directions: with neither box ticked there must be no rows, and with at
        // least one ticked there must be some.
        QCOMPARE(rows == 0, !pending && !settled);
    }

    // The logo is the session company's, whatever company is filtered, and
    // is loaded once per window.
    void logo()
    {
        const QImage logo1 = companyLogo(*db, 1), logo2 = companyLogo(*db, 2), logo3 = companyLogo(*db, 3);
        // The session is company 1 while the filter asks for company 2. If their logos were equal,
        // the test could not tell which of the two was printed.
        QVERIFY(!logo1.isNull() && logo1 != logo2);
        for (bool analytic : {true, false}) {
            Form f;
            Filters x;
            x.company = 2;
            x.analytic = analytic;
            auto m = run(f, x);
            // The casts give both branches of the conditional the same base pointer type.
            const rpt::Component *image = analytic ? static_cast<const rpt::Component *>(f.analitico().ppImage2)
                                                   : static_cast<const rpt::Component *>(f.sintetico().ppImage1);
            QCOMPARE(m->image(itemOf(*m, image, 0)->image), logo1);
            QCOMPARE(image->tag, 1);

            // The session changes while the window stays open, and the same form must go on
            // printing the first logo. A form created after the change picks up company 3's.
            db->setSessionCompany(3);
            m = run(f, x);
            QCOMPARE(m->image(itemOf(*m, image, 0)->image), logo1);
            Form other;
            m = run(other, x);
            const rpt::Component *otherImage = analytic ? static_cast<const rpt::Component *>(other.analitico().ppImage2)
                                                        : static_cast<const rpt::Component *>(other.sintetico().ppImage1);
            QCOMPARE(m->image(itemOf(*m, otherImage, 0)->image), logo3);
            // The second pass of the loop expects company 1 again, and init() does not run between
            // passes.
            db->setSessionCompany(1);
        }
    }

    // Page footer: software, user, print time, page number, on every page.
    void footer_data()
    {
        // The four numbers are left edges in mm from the margin. The page number starts at 282.3
        // or 281.5, only 2 to 3 mm before the end of the 284.3 mm printable width.
        QTest::addColumn<bool>("analytic");
        QTest::addColumn<double>("emissaoLabel");
        QTest::addColumn<double>("emissao");
        QTest::addColumn<double>("pageLabel");
        QTest::addColumn<double>("pageText");
        QTest::newRow("analytic") << true << 177.3 << 190.5 << 270.9 << 282.3;
        QTest::newRow("synthetic") << false << 172.2 << 184.7 << 270.1 << 281.5;
    }
    void footer()
    {
        QFETCH(bool, analytic);
        QFETCH(double, emissaoLabel);
        QFETCH(double, emissao);
        QFETCH(double, pageLabel);
        QFETCH(double, pageText);
        Form f;
        Filters x;
        x.analytic = analytic;
        const auto m = run(f, x);
        const rpt::Report &r = analytic ? *f.ppReport1 : *f.ppReport2;
        const rpt::Band &band = r.pageFooter();
        // The synthetic height of 9.5 is also the lower body limit in itemsInsideThePage, so the
        // two have to change together.
        QCOMPARE(band.height, analytic ? 6.9 : 9.5);
        // The expected name is asked for at run time, so the test does not depend on which
        // database user runs it.
        const QString user = QStringLiteral("Usuário: ") + RetornaUsuarioBanco();
        for (int page = 0; page < m->pageCount(); ++page) {
            const rpt::PageItem *software = itemOf(*m, band.find("lblSoftware"), page);
            QCOMPARE(software->text, QStringLiteral("CORVANE Software"));
            QCOMPARE(software->alignment(), Qt::AlignHCenter);
            QVERIFY(near(software->x - Margin, 1.3) && near(software->w, 26.4));
            const rpt::PageItem *userName =
                itemOf(*m, band.find(analytic ? "ppNomeUsuario2" : "ppNomeUsuario1"), page);
            QCOMPARE(userName->text, user);
            QVERIFY(near(userName->x - Margin, 83.6));
            const rpt::PageItem *lEmissao = itemOf(*m, band.find("lblEmissao"), page);
            QCOMPARE(lEmissao->text, QStringLiteral("Emissão:"));
            QVERIFY(near(lEmissao->x - Margin, emissaoLabel));
            const rpt::PageItem *vEmissao = itemOf(*m, band.find("svEmissao"), page);
            // This text can match only while the run prints with a fixed date and time instead of
            // the clock.
            QCOMPARE(vEmissao->text, QStringLiteral("15/12/2026 10:30"));
            QVERIFY(near(vEmissao->x - Margin, emissao));
            const rpt::PageItem *lPagina = itemOf(*m, band.find("lblPagina"), page);
            QCOMPARE(lPagina->text, QStringLiteral("Página:"));
            QVERIFY(near(lPagina->x - Margin, pageLabel));
            const rpt::PageItem *vPagina = itemOf(*m, band.find("svPagina"), page);
            QCOMPARE(vPagina->text, QString::number(page + 1));
            QVERIFY(near(vPagina->x - Margin, pageText));
            for (const rpt::PageItem *it : {software, userName, lEmissao, vEmissao, lPagina, vPagina})
                QCOMPARE(m->fonts().entry(it->font).spec.size, 8.0);
        }
        // Without a second page the loop above would show nothing about the footer repeating.
        if (analytic)
            QVERIFY(m->pageCount() > 1);
    }

    // Synthetic columns: caption and value under it, with the formats.
    void syntheticColumns_data()
    {
        // Supplier 6 has one line for each of three companies, so every column expects three
        // values in company order. An empty total means that the column has no sum to check.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("values");   // supplier 6: companies 1, 2, 3
        QTest::addColumn<QString>("total");
        const QString plastipar = QStringLiteral("6 - Plastipar Embalagens Indústria e Comércio Ltda");
        QTest::newRow("Fornecedor") << 1 << "Fornecedor" << 6.9 << 98.7 << false << "txtDESCRICAO_FORNECEDOR"
                                    << QStringList{plastipar, plastipar, plastipar} << "";
        QTest::newRow("Total") << 2 << "Total" << 106.9 << 25.9 << true << "txtVALOR_ADIANTAMENTO"
                               << QStringList{"53.000,00", "16.000,00", "27.000,00"} << "96.000,00";
        // The shares are taken of the filtered total: 53000 / 96000 = 55.21 %, 16000 / 96000 =
        // 16.67 % and 27000 / 96000 = 28.13 %. As printed they add up to 100.01, so the 100,00 %
        // below them cannot be a sum of the rounded texts.
        QTest::newRow("%") << 3 << " % " << 134.1 << 23.5 << true << "txtPERCENTUAL"
                           << QStringList{"55,21 %", "16,67 %", "28,13 %"} << "100,00 %";
        QTest::newRow("Compensado") << 4 << "Compensado" << 159.0 << 25.9 << true << "txtCOMPENSADO"
                                    << QStringList{"53.000,00", "9.600,00", "27.000,00"} << "89.600,00";
        QTest::newRow("Ressarcido") << 5 << "Ressarcido" << 186.5 << 25.9 << true << "txtRESARCIDO"
                                    << QStringList{"0,00", "6.400,00", "0,00"} << "6.400,00";
        // The balance is advance less compensated less reimbursed, for company 2: 16000 - 9600 -
        // 6400 = 0. Zeros print as "0,00" in this layout, where the analytic movement rows leave
        // zero amounts blank.
        QTest::newRow("Saldo") << 6 << "Saldo" << 213.8 << 25.9 << true << "txtSALDO"
                               << QStringList{"0,00", "0,00", "0,00"} << "0,00";
    }
    void syntheticColumns()
    {
        QFETCH(int, column);
        QFETCH(QString, caption);
        QFETCH(double, left);
        QFETCH(double, width);
        QFETCH(bool, right);
        QFETCH(QString, field);
        QFETCH(QStringList, values);
        QFETCH(QString, total);
        Form f;
        Filters x;
        x.analytic = false;
        x.supplier = 6;
        const auto m = run(f, x);
        const rpt::PageItem *cap = itemOf(*m, syntheticItem(f, QStringLiteral("lblColuna%1").arg(column)), 0);
        QCOMPARE(cap->text, caption);
        QVERIFY(near(cap->x - Margin, left) && near(cap->w, width) && near(cap->y - Margin, 38.4));
        QCOMPARE(bool(cap->alignment() & Qt::AlignRight), right);
        QVERIFY(m->fonts().entry(cap->font).spec.bold && m->fonts().entry(cap->font).spec.size == 10);
        const rpt::Component *value = syntheticItem(f, field);
        // Compares the texts of the whole run in printing order, so a missing, extra or misplaced
        // line fails too.
        QCOMPARE(m->textsOf(value), values);
        const rpt::PageItem *first = itemOf(*m, value, 0);
        QVERIFY(near(first->x - Margin, left) && near(first->w, width));
        QCOMPARE(m->fonts().entry(first->font).spec.size, 9.0);
        if (!total.isEmpty()) {
            // Drops the "txt" prefix, so txtSALDO becomes SALDO and can be matched against the
            // names below.
            const QString name = field.mid(3);
            const advances::SyntheticLayout &l = f.sintetico();
            // Any name not listed falls through to DBCalc11, the sum for SALDO. A new column with
            // a total needs its own branch before that last one.
            const rpt::DBCalc *calc = name == "VALOR_ADIANTAMENTO" ? l.DBCalc5
                                      : name == "PERCENTUAL"       ? l.DBCalc6
                                      : name == "COMPENSADO"       ? l.DBCalc9
                                      : name == "RESARCIDO"        ? l.DBCalc10
                                                                   : l.DBCalc11;
            // Exactly one text is expected, so the sum must print once for the whole listing and
            // not once per company or page.
            QCOMPARE(m->textsOf(calc), QStringList{total});
            const rpt::PageItem *sum = itemOf(*m, calc);
            QVERIFY(near(sum->x - Margin, left) && near(sum->w, width));
            QVERIFY(m->fonts().entry(sum->font).spec.bold && m->fonts().entry(sum->font).spec.size == 10);
        }
    }

    // Every supplier: the shares add up to 100.
};

// Supplies main() with the Qt application object that fonts and painting need. The moc file is
// included after it because a class with Q_OBJECT defined in a .cpp file needs its generated code
// in the same translation unit.
QTEST_MAIN(TstSaLayouts)
#include "tst_sa_layouts.moc"
