// The PDF device writes pages itself; these tests hold its pages against
// the same items painted by Qt's own PDF engine through PagePainter (the
// painter of the screen and the printer): same words at the same places,
// same marks on the rendered page, fonts embedded as searchable subsets.
#include "platform/report/FontTable.h"
#include "platform/report/PageModel.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PdfPageStream.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace rpt;

// Font travels through the columns of a test data table (addColumn, QFETCH), which needs it known
// to Qt's meta-type system. The macro has to stand outside any namespace and ahead of its first
// use.
Q_DECLARE_METATYPE(rpt::Font)

namespace {

// Runs a Poppler tool and returns only its standard output. The exit code and standard error are
// dropped, so a tool that cannot start yields an empty string, and it is the caller's check of the
// text that fails.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word and its box in points, with y growing downwards from the top of the page; y1 is therefore
// the lower edge.
struct Word
{
    QString text;
    double x0, y0, x1, y1;
};

// Words of the first page as pdftotext finds them, top to bottom.
QList<Word> wordsOf(const QString &file)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                            QStringLiteral("1"), QStringLiteral("-l"),
                                                            QStringLiteral("1"), file, QStringLiteral("-")});
    // The groups are xMin, yMin, xMax, yMax and the text, in that order. The pattern is static, so
    // it is compiled once for the whole run.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The text is group 5 but the first member of Word. Composing it (NFC) makes "e" plus a
        // combining acute equal to a single "é", whichever of the two a PDF gives back.
        words.append({m.captured(5).normalized(QString::NormalizationForm_C), m.captured(1).toDouble(),
                      m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    // Words whose lower edges round to the same point form one line and go left to right. Edges at
    // 100.2 and 100.4 share a line; 100.4 and 100.6 do not.
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        return qRound(a.y1) != qRound(b.y1) ? a.y1 < b.y1 : a.x0 < b.x0;
    });
    return words;
}

// The first page at 100 dpi in grey, beside the file.
QImage rendered(const QString &file)
{
    // Cuts off ".pdf", so the name must end in a suffix of four characters. With -singlefile the
    // tool adds no page number: marks-qt.pdf becomes marks-qt.pgm.
    const QString prefix = file.chopped(4);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                     QStringLiteral("-singlefile"), file, prefix});
    // One byte per pixel is what inkDifference reads from the scan lines. If no picture was
    // written the image is null, which inkDifference reports as a difference.
    return QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// Pixels with ink (darker than `paper`) in either picture, and pixels
// whose grey differs by more than `tolerance`.
// Pages of different sizes differ everywhere.
std::pair<qint64, qint64> inkDifference(const QImage &a, const QImage &b, int paper, int tolerance)
{
    // This result must fail any share the callers allow: with ink at 1, ink / 20 is 0 in whole
    // numbers, and at least 1 pixel differs. That holds for two null pictures as well.
    if (a.isNull() || a.size() != b.size())
        return {1, 1 + qint64(std::max(a.width(), b.width())) * std::max(a.height(), b.height())};
    qint64 ink = 0, differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *la = a.constScanLine(y), *lb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            // Ink in either picture counts, so a mark missing from one of them still enlarges the
            // total that the differences are measured against.
            if (la[x] < paper || lb[x] < paper)
                ++ink;
            // With the limits used here each differing pixel is also an ink pixel: two greys of
            // 200 or more are at most 55 apart, below the tolerance of 100. The quotient of the
            // two counts is thus a true share of the ink.
            if (qAbs(int(la[x]) - int(lb[x])) > tolerance)
                ++differing;
        }
    }
    return {ink, differing};
}

