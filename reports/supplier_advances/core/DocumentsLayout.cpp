/*
 * Lays the documents of an advance out as a printable report and writes the same tables as CSV or
 * xlsx. The constructor does all the report work: it copies each table's rows into a memory
 * pipeline, gives each table a sub-report, and adds one row per table to a section pipeline that
 * drives the detail band. Print-time handlers then choose the sub-report to show and the row to
 * shade. The exports bypass the report and read the documents again through sections(), so the
 * documents must outlive this object.
 */
#include "DocumentsLayout.h"
#include "LayoutParts.h"

#include "platform/output/ListingWriter.h"
#include "platform/output/OutputFile.h"
#include "platform/output/XlsxWorkbook.h"
#include "platform/report/Band.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/FontTable.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace advances {

using namespace layout;

namespace {

// title() compares captions with a text translated here, so the documents' captions must carry the
// same translation for the number to be found.
QString tr(const char *text)
{
    return QCoreApplication::translate("AdvanceDocuments", text);
}

constexpr double RowHeight = 3.8;
constexpr double CaptionHeight = 4.6;

// Column widths from the longest text of each column (its caption too),
// spread over the printable width.
std::vector<double> columnWidths(const DocumentTable &t, double width)
{
    // Measured in the fonts the cells use: bold for captions, regular for rows. A row shorter than
    // the column list counts as empty text in the missing cells.
    rpt::FontTable fonts;
    const int font = fonts.indexOf(arial(7.5));
    const int bold = fonts.indexOf(arial(7.5, true));
    std::vector<double> w(size_t(t.columns.size()), 0);
    for (int c = 0; c < t.columns.size(); ++c) {
        w[size_t(c)] = fonts.widthMm(bold, t.columns[c]);
        for (const QStringList &row : t.rows)
            w[size_t(c)] = std::max(w[size_t(c)], fonts.widthMm(font, row.value(c)));
        // The 2 mm are the gutters the cells leave, 1 mm on each side. The limits hold before
        // scaling only: widths 8, 70 and 70 sum to 148, and over 284.3 mm they become about 15.4,
        // 134.5 and 134.5.
        w[size_t(c)] = std::clamp(w[size_t(c)] + 2.0, 8.0, 70.0);
    }
    double sum = 0;
    for (double x : w)
        sum += x;
    // The floor of 1.0 avoids a division by zero for a table without columns. With many wide
    // columns the factor drops below 1 and texts may no longer fit, which is why the cells elide.
    for (double &x : w)
        x *= width / std::max(sum, 1.0);
    return w;
}

// Names follow column positions (C0, C1 and so on), so equal captions cannot clash. SELECIONADO
// comes last, the order in which addTable fills a row.
QStringList fieldNames(const DocumentTable &t)
{
    QStringList names;
    for (int c = 0; c < t.columns.size(); ++c)
        names << QStringLiteral("C%1").arg(c);
    return names << QStringLiteral("SELECIONADO");
}

} // namespace

