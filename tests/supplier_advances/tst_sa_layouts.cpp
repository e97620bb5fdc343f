// The two layouts on the demo data, read from the page model: paper,
// captions and positions (mm), the movements under each advance, totals per
// supplier and in the summary (worked out by hand from the demo data), blank
// zero amounts, balances in parentheses, the check boxes, the logo, the user
// and the page footer.
#include "ReportFormFixture.h"

#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report_data/DBPipeline.h"
#include "platform/report/PageModel.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/report/PdfDevice.h"
#include "session/UtilRotinas.h"
#include "reports/supplier_advances/core/LayoutParts.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Form = TF_RelAcompanhamentoAdiantFornec;
constexpr double Margin = 6.35;

struct Filters
{
    int company = 0;
    double supplier = 0;
    QDate base{2026, 12, 31};
    bool pending = true;
    bool settled = true;
    bool analytic = true;
};

// A window driven without a user, run to a PDF; the pages stay in the
// chosen layout.
std::shared_ptr<const rpt::PageModel> run(Form &f, const Filters &x)
{
    static QTemporaryDir dir;
    f.setNonInteractive(true);
    f.loadDefaults();
    f.setCompany(x.company);
    f.setSupplier(x.supplier);
    f.setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
    f.setBaseDate(x.base);
    f.setPending(x.pending);
    f.setSettled(x.settled);
    f.setAnalytic(x.analytic);
    f.chosenReport().setFixedPrintDateTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    f.writePdf(dir.filePath(QStringLiteral("run.pdf")));
    // The PDF was written page by page as laid out; the same run again
    // keeps its pages to look at.
    return f.chosenReport().generate();
}

const rpt::Component *headerItem(const rpt::Report &r, const char *name)
{
    return r.pageHeader().find(QString::fromLatin1(name));
}

// The band that holds a named element of the analytic layout.
const rpt::Component *analyticItem(const Form &f, const QString &name)
{
    const rpt::Report &r = *f.ppReport1;
    const rpt::Band *bands[] = {&r.pageHeader(), &r.detail(), &r.summary(), &r.pageFooter(),
                                &r.groups()[0]->header(), &r.groups()[0]->footer(),
                                &f.analitico().ppSubReport1->detail()};
    for (const rpt::Band *b : bands)
        if (const rpt::Component *c = b->find(name))
            return c;
    return nullptr;
}

const rpt::Component *syntheticItem(const Form &f, const QString &name)
{
    const rpt::Report &r = *f.ppReport2;
    for (const rpt::Band *b : {&r.pageHeader(), &r.detail(), &r.summary(), &r.pageFooter()})
        if (const rpt::Component *c = b->find(name))
            return c;
    return nullptr;
}

QImage companyLogo(ReportFormDatabase &db, int company)
{
    QByteArray bytes =
        db.scalar(QStringLiteral("select logotipo from vorta_fis.empresa where codigo_empresa = %1").arg(company))
            .toByteArray();
    QBuffer buffer(&bytes);
    return QImageReader(&buffer, "BMP").read();
}

// Index of a supplier's group among the group headers of the run.
int supplierIndex(const Form &f, const rpt::PageModel &m, const QString &descricao)
{
    return int(m.textsOf(analyticItem(f, "txtDescricaoFornecedor")).indexOf(descricao));
}

bool near(double a, double b)
{
    return qAbs(a - b) < 0.05;
}

} // namespace

class TstSaLayouts : public QObject
{
    Q_OBJECT
    std::unique_ptr<ReportFormDatabase> db;

private slots:
    void initTestCase() { db = std::make_unique<ReportFormDatabase>(); }
    void cleanupTestCase() { db.reset(); }
    void init() { db->setSessionCompany(1); }

