/*
 * Builds a ready-made report over a small generated data set, so that device tests start from
 * several pages of known content. SampleData fills the database and makes the two queries; Sample
 * lays out the bands over them through two pipelines, and its callbacks filter the movements to
 * the current row, work out the balance and set logo and user name. SampleTest keeps the order:
 * data first, then queries, then a Sample made from them. A Sample is built on plain pointers to
 * the queries, so it must be gone before they are replaced or released.
 */
#pragma once
// A landscape listing in the manner of the supplier advance report, on rows
// of its own in the test database, for the tests of the report's devices;
// and what those tests read back from a PDF (pdfinfo).
#include "TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report_data/DBPipeline.h"
#include "platform/report/Report.h"
#include "platform/report_view/PrinterDevice.h"
#include "TestLocale.h"

#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace sample {

using namespace rpt;

inline const QString kAmount = QStringLiteral("#,0.00;-#,0.00");
// The part after the semicolon is for negative numbers: -200 shows in parentheses here, with a
// minus sign under kAmount.
inline const QString kBalance = QStringLiteral("#,0.00;(#,0.00)");

inline QString run(const QString &program, const QStringList &args)
{
    // Waits up to 60 seconds. The exit code is not looked at, and a program that cannot be started
    // gives an empty string, so callers see a failure as missing output.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Pages" and "Page size" as pdfinfo reports them.
struct PdfInfo
{
    // -1 stays when no page count was found, which tells a failed read from a real count; width
    // and height, in points, stay 0 likewise.
    int pages = -1;
    double width = 0, height = 0;
};

inline PdfInfo pdfInfo(const QString &file)
{
    PdfInfo info;
    const QString out = run(QStringLiteral("pdfinfo"), {file});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

// True when the texts occur in this order in the haystack.
inline bool inOrder(const QString &haystack, const QStringList &needles, QString *missing)
{
    // Each search begins behind the previous find, so finds cannot overlap and a repeated text
    // must occur again: "a", "a" in "ab a" is found at 0 and then at 3. An empty list gives true.
    qsizetype from = 0;
    for (const QString &n : needles) {
        const qsizetype at = haystack.indexOf(n, from);
        // missing must not be null; it names the first text not found after its predecessors and
        // is left untouched on success.
        if (at < 0) {
            *missing = n;
            return false;
        }
        from = at + n.size();
    }
    return true;
}

// 370 by 148 pixels has the proportions of the 37.0 by 14.8 mm image box in the page header, ten
// pixels to the millimetre, so the picture fills the box without distortion.
inline QImage sampleLogo()
{
    QImage img(370, 148, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient grad(0, 0, 370, 148);
    grad.setColorAt(0, QColor(20, 60, 140));
    grad.setColorAt(1, QColor(90, 170, 230));
    p.fillRect(img.rect(), grad);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(60);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("VORTA"));
    return img;
}

// A landscape listing in the manner of the supplier advance report: page
// header with logo, title, check boxes and captions; suppliers as groups
// with a coloured bar; a sub-report of movements in the detail band;
// supplier totals, a summary and the page footer.
struct Sample
{
    Report report{QStringLiteral("Amostra")};
    DBPipeline master;
    DBPipeline sub;
    // Set by the constructor and pointing at components in the report's bands, so that a test can
    // change or read them without searching for them.
    Image *logo = nullptr;
    Label *user = nullptr;
    DBCalc *sum = nullptr;
    DBCalc *maxComp = nullptr;
    DBCalc *total = nullptr;
    int beforePrintRuns = 0;

    // The callbacks set below capture this, and the report keeps the address of master, so the
    // object has to stay where it was built; makeSample therefore hands it out in a unique_ptr.
    Sample(db::Query *masterQuery, db::Query *subQuery)
        : master(masterQuery, QStringLiteral("master")), sub(subQuery, QStringLiteral("sub"))
    {
        Report &r = report;
        r.page.orientation = QPageLayout::Landscape;
        r.pipeline = &master;
        r.cachePages = true;
        // Read after the orientation is set, so that full is the landscape width that lines and
        // bars span.
        const double full = r.page.printableWidth();
        const Font f8("Arial", 8), f8b("Arial", 8, true), f10("Arial", 10);

        Band &h = r.pageHeader();
        h.height = 42.6;
        logo = &h.addImage({0, 0, 37.0, 14.8});
        h.addLabel(QStringLiteral("Acompanhamento de Adiantamento a Fornecedores - Analítico"), {120, 5, 161, 7},
                   Font("Arial", 14, true), Qt::AlignRight);
        h.addLine({0, 15.9, full, 0});
        h.addCheckBox({223.0, 16.1, 6, 6}, true);
        h.addLabel(QStringLiteral("Pendentes"), {230.0, 17.0, 22, 5}, Font("MS Sans Serif", 10));
        h.addCheckBox({254.3, 16.1, 6, 6}, false);
        h.addLabel(QStringLiteral("Compensados"), {261.3, 17.0, 22, 5}, Font("MS Sans Serif", 10));
        h.addLabel(QStringLiteral("Empresa:"), {0, 19.3, 27.5, 4.2}, Font("Arial", 10, true, true), Qt::AlignRight);
        h.addLabel(QStringLiteral("Empresa Demonstração Ltda"), {28.8, 19.3, 100, 4.2}, Font("Arial", 10, false, true));
        h.addLabel(QStringLiteral("Fornecedor:"), {0, 23.8, 27.5, 4.2}, Font("Arial", 10, true, true), Qt::AlignRight);
        h.addLabel(QStringLiteral("Período:"), {0, 33.1, 27.5, 4.2}, Font("Arial", 10, true, true), Qt::AlignRight);
        h.addLabel(QStringLiteral("01/03/2026 a 31/03/2026"), {28.8, 33.1, 60, 4.2}, Font("Arial", 10, false, true));
        h.addShape({269.9, 37.3, 14.6, 5.0}, QColor(215, 215, 215), false);
        h.addLabel(QStringLiteral("FIN081"), {269.9, 37.6, 14.6, 4.4}, Font("Arial", 9, true), Qt::AlignHCenter);
        h.addLine({0, 42.3, full, 0});

        // A new group begins when FORNECEDOR changes from one row to the next, so the master query
        // must be sorted by it; SampleData does so.
        Group &g = r.addGroup(QStringLiteral("FORNECEDOR"));
        g.keepTogether = true;
        g.header().height = 15.6;
        g.header().addShape({0, 3.4, full, 5.3}, QColor(192, 192, 192), false);
        g.header().addLabel(QStringLiteral("Fornecedor:"), {0, 3.8, 20.6, 4.4}, f10, Qt::AlignRight);
        g.header().addDBText(QStringLiteral("NOME"), {21.4, 3.8, 100, 4.4}, f10);
        // Left edge and width in millimetres. Right-aligned captions meet their figures at the
        // right edge: Valor ends at 265.4 + 7.7 = 273.1, the movement amount at 255.8 + 17.3 =
        // 273.1.
        const struct { const char *caption; double left, width; bool right; } cols[] = {
            {"Chave", 15.3, 13.2, true},       {"Data", 48.7, 15.3, false},
            {"Adiantamento", 102.1, 21.7, true}, {"Compensado", 128.1, 19.6, true},
            {"Tit/Docto", 199.0, 12.7, true},  {"Valor", 265.4, 7.7, true}};
        for (const auto &c : cols)
            g.header().addLabel(QString::fromUtf8(c.caption), {c.left, 10.6, c.width, 3.6}, f8b,
                                c.right ? Qt::AlignRight : Qt::AlignLeft);
        g.header().addLine({0, 15.6, full, 0}, LinePosition::Top);

        Band &d = r.detail();
        d.height = 4.5;
        d.addDBText(QStringLiteral("CHAVE"), {15.3, 1.3, 13.2, 3.4}, f8, Qt::AlignRight);
        d.addDBText(QStringLiteral("DIA"), {48.7, 1.3, 15.3, 3.4}, f8, Qt::AlignLeft, QStringLiteral("dd/mm/yyyy"));
        d.addDBText(QStringLiteral("VALOR"), {102.1, 1.3, 21.7, 3.4}, f8, Qt::AlignRight, kAmount);
        SubReport &sr = d.addSubReport({0, 0, full, 0}, &sub);
        sr.title().height = 1.06;
        sr.detail().height = 3.2;
        // The movement's amount, not a field of the master row. The same VALOR is placed again
        // further right, so each movement shows it in two columns.
        DBText &comp = sr.detail().addDBText(QStringLiteral("VALOR"), {126.2, 0, 19.8, 3.2}, f8, Qt::AlignRight, kAmount);
        comp.blankWhenZero = true;
        sr.detail().addDBMemo(QStringLiteral("DOC"), {199.8, 0, 34.7, 3.2}, f8);
        sr.detail().addDBText(QStringLiteral("VALOR"), {255.8, 0, 17.3, 3.2}, f8, Qt::AlignRight, kAmount);
        // Ties the sub-report to the current master row. For key 7 the filter reads "chave = 7"
        // and leaves 1 + 7 % 4 = 4 movements. The text is changed while the filter is off and
        // applies once it is switched on again.
        d.beforePrint = [this] {
            db::Query *q = sub.query();
            q->setFiltered(false);
            q->setFilter(QStringLiteral("chave = ") + master.query()->value(QStringLiteral("chave")).toString());
            q->setFiltered(true);
        };

        g.footer().height = 5.6;
        g.footer().addLine({0, 0, full, 0});
        g.footer().addLabel(QStringLiteral("Total:"), {0, 1.1, 20, 3.6}, f8b);
        sum = &g.footer().addDBCalc(QStringLiteral("VALOR"), CalcType::Sum, {102.1, 1.1, 21.7, 3.6}, f8b,
                                    Qt::AlignRight, kAmount);
        // Starts the sum afresh for each supplier. With SampleData's rows, the first supplier has
        // keys 1 to 4: 4 * 1000 + 137.25 * 10 = 5372.50.
        sum->resetGroup = &g;
        // The largest value, not the sum: keys 1 to 4 have 501, 502, 0 and 504, so 504 is shown.
        maxComp = &g.footer().addDBCalc(QStringLiteral("COMPENSADO"), CalcType::Max, {126.2, 1.1, 19.8, 3.6}, f8b,
                                        Qt::AlignRight, kAmount);
        maxComp->resetGroup = &g;
        maxComp->blankWhenZero = true;
        Variable &bal = g.footer().addVariable({177.3, 1.1, 17.5, 3.6}, f8b, Qt::AlignRight, kBalance);
        // Reads the two footer calculations when the variable is worked out, so both must already
        // cover the supplier's rows. For the first supplier: 5372.50 - 504 = 4868.50.
        bal.onCalc = [this] { return QVariant(sum->value() - maxComp->value()); };

        r.summary().height = 8.7;
        r.summary().addLine({0, 0, full, 0});
        r.summary().addLabel(QStringLiteral("TOTAL"), {0, 1.1, 20, 3.6}, f8b);
        // Has no resetGroup, unlike the sum in the group footer, so it runs on over all suppliers:
        // 40 * 1000 + 137.25 * 820 = 152545.00 for SampleData's rows.
        total = &r.summary().addDBCalc(QStringLiteral("VALOR"), CalcType::Sum, {102.1, 1.1, 21.7, 3.6}, f8b,
                                       Qt::AlignRight, kAmount);
        r.summary().addLine({0, 4.5, full, 0});

        Band &f = r.pageFooter();
        f.height = 6.9;
        f.addLine({0, 0.3, full, 0});
        f.addLabel(QStringLiteral("CORVANE Software"), {1.3, 1.3, 26.4, 3.6}, f8, Qt::AlignHCenter);
        user = &f.addLabel(QStringLiteral("ppNomeUsuario"), {83.6, 1.3, 60, 3.6}, f8);
        f.addLabel(QStringLiteral("Emissão:"), {177.3, 1.3, 13, 3.6}, f8);
        f.addSystemVariable(SystemVar::PrintDateTime, {190.5, 1.3, 25, 3.6}, f8);
        f.addLabel(QStringLiteral("Página:"), {270.9, 1.3, 11, 3.6}, f8);
        f.addSystemVariable(SystemVar::PageNumber, {282.3, 1.3, 2, 3.6}, f8, Qt::AlignRight);
        // A fixed print time keeps the footer the same on every run, so that output can be
        // compared.
        r.setFixedPrintDateTime(QDateTime(QDate(2026, 3, 7), QTime(9, 5)));

        r.beforePrint = [this] {
            ++beforePrintRuns;
            // tag marks the picture as loaded, so repeated runs draw it once. While the logo is
            // hidden the tag stays 0, and a later run with the logo visible still loads it.
            if (logo->visible && logo->tag == 0) {
                logo->tag = 1;
                logo->setPicture(sampleLogo());
            }
            user->text = QStringLiteral("Usuário: VORTA_APP");
        };
    }
};

// The sample's rows in the test database, and its two queries, made afresh
// for each test.
struct SampleData
{
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<db::Database> data;
    std::unique_ptr<db::Query> master;
    std::unique_ptr<db::Query> sub;

    // Enough suppliers and movements for several landscape pages.
    bool create()
    {
        db = std::make_unique<TestDatabase>();
        // Integer division puts four keys to a supplier: k = 5 gives supplier 2, "Fornecedor B
        // Ltda", and k = 40 supplier 10, "Fornecedor J Ltda". Every third key has nothing
        // compensated. A key has 1 + k % 4 movements, 100 in all, and the second one carries a
        // text long enough to wrap in the memo.
        const bool made = db->runScript(
            "CREATE TABLE t_adiant (fornecedor integer, nome varchar(60), chave integer, valor numeric(15,2),"
            " compensado numeric(15,2), dia date);"
            "INSERT INTO t_adiant SELECT 1 + (k - 1) / 4, 'Fornecedor ' || chr(64 + 1 + (k - 1) / 4) || ' Ltda', k,"
            " 1000 + k * 137.25, CASE WHEN k % 3 = 0 THEN 0 ELSE 500 + k END, DATE '2026-03-01' + k"
            " FROM generate_series(1, 40) k;"
            "CREATE TABLE t_mov (chave integer, seq integer, valor numeric(15,2), doc text);"
            "INSERT INTO t_mov SELECT k, s, s * 10.5, 'NF ' || (k * 100 + s) ||"
            " CASE WHEN s = 2 THEN ' compensada contra o título a pagar do mesmo fornecedor' ELSE '' END"
            " FROM generate_series(1, 40) k, generate_series(1, 1 + k % 4) s;");
        data = std::make_unique<db::Database>();
        data->attach(db->connectionName());
        return made;
    }

    void freshQueries()
    {
        // Assigning destroys the previous query, so a Sample from an earlier test must no longer
        // be in use.
        master = std::make_unique<db::Query>();
        master->setSql({"select fornecedor, nome, chave, valor, compensado, dia from t_adiant order by fornecedor, chave"});
        sub = std::make_unique<db::Query>();
        sub->setSql({"select chave, seq, valor, doc from t_mov order by chave, seq"});
    }

    void release()
    {
        // Queries first, then the connection's user, then the database itself.
        master.reset();
        sub.reset();
        data.reset();
        db.reset();
    }

    std::unique_ptr<Sample> makeSample() const { return std::make_unique<Sample>(master.get(), sub.get()); }
};

} // namespace sample

// What the device and viewer tests start from: the sample's rows made once,
// its queries afresh for each test, a folder for files, no printer hook
// left behind.
class SampleTest : public QObject
{
    Q_OBJECT
protected:
    std::unique_ptr<sample::Sample> makeSample() { return m_sample.makeSample(); }

    sample::SampleData m_sample;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        useBrazilianLocale();
        // Without a usable folder or the tables the tests have nothing to work on; a failure in
        // initTestCase makes Qt Test skip them.
        QVERIFY(m_dir.isValid());
        QVERIFY(m_sample.create());
    }
    void cleanupTestCase() { m_sample.release(); }
    void init() { m_sample.freshQueries(); }
    // The hook is set through a free function and outlives the test object's locals, so it is
    // taken out after each test, failed ones included.
    void cleanup() { rpt::devices::setPrinterHook(nullptr); }
};