DocumentsLayout::DocumentsLayout(const AdvanceDocuments &documents)
    : m_documents(documents), m_report(std::make_unique<rpt::Report>(QStringLiteral("ppDocumentos")))
{
    rpt::Report &r = *m_report;
    setUpPage(r);
    r.cachePages = true;

    rpt::Band &h = r.pageHeader();
    h.height = 10;
    label(h, QStringLiteral("lblTitulo"), title(), QRectF(0, 1, PrintableWidth, 6), arial(12, true));
    rule(h, 8, QStringLiteral("lnCabecalho"));
    rpt::Band &f = r.pageFooter();
    f.height = 6;
    rule(f, 1, QStringLiteral("lnRodape"));
    label(f, QStringLiteral("lblPagina"), tr("Página:"), QRectF(PrintableWidth - 25, 2, 12, 3.5), arial(8));
    f.addSystemVariable(rpt::SystemVar::PageNumber, QRectF(PrintableWidth - 12, 2, 12, 3.5), arial(8),
                        Qt::AlignRight);

    // Each block is a band of its own: a sub-report grows its band, and
    // the next block starts below it.
    double y = 0;
    // The band's height follows its content: a notice takes 6 mm and each field 3.8 mm, so a
    // notice with five fields gives 6 + 19 + 2 = 27 mm.
    rpt::Band &first = r.title();
    if (!m_documents.notice.isEmpty()) {
        rpt::Label &n = label(first, QStringLiteral("lblAviso"), m_documents.notice,
                              QRectF(0, y, PrintableWidth, 5), arial(9, true));
        n.color = QColor(0xA0, 0, 0);
        y += 6;
    }
    for (const auto &[caption, value] : m_documents.title) {
        label(first, {}, caption + QLatin1Char(':'), QRectF(0, y, 32, RowHeight), arial(8, true), Qt::AlignRight);
        label(first, {}, value, QRectF(34, y, 150, RowHeight), arial(8));
        y += RowHeight;
    }
    first.height = y + 2;

    // One row per table: the detail band shows that table's sub-report (a
    // sub-report grows its band, so the tables cannot share one band).
    m_sections = std::make_unique<rpt::MemoryPipeline>(
        QStringList{QStringLiteral("SECAO"), QStringLiteral("AVISO"), QStringLiteral("TABELA")});
    r.pipeline = m_sections.get();
    rpt::Band &d = r.detail();
    d.height = 6 + RowHeight;
    d.canGrow = true;
    textField(d, QStringLiteral("txtSecao"), QStringLiteral("SECAO"), QRectF(0, 1, PrintableWidth, 4.5), arial(9, true));
    textField(d, QStringLiteral("txtAviso"), QStringLiteral("AVISO"), QRectF(0, 6, PrintableWidth, 4),
              arial(8, false, true));
    std::vector<rpt::SubReport *> subs;
    // Adds one table as a sub-report and its row in the section pipeline. `selected` is a
    // zero-based row index; -1 matches no row, so nothing is shaded. The table needs an entry in
    // `numeric` for each column.
    auto addTable = [this, &d, &subs](const QString &caption, const DocumentTable &t, int selected,
                                      const QString &notice) {
        auto pipe = std::make_unique<rpt::MemoryPipeline>(fieldNames(t));
        for (size_t i = 0; i < t.rows.size(); ++i) {
            std::vector<QVariant> row;
            for (int c = 0; c < t.columns.size(); ++c)
                row.emplace_back(t.rows[i].value(c));
            row.emplace_back(int(i) == selected ? 1 : 0);
            pipe->addRow(std::move(row));
        }
        // Every sub-report takes the same place, which is also where the notice starts; the detail
        // band's handler leaves at most one visible.
        rpt::SubReport &sub = d.addSubReport(QRectF(0, 6, PrintableWidth, RowHeight), pipe.get());
        sub.title().height = CaptionHeight;
        sub.detail().height = RowHeight;
        sub.summary().height = 2;
        const std::vector<double> widths = columnWidths(t, PrintableWidth);
        rpt::Shape &shade = sub.detail().addShape(QRectF(0, 0, PrintableWidth, RowHeight), QColor(0xCC, 0xE0, 0xFF),
                                                  false);
        // The handler keeps the bare pointer because `pipe` is moved from below; the move changes
        // the owner, not the pipeline's address.
        rpt::MemoryPipeline *rows = pipe.get();
        sub.detail().beforePrint = [&shade, rows] {
            shade.visible = rows->DataPipeline::value(QStringLiteral("SELECIONADO")).toInt() == 1;
        };
        double x = 0;
        for (int c = 0; c < t.columns.size(); ++c) {
            const Qt::Alignment a = alignment(t.numeric[size_t(c)]);
            const QRectF box(x + 1.0, 0.4, widths[size_t(c)] - 2.0, RowHeight - 0.4);
            label(sub.title(), {}, t.columns[c], QRectF(box.x(), 0.6, box.width(), 3.6), arial(7.5, true), a)
                .elide = true;
            textField(sub.detail(), {}, QStringLiteral("C%1").arg(c), box, arial(7.5), a).elide = true;
            x += widths[size_t(c)];
        }
        sub.title().addLine(QRectF(0, CaptionHeight - 0.3, PrintableWidth, 0.3), rpt::LinePosition::Bottom, 0.5);
        subs.push_back(&sub);
        // TABELA is the sub-report's index in `subs`, so the push_back must come first: the third
        // table gets 3 - 1 = 2. A given notice takes precedence over the "(nenhum)" of an empty
        // table.
        m_sections->addRow({caption, notice.isEmpty() && t.rows.empty() ? tr("(nenhum)") : notice,
                            int(subs.size()) - 1});
        // The sub-report was given only a bare pointer, so the pipeline is kept here for as long
        // as the report.
        m_tables.push_back(std::move(pipe));
    };
    addTable(tr("Registros e ordens"), m_documents.records, -1, {});
    addTable(tr("Movimentos"), m_documents.movements, m_documents.selected, {});
    addTable(tr("Lançamentos contábeis"), m_documents.postings, -1,
             m_documents.ledgerAvailable ? QString() : m_documents.ledgerNotice);
    rpt::MemoryPipeline *sections = m_sections.get();
    // `subs` is captured by copy because the local vector ends with the constructor. A table
    // without rows stays hidden too, so its section prints the caption and notice without column
    // captions.
    d.beforePrint = [sections, subs] {
        const int shown = sections->DataPipeline::value(QStringLiteral("TABELA")).toInt();
        for (size_t i = 0; i < subs.size(); ++i)
            subs[i]->visible = int(i) == shown && subs[i]->pipeline->recordCount() > 0;
    };
}