    void paper()
    {
        Form f;
        for (rpt::Report *r : {f.ppReport1, f.ppReport2}) {
            QCOMPARE(r->page.orientation, QPageLayout::Landscape);
            QCOMPARE(r->page.pageWidth(), 297.0);
            QCOMPARE(r->page.pageHeight(), 210.0);
            QVERIFY(near(r->page.printableWidth(), 284.3));
            for (double m : {r->page.marginTop, r->page.marginBottom, r->page.marginLeft, r->page.marginRight})
                QCOMPARE(m, 6.35);
        }
        QVERIFY(f.ppReport1->cachePages);
        QVERIFY(f.ppDBPipeline1->closeAtEnd);
        QVERIFY(!f.ppDBPipeline3->closeAtEnd);
        QCOMPARE(f.ppReport1->groups().size(), size_t(2));
        QCOMPARE(f.ppReport1->groups()[0]->breakField, QStringLiteral("CODIGO_FORNECEDOR"));
        QCOMPARE(f.ppReport1->groups()[1]->breakField, QStringLiteral("CHAVE"));
        QVERIFY(f.ppReport1->groups()[0]->keepTogether && f.ppReport1->groups()[1]->keepTogether);
        QVERIFY(f.ppReport2->groups().empty());
        QCOMPARE(f.ppReport1->pageHeader().height, 42.6);
        QCOMPARE(f.ppReport2->pageHeader().height, 43.1);
    }