// One page of items, as the layout hands pages to the PDF device.
class PageBuilder
{
public:
    PageBuilder()
    {
        // The single page begins at item 0, and whatever is added later belongs to it.
        m_batch.starts.push_back(0);
    }
    // Stands in for the layout: it registers the font and measures the text, then stores both with
    // the item. A fill of 0 has alpha 0 and so means no background.
    void text(const QString &text, const Font &font, QRectF mm, PageItem::Align align = PageItem::Left,
              QRgb color = 0xff000000, QRgb fill = 0)
    {
        PageItem it;
        it.kind = ItemKind::Text;
        it.text = text;
        it.font = quint16(fontIndex(font));
        // Measured through the font index set on the line before, so the two lines cannot change
        // places.
        it.textWidth = float(m_fonts.widthMm(it.font, text));
        place(it, mm);
        it.align = align;
        it.color = color;
        it.fill = fill;
        m_batch.items.push_back(it);
    }
    // Adds lines, rectangles and check boxes. Colours are 0xAARRGGBB, so the default fill of 0 is
    // fully transparent. The meaning of flags depends on the kind, such as Border for a rectangle
    // or Checked for a check box.
    void mark(ItemKind kind, QRectF mm, float penWidth, QRgb color, QRgb fill = 0, quint8 flags = 0)
    {
        PageItem it;
        it.kind = kind;
        place(it, mm);
        it.penWidth = penWidth;
        it.color = color;
        it.fill = fill;
        it.flags = flags;
        m_batch.items.push_back(it);
    }
    void image(const QImage &image, QRectF mm)
    {
        PageItem it;
        it.kind = ItemKind::Image;
        // The index is taken before the picture is appended, when the size equals the position it
        // is about to get: 0 for the first, 1 for the second.
        it.image = quint32(m_batch.images.size());
        m_batch.images.push_back(image);
        place(it, mm);
        m_batch.items.push_back(it);
    }

    // Written by the PDF device.
    void writeDevice(const QString &file)
    {
        // push() is given its batch by move, so it gets a copy. m_batch stays whole for writeQt,
        // and the two writers can run in either order.
        PageBatch batch = m_batch;
        // Fonts are appended in table order because items refer to them by index; skipping or
        // sorting entries would set texts in the wrong face.
        for (int i = 0; i < m_fontCount; ++i)
            batch.fonts.push_back({m_fonts.entry(i).spec, m_fonts.entry(i).ascentMm});
        devices::PdfPageStream pdf(file, QStringLiteral("Teste"), QPageSize(QPageSize::A4), QPageLayout::Portrait);
        pdf.push(std::move(batch));
        // The page has already gone in through push(), so the model handed over at the end is
        // empty.
        pdf.finish(PageModel());
    }

    // Painted by Qt's PDF engine through the screen's painter.
    void writeQt(const QString &file)
    {
        QPdfWriter writer(file);
        // Without margins the origin is the corner of the paper, and the items' millimetres mean
        // the same place in both files.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        writer.setResolution(600);
        // Declared after the writer and so destroyed before it: the painting ends, and the PDF is
        // completed, while the writer still exists.
        QPainter painter(&writer);
        // Both lists run parallel to the font table, since items pick their font and its ascent by
        // the same index.
        std::vector<QFont> fonts;
        std::vector<double> ascents;
        for (int i = 0; i < m_fontCount; ++i) {
            fonts.push_back(m_fonts.entry(i).qfont);
            ascents.push_back(m_fonts.entry(i).ascentMm);
        }
        // Items are in millimetres; the writer's resolution is passed along so that the painter
        // can scale them to device units.
        PagePainter::paint(painter, m_batch.page(0), fonts, ascents, m_batch.images, writer.logicalDpiY());
    }

private:
    int fontIndex(const Font &f)
    {
        const int i = m_fonts.indexOf(f);
        // Keeps the highest index handed out plus one. After index 1 the count is 2, and asking
        // for font 0 again leaves it at 2.
        m_fontCount = std::max(m_fontCount, i + 1);
        return i;
    }
    static void place(PageItem &it, QRectF mm)
    {
        it.x = float(mm.x());
        it.y = float(mm.y());
        it.w = float(mm.width());
        it.h = float(mm.height());
    }