DocumentsLayout::~DocumentsLayout()
{
    // The report refers to the pipelines by bare pointers, so it is released while they still
    // exist.
    m_report.reset();
}

// The constructor calls this for the page header, which works because m_documents is already
// bound. If several captions match, the last one gives the number; an empty value gives the title
// without a number.
QString DocumentsLayout::title() const
{
    QString number;
    for (const auto &[caption, value] : m_documents.title)
        if (caption == tr("Título"))
            number = value;
    return number.isEmpty() ? tr("Documentos do Adiantamento")
                            : tr("Documentos do Adiantamento %1").arg(number);
}

// The title's fields become a two-column text table so that both exports treat them like the
// others. Without the ledger the postings are left out altogether, and its notice is not exported.
std::vector<DocumentsLayout::Section> DocumentsLayout::sections() const
{
    DocumentTable titleTable;
    titleTable.columns = {tr("Campo"), tr("Valor")};
    titleTable.numeric = {false, false};
    for (const auto &[caption, value] : m_documents.title)
        titleTable.rows.push_back({caption, value});
    std::vector<Section> s{{tr("Título"), titleTable},
                           {tr("Registros"), m_documents.records},
                           {tr("Movimentos"), m_documents.movements}};
    if (m_documents.ledgerAvailable)
        s.push_back({tr("Lançamentos"), m_documents.postings});
    return s;
}

// Blocks differ in their number of columns, so each starts with its name and captions and ends
// with a blank line. Short rows are padded with empty fields, and the whole text goes out in a
// single UTF-8 write.
void DocumentsLayout::writeCsv(output::OutputFile &out) const
{
    QString text;
    for (const Section &s : sections()) {
        QString line;
        output::appendCsvField(line, s.name);
        text += line + u'\n';
        line.clear();
        for (int c = 0; c < s.table.columns.size(); ++c) {
            if (c > 0)
                line += u';';
            output::appendCsvField(line, s.table.columns[c]);
        }
        text += line + u'\n';
        for (const QStringList &row : s.table.rows) {
            line.clear();
            for (int c = 0; c < s.table.columns.size(); ++c) {
                if (c > 0)
                    line += u';';
                output::appendCsvField(line, row.value(c));
            }
            text += line + u'\n';
        }
        text += u'\n';
    }
    out.write(text.toUtf8());
}

void DocumentsLayout::writeXlsx(output::OutputFile &out) const
{
    output::XlsxWorkbook book(out);
    const QLocale locale;
    for (const Section &s : sections()) {
        book.addSheet(s.name);
        lxw_format *bold = book.format(QString(), true);
        for (int c = 0; c < s.table.columns.size(); ++c)
            book.writeString(0, c, s.table.columns[c], bold);
        int r = 1;
        for (const QStringList &row : s.table.rows) {
            for (int c = 0; c < s.table.columns.size(); ++c) {
                const QString text = row.value(c);
                bool ok = false;
                // Cells hold formatted text, read back by the default locale's rules, so they must
                // have been written by the same rules. In Brazilian Portuguese "1.234,50" becomes
                // 1234.5 with the decimal format, while "1001" gets the plain "0" format and shows
                // no grouping. A numeric column's text that does not parse is written as text, and
                // an empty one leaves the cell unwritten.
                const double number = s.table.numeric[size_t(c)] ? locale.toDouble(text, &ok) : 0;
                if (ok)
                    book.writeFormattedNumber(r, c, number, text.contains(locale.decimalPoint())
                                                                 ? QStringLiteral("#,##0.00####")
                                                                 : QStringLiteral("0"));
                else if (!text.isEmpty())
                    book.writeString(r, c, text);
            }
            ++r;
        }
        // Row 0 holds the captions, so freezing one row keeps them in view while the data scrolls.
        book.freezePanes(1, 0);
    }
    book.save();
}

} // namespace advances