    // Page header of each layout: text and place of every caption.
    void header_data()
    {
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
        filters.base = QDate(2026, 6, 30);
        const auto model = run(f, filters);
        const rpt::Report &r = analytic ? *f.ppReport1 : *f.ppReport2;
        const rpt::Component *c = r.pageHeader().find(name);
        QVERIFY2(c, qPrintable(name));
        const rpt::PageItem *it = itemOf(*model, c, 0);
        QVERIFY(it);
        QCOMPARE(it->text, text);
        const double left = it->x - Margin;
        if (x >= 0) {
            if (it->alignment() & Qt::AlignRight)
                QVERIFY2(near(left + it->w, x), qPrintable(QString::number(left + it->w)));
            else
                QVERIFY2(near(left, x), qPrintable(QString::number(left)));
        }
        if (y >= 0)
            QVERIFY2(near(it->y - Margin, y), qPrintable(QString::number(it->y - Margin)));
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
            QVERIFY(c1->w >= 4.5 && c1->w <= 6.5 && c1->h >= 4.5 && c1->h <= 6.5);
            const rpt::PageItem *box = itemOf(*e.model, headerItem(*e.report, "shpCodigo"), 0);
            QVERIFY(box);
            QVERIFY(near(box->x - Margin, 269.9) && near(box->y - Margin, e.codeTop));
            QVERIFY(near(box->w, 14.6) && near(box->h, 5.0));
            QCOMPARE(QColor::fromRgba(box->fill), QColor(215, 215, 215));
            QVERIFY(!(box->flags & rpt::PageItem::Border));
            const rpt::PageItem *code = itemOf(*e.model, headerItem(*e.report, "lblCodigo"), 0);
            QCOMPARE(code->alignment(), Qt::AlignHCenter);
            QVERIFY(near(code->x, box->x) && near(code->w, box->w));
        }
        // The analytic header closes with a rule at 42.3 mm, the synthetic
        // has its column captions between rules at 37.8 and 42.9 mm.
        QVERIFY(near(itemOf(*ma, headerItem(*f.ppReport1, "lnCabecalho"), 0)->y - Margin, 42.3));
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
            auto overlap = [cap](const rpt::PageItem *field) {
                return std::min(cap->x + cap->w, field->x + field->w) - std::max(cap->x, field->x);
            };
            for (qsizetype j = 0; j < fields.size(); ++j)
                if (j != i)
                    QVERIFY2(overlap(value) > overlap(itemOf(*m, analyticItem(f, fields[j]), 0)),
                             qPrintable(captions[i] + " / " + fields[j]));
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
                const QString where = QStringLiteral("page %1, %2 (kind %3, x %4, w %5, y %6, h %7)").arg(p + 1).arg(it.text).arg(int(it.kind)).arg(it.x).arg(it.w).arg(it.y).arg(it.h);
                QVERIFY2(it.x >= 0 && it.x + it.w <= paper.width() && it.y >= 0 && it.y + it.h <= paper.height(),
                         qPrintable(where));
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
        QImage page(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
        page.setDotsPerMeterX(qRound(dpi / 0.0254));
        page.setDotsPerMeterY(qRound(dpi / 0.0254));
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            rpt::PagePainter::paint(painter, *m, 0, dpi);
        }
        const QString reference = QStringLiteral(SA_PICTURES_DIR "/analitico-p1.png");
        if (qEnvironmentVariable("SA_UPDATE_PICTURES") == QLatin1String("1"))
            QVERIFY(page.save(reference));
        const QImage kept(reference);
        QVERIFY2(!kept.isNull(), qPrintable(reference));
        QCOMPARE(kept.size(), page.size());
        const QImage a = kept.convertToFormat(QImage::Format_RGB32);
        qint64 differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = page.pixel(x, y);
                if (qAbs(qRed(p) - qRed(q)) > 64 || qAbs(qGreen(p) - qGreen(q)) > 64 || qAbs(qBlue(p) - qBlue(q)) > 64)
                    ++differing;
            }
        // A moved column or a different text changes thousands of pixels;
        // anti-aliasing a handful.
        const QString name = QDir::temp().filePath(QStringLiteral("analitico-p1-now.png"));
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
        const QList<QStringList> bands{
            {"txtCODIGO_EMPRESA", "txtCHAVE", "txtNUMERO_TITULO", "txtDATA", "txtORDEM_COMPRA", "txtID_ORDEM_VENDA",
             "txtVALOR_ADIANTAMENTO"},
            {"txtCOMPENSADO", "txtRESARCIDO", "txtSALDO", "txtDOC", "txtDATA_DOC", "txtVALOR_DOC"}};
        for (const QStringList &fields : bands) {
            for (qsizetype i = 1; i < fields.size(); ++i) {
                const rpt::PageItem *left = itemOf(*m, analyticItem(f, fields[i - 1]), 0);
                const rpt::PageItem *right = itemOf(*m, analyticItem(f, fields[i]), 0);
                QVERIFY2(left && right, qPrintable(fields[i]));
                QVERIFY2(left->x + left->w <= right->x + 0.01, qPrintable(fields[i - 1] + " / " + fields[i]));
            }
        }
    }

    // Supplier 1 with every company: advances 1001 (company 1, paid back
    // twice and by an instalment), 1023 (company 1, open) and 1031
    // (company 3, by occurrence); each advance's movements under it,
    // ordered by the balance they leave.
    void analyticRowsAndMovements()
    {
        Form f;
        const auto m = run(f, {});
        const rpt::Component *chave = analyticItem(f, "txtCHAVE");
        const auto advances = m->itemsOf(chave, 0);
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
        const AnalyticLayout &l = f.analitico();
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
        const AnalyticLayout &l = f.analitico();
        QCOMPARE(m->textsOf(l.DBCalc2), QStringList{"96.000,00"});
        QCOMPARE(m->textsOf(l.DBCalc3), QStringList{"89.600,00"});
        QCOMPARE(m->textsOf(l.DBCalc4), QStringList{"6.400,00"});
        QCOMPARE(m->textsOf(l.ppVariable2), QStringList{"0,00"});
        QVERIFY(m->findText("TOTAL"));

        // Every supplier: the sums of the master rows' amounts.
        m = run(f, {});
        Query *rows = f.openListing();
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
        const AnalyticLayout &l = f.analitico();
        QCOMPARE(m->textsOf(l.DBCalc1), QStringList{"5.500,00"});
        QCOMPARE(m->textsOf(l.DBCalc7), QStringList{"9.000,00"});
        QCOMPARE(m->textsOf(l.ppVariable1), QStringList{"(3.500,00)"});
        QCOMPARE(m->textsOf(l.ppVariable2), QStringList{"(3.500,00)"});
        QVERIFY(m->textsOf(analyticItem(f, "txtSALDO")).contains("-3.500,00"));
    }

    // The header's check boxes echo "Pendentes" and "Compensados".
    void checkBoxes_data()
    {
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
        const int rows = int(analytic ? m->itemsOf(analyticItem(f, "txtCHAVE")).size()
                                      : m->itemsOf(syntheticItem(f, "txtDESCRICAO_FORNECEDOR")).size());
        QCOMPARE(rows == 0, !pending && !settled);
    }

    // The logo is the session company's, whatever company is filtered, and
    // is loaded once per window.
    void logo()
    {
        const QImage logo1 = companyLogo(*db, 1), logo2 = companyLogo(*db, 2), logo3 = companyLogo(*db, 3);
        QVERIFY(!logo1.isNull() && logo1 != logo2);
        for (bool analytic : {true, false}) {
            Form f;
            Filters x;
            x.company = 2;
            x.analytic = analytic;
            auto m = run(f, x);
            const rpt::Component *image = analytic ? static_cast<const rpt::Component *>(f.analitico().ppImage2)
                                                   : static_cast<const rpt::Component *>(f.sintetico().ppImage1);
            QCOMPARE(m->image(itemOf(*m, image, 0)->image), logo1);
            QCOMPARE(image->tag, 1);

            db->setSessionCompany(3);
            m = run(f, x);
            QCOMPARE(m->image(itemOf(*m, image, 0)->image), logo1);
            Form other;
            m = run(other, x);
            const rpt::Component *otherImage = analytic ? static_cast<const rpt::Component *>(other.analitico().ppImage2)
                                                        : static_cast<const rpt::Component *>(other.sintetico().ppImage1);
            QCOMPARE(m->image(itemOf(*m, otherImage, 0)->image), logo3);
            db->setSessionCompany(1);
        }
    }

    // Page footer: software, user, print time, page number, on every page.
    void footer_data()
    {
        QTest::addColumn<bool>("analytic");
        QTest::addColumn<double>("emissaoLabel");
        QTest::addColumn<double>("emissao");
        QTest::addColumn<double>("paginaLabel");
        QTest::addColumn<double>("pagina");
        QTest::newRow("analytic") << true << 177.3 << 190.5 << 270.9 << 282.3;
        QTest::newRow("synthetic") << false << 172.2 << 184.7 << 270.1 << 281.5;
    }
    void footer()
    {
        QFETCH(bool, analytic);
        QFETCH(double, emissaoLabel);
        QFETCH(double, emissao);
        QFETCH(double, paginaLabel);
        QFETCH(double, pagina);
        Form f;
        Filters x;
        x.analytic = analytic;
        const auto m = run(f, x);
        const rpt::Report &r = analytic ? *f.ppReport1 : *f.ppReport2;
        const rpt::Band &band = r.pageFooter();
        QCOMPARE(band.height, analytic ? 6.9 : 9.5);
        const QString user = QStringLiteral("Usuário: ") + RetornaUsuarioBanco();
        for (int page = 0; page < m->pageCount(); ++page) {
            const rpt::PageItem *software = itemOf(*m, band.find("lblSoftware"), page);
            QCOMPARE(software->text, QStringLiteral("CORVANE Software"));
            QCOMPARE(software->alignment(), Qt::AlignHCenter);
            QVERIFY(near(software->x - Margin, 1.3) && near(software->w, 26.4));
            const rpt::PageItem *usuario =
                itemOf(*m, band.find(analytic ? "ppNomeUsuario2" : "ppNomeUsuario1"), page);
            QCOMPARE(usuario->text, user);
            QVERIFY(near(usuario->x - Margin, 83.6));
            const rpt::PageItem *lEmissao = itemOf(*m, band.find("lblEmissao"), page);
            QCOMPARE(lEmissao->text, QStringLiteral("Emissão:"));
            QVERIFY(near(lEmissao->x - Margin, emissaoLabel));
            const rpt::PageItem *vEmissao = itemOf(*m, band.find("svEmissao"), page);
            QCOMPARE(vEmissao->text, QStringLiteral("15/12/2026 10:30"));
            QVERIFY(near(vEmissao->x - Margin, emissao));
            const rpt::PageItem *lPagina = itemOf(*m, band.find("lblPagina"), page);
            QCOMPARE(lPagina->text, QStringLiteral("Página:"));
            QVERIFY(near(lPagina->x - Margin, paginaLabel));
            const rpt::PageItem *vPagina = itemOf(*m, band.find("svPagina"), page);
            QCOMPARE(vPagina->text, QString::number(page + 1));
            QVERIFY(near(vPagina->x - Margin, pagina));
            for (const rpt::PageItem *it : {software, usuario, lEmissao, vEmissao, lPagina, vPagina})
                QCOMPARE(m->fonts().entry(it->font).spec.size, 8.0);
        }
        if (analytic)
            QVERIFY(m->pageCount() > 1);
    }

    // Synthetic columns: caption and value under it, with the formats.
    void syntheticColumns_data()
    {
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
        QTest::newRow("%") << 3 << " % " << 134.1 << 23.5 << true << "txtPERCENTUAL"
                           << QStringList{"55,21 %", "16,67 %", "28,13 %"} << "100,00 %";
        QTest::newRow("Compensado") << 4 << "Compensado" << 159.0 << 25.9 << true << "txtCOMPENSADO"
                                    << QStringList{"53.000,00", "9.600,00", "27.000,00"} << "89.600,00";
        QTest::newRow("Ressarcido") << 5 << "Ressarcido" << 186.5 << 25.9 << true << "txtRESARCIDO"
                                    << QStringList{"0,00", "6.400,00", "0,00"} << "6.400,00";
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
        QCOMPARE(m->textsOf(value), values);
        const rpt::PageItem *first = itemOf(*m, value, 0);
        QVERIFY(near(first->x - Margin, left) && near(first->w, width));
        QCOMPARE(m->fonts().entry(first->font).spec.size, 9.0);
        if (!total.isEmpty()) {
            const QString name = field.mid(3);
            const SyntheticLayout &l = f.sintetico();
            const rpt::DBCalc *calc = name == "VALOR_ADIANTAMENTO" ? l.DBCalc5
                                      : name == "PERCENTUAL"       ? l.DBCalc6
                                      : name == "COMPENSADO"       ? l.DBCalc9
                                      : name == "RESARCIDO"        ? l.DBCalc10
                                                                   : l.DBCalc11;
            QCOMPARE(m->textsOf(calc), QStringList{total});
            const rpt::PageItem *sum = itemOf(*m, calc);
            QVERIFY(near(sum->x - Margin, left) && near(sum->w, width));
            QVERIFY(m->fonts().entry(sum->font).spec.bold && m->fonts().entry(sum->font).spec.size == 10);
        }
    }

    // Every supplier: the shares add up to 100.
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
        Query *rows = f.openListing();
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
        auto comLinhas = run(f, x);
        QVERIFY(!comLinhas->findText(layout::AvisoSemLinhas));
        QStringList esperado;
        for (const char *name : names) {
            const rpt::Component *c = r.pageHeader().find(QString::fromLatin1(name));
            esperado << (c ? itemOf(*comLinhas, c, 0)->text : QString());
        }
        QCOMPARE(esperado, captions);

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
        const rpt::PageItem *aviso = vazia->findText(layout::AvisoSemLinhas);
        QVERIFY(aviso);
        QVERIFY(aviso->y - Margin > r.pageHeader().height);
        if (analytic) {
            const AnalyticLayout &l = f.analitico();
            for (const rpt::Component *c : {static_cast<const rpt::Component *>(l.DBCalc2),
                                            static_cast<const rpt::Component *>(l.DBCalc3),
                                            static_cast<const rpt::Component *>(l.DBCalc4),
                                            static_cast<const rpt::Component *>(l.ppVariable2)})
                QCOMPARE(vazia->textsOf(c), QStringList{"0,00"});
            QVERIFY(vazia->findText("TOTAL"));
            QVERIFY(aviso->y < itemOf(*vazia, l.DBCalc2)->y);
        } else {
            QCOMPARE(vazia->textsOf(f.sintetico().DBCalc5), QStringList{"0,00"});
        }

        // Rows again: the statement's own captions, no notice.
        x.pending = x.settled = true;
        const auto denovo = run(f, x);
        QVERIFY(!denovo->findText(layout::AvisoSemLinhas));
        QCOMPARE(itemOf(*denovo, r.pageHeader().find(QStringLiteral("txtEmpresa")), 0)->text, captions[0]);
        QVERIFY(!itemOf(*denovo, r.pageHeader().find(QStringLiteral("txtEmpresaFiltro")), 0));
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
            f.setNonInteractive(true);
            f.loadDefaults();
            f.setCompany(0);
            f.setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
            f.setBaseDate(QDate(2026, 12, 31));
            f.setPending(true);
            f.setSettled(true);
            f.setAnalytic(analytic);
            f.chosenReport().setFixedPrintDateTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
            f.writePdf(folder + (analytic ? "/analitico.pdf" : "/sintetico.pdf"));
        }
    }
};

QTEST_MAIN(TstSaLayouts)
#include "tst_sa_layouts.moc"