    FontTable m_fonts;
    int m_fontCount = 0;
    // Its font list stays empty here; writeDevice fills it in its own copy, and writeQt passes the
    // fonts separately.
    PageBatch m_batch;
};

} // namespace

class TestPdfWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsAsQtPaintsThem_data();
    void textsAsQtPaintsThem();
    void marksAsQtPaintsThem();
    void fontsEmbeddedAsSearchableSubsets();
    void runWithoutPagesGivesOneBlankPage();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Holds the PDFs and rendered pictures of all tests and is removed with the test object.
    QTemporaryDir m_dir;
};

void TestPdfWriter::initTestCase()
{
    // A failure here makes Qt Test skip the remaining tests, each of which writes into this
    // directory.
    QVERIFY(m_dir.isValid());
}

void TestPdfWriter::textsAsQtPaintsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Font>("font");
    // The alignment travels as a plain int, which needs no registration, and is cast back where
    // the item is made.
    QTest::addColumn<int>("align");

    const Font plain(QStringLiteral("Arial"), 8);
    Font underlined(QStringLiteral("Arial"), 9);
    underlined.underline = true;
    QTest::newRow("plain") << QStringLiteral("Fornecedor A Ltda") << plain << int(PageItem::Left);
    QTest::newRow("accents") << QStringLiteral("Ação Índio Ñandú Über çà") << plain << int(PageItem::Left);
    QTest::newRow("right-aligned amount") << QStringLiteral("1.137,25") << plain << int(PageItem::Right);
    QTest::newRow("centred, bold") << QStringLiteral("Total geral")
                                   << Font(QStringLiteral("Arial"), 10, true) << int(PageItem::Center);
    QTest::newRow("italic, large") << QStringLiteral("Acompanhamento de Adiantamentos")
                                   << Font(QStringLiteral("Arial"), 14, false, true) << int(PageItem::Left);
    QTest::newRow("bold italic") << QStringLiteral("Data Base:") << Font(QStringLiteral("Arial"), 8, true, true)
                                 << int(PageItem::Right);
    QTest::newRow("underlined") << QStringLiteral("Sublinhado") << underlined << int(PageItem::Left);
    // Not in Liberation Sans: drawn from a fallback face.
    QTest::newRow("fallback face") << QStringLiteral("Braille ⠁⠃⠉ fim") << plain << int(PageItem::Left);
    // A base letter and a combining mark: shaped by the text layout.
    QTest::newRow("combining mark") << QStringLiteral("Cafe\u0301 com leite") << plain << int(PageItem::Left);
    QTest::newRow("other family") << QStringLiteral("Courier 12,50") << Font(QStringLiteral("Courier New"), 10)
                                  << int(PageItem::Right);
}

void TestPdfWriter::textsAsQtPaintsThem()
{
    QFETCH(QString, text);
    QFETCH(Font, font);
    QFETCH(int, align);

    PageBuilder page;
    // The same text twice, 30 mm apart: once plain, once coloured on a grey fill. The lower copy's
    // words sort after all of the upper one's, which the check of right-aligned texts relies on.
    page.text(text, font, {20, 30, 120, 8}, PageItem::Align(align));
    page.text(text, font, {15, 60, 170, 8}, PageItem::Align(align), 0xff1040a0, 0xffc0c0c0);
    // Each data row reuses these names and overwrites the files of the row before.
    const QString ours = path(QStringLiteral("ours.pdf")), qt = path(QStringLiteral("qt.pdf"));
    page.writeDevice(ours);
    page.writeQt(qt);

    const QList<Word> expected = wordsOf(qt), got = wordsOf(ours);
    QStringList expectedTexts, gotTexts;
    for (const Word &w : expected)
        expectedTexts << w.text;
    for (const Word &w : got)
        gotTexts << w.text;
    QVERIFY2(gotTexts == expectedTexts,
             qPrintable(QStringLiteral("ours: %1\nQt's: %2").arg(gotTexts.join(u'|'), expectedTexts.join(u'|'))));
    // Two empty lists are equal too, for instance when pdftotext did not run. Requiring the first
    // word of the text rules that out.
    QVERIFY(gotTexts.join(u' ').contains(text.normalized(QString::NormalizationForm_C).split(u' ').first()));
    // The lists were found equal above, so i is a valid index into both.
    for (qsizetype i = 0; i < got.size(); ++i) {
        const Word &g = got[i], &e = expected[i];
        // Qt rounds every glyph's advance to its resolution; this device
        // keeps the font's own advances, the widths the layout measured. So
        // the first word starts at the same place and the rest drift by up
        // to half a percent of their distance from the line's start.
        qsizetype first = i;
        // Walks back to the first word on the same line, using the rounding by which wordsOf
        // sorts.
        while (first > 0 && qRound(expected[first - 1].y1) == qRound(e.y1))
            --first;
        // In points: the first word of a line may be off by 0.3, a word starting 100 points
        // further right by 0.3 + 0.5 = 0.8.
        const double startSlack = 0.3 + 0.005 * (e.x0 - expected[first].x0);
        const double endSlack = 0.3 + 0.005 * (e.x1 - expected[first].x0);
        QVERIFY2(qAbs(g.x0 - e.x0) <= startSlack && qAbs(g.x1 - e.x1) <= endSlack && qAbs(g.y1 - e.y1) <= 0.6,
                 qPrintable(QStringLiteral("%1: ours %2..%3 / %4, Qt's %5..%6 / %7")
                                .arg(g.text)
                                .arg(g.x0)
                                .arg(g.x1)
                                .arg(g.y1)
                                .arg(e.x0)
                                .arg(e.x1)
                                .arg(e.y1)));
    }
    if (align == PageItem::Right) {
        // Right-aligned texts end on their box's edge (20 + 120 mm and
        // 15 + 170 mm), as measured.
        constexpr double kPt = 72.0 / 25.4;
        // Both copies have the same number of words, so the upper one ends at size / 2 - 1. "Data
        // Base:" gives four words, and index 1 is the upper "Base:". Its edge is due at 140 mm,
        // about 396.85 points.
        QVERIFY2(qAbs(got[got.size() / 2 - 1].x1 - 140 * kPt) < 0.2, qPrintable(QString::number(got[got.size() / 2 - 1].x1)));
        QVERIFY2(qAbs(got.last().x1 - 185 * kPt) < 0.2, qPrintable(QString::number(got.last().x1)));
    }

    // The same ink on the rendered page: glyph outlines, underline, fill.
    const auto [ink, differing] = inkDifference(rendered(ours), rendered(qt), 200, 100);
    QVERIFY(ink > 0);
    // At most one ink pixel in twenty may differ, which leaves room for smoothing at the edges of
    // the letters.
    QVERIFY2(differing <= ink / 20, qPrintable(QStringLiteral("%1 of %2 ink pixels differ").arg(differing).arg(ink)));
}

void TestPdfWriter::marksAsQtPaintsThem()
{
    PageBuilder page;
    // A line is a box without height or without width: this one runs across from 10 to 200 mm, the
    // next one down from 25 to 65 mm.
    page.mark(ItemKind::Line, {10, 20, 190, 0}, 1.0f, 0xff000000);
    page.mark(ItemKind::Line, {10, 25, 0, 40}, 2.5f, 0xffa00000);
    // The three rectangles cover fill alone, border alone and both together. This one has no
    // Border flag, so its pen colour of 0 is not used.
    page.mark(ItemKind::Rect, {30, 30, 60, 20}, 0.0f, 0, 0xffc0c0c0);
    page.mark(ItemKind::Rect, {100, 30, 60, 20}, 1.5f, 0xff003080, 0, PageItem::Border);
    page.mark(ItemKind::Rect, {30, 60, 60, 20}, 0.75f, 0xff000000, 0xffe0f0ff, PageItem::Border);
    page.mark(ItemKind::CheckBox, {100, 60, 6, 6}, 1.0f, 0xff000000, 0, PageItem::Checked);
    page.mark(ItemKind::CheckBox, {110, 60, 6, 6}, 1.0f, 0xff000000);
    QImage logo(120, 60, QImage::Format_ARGB32);
    // The second fill covers only the left half of the lower band, so the lower right quarter
    // stays transparent and the paper has to show through there.
    logo.fill(Qt::transparent);
    {
        // The block ends this painter before the picture is handed on.
        QPainter p(&logo);
        p.fillRect(0, 0, 120, 30, QColor(0, 110, 60));
        p.fillRect(0, 30, 60, 30, QColor(240, 200, 0));
    }
    page.image(logo, {30, 100, 60, 30});
    // The same picture at a second size: 120 by 60 pixels go into 60 by 30 mm and into 40 by 20
    // mm, both at its own proportions.
    page.image(logo, {100, 100, 40, 20});

    const QString ours = path(QStringLiteral("marks.pdf")), qt = path(QStringLiteral("marks-qt.pdf"));
    page.writeDevice(ours);
    page.writeQt(qt);
    // The paper limit is higher than for texts because of the pale fill 0xffe0f0ff: its grey is
    // about 237, which a limit of 200 would take for blank paper.
    const auto [ink, differing] = inkDifference(rendered(ours), rendered(qt), 250, 60);
    // Guards against two pages that agree because both are nearly blank. One filled box of 60 by
    // 20 mm is already some 236 by 79 pixels at 100 dpi, about 18,600.
    QVERIFY(ink > 10000);
    QVERIFY2(differing <= ink / 100, qPrintable(QStringLiteral("%1 of %2 ink pixels differ").arg(differing).arg(ink)));
}

void TestPdfWriter::fontsEmbeddedAsSearchableSubsets()
{
    PageBuilder page;
    page.text(QStringLiteral("Adiantamento 1.137,25"), Font(QStringLiteral("Arial"), 8), {20, 30, 120, 8});
    page.text(QStringLiteral("Total:"), Font(QStringLiteral("Arial"), 8, true), {20, 40, 120, 8});
    const QString file = path(QStringLiteral("fonts.pdf"));
    page.writeDevice(file);

    // The first two lines of pdffonts are its column titles and a rule. What remains is one line
    // for each font: here the regular and the bold face.
    const QStringList lines = run(QStringLiteral("pdffonts"), {file}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QCOMPARE(lines.size(), 2);
    for (const QString &line : lines) {
        // name, type, encoding, emb, sub, uni
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+LiberationSans(-Bold)?\\s+CID TrueType\\s+Identity-H"
                                                   "\\s+yes\\s+yes\\s+yes"))
                     .match(line)
                     .hasMatch(),
                 qPrintable(line));
    }
    // Subsets: the two faces whole would be some 700 KB.
    QVERIFY2(QFileInfo(file).size() < 60 * 1024, qPrintable(QString::number(QFileInfo(file).size())));
    // simplified() turns the line breaks and the form feed at the end of the page into single
    // spaces, so only the words and their order count.
    QCOMPARE(run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).simplified(),
             QStringLiteral("Adiantamento 1.137,25 Total:"));
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    // "Teste" is the title that writeDevice gives the document.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Teste"))), qPrintable(info));
}

void TestPdfWriter::runWithoutPagesGivesOneBlankPage()
{
    const QString file = path(QStringLiteral("empty.pdf"));
    {
        // The block destroys the stream before pdfinfo reads the file. No batch is pushed, so the
        // one page can only come from finish().
        devices::PdfPageStream pdf(file, QString(), QPageSize(QPageSize::A4), QPageLayout::Landscape);
        pdf.finish(PageModel());
    }
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    // The line break in the pattern keeps "1" from matching the start of a number such as 10.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    // A4 on its side in whole points: 297 mm is 841.9 and 210 mm is 595.3.
    QVERIFY2(info.contains(QStringLiteral("842 x 595")), qPrintable(info));
}

QTEST_MAIN(TestPdfWriter)
#include "tst_pdf_writer.moc"
