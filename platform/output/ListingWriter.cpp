/*
 * Turns an open query into CSV text or an xlsx sheet in one forward pass over its cursor. Both
 * writers put the upper-cased column titles first, then take each row cell by cell, let the query
 * drop the rows already passed and report progress. The CSV path turns every value into text,
 * while the xlsx path keeps numbers and dates typed and uses the same text only to size columns.
 * Neither writer calls commit() on the OutputFile itself.
 */
#include "ListingWriter.h"
#include "OutputFile.h"
#include "XlsxWorkbook.h"

#include "platform/base/FieldTypes.h"
#include "platform/base/NumberText.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QLocale>
#include <QVariant>

#include <cmath>
#include <vector>

namespace output {

namespace {

bool hasTimeOfDay(const QDateTime &dt)
{
    return dt.time() != QTime(0, 0);
}

QString title(const db::Query &q, int column)
{
    return q.fieldName(column).toUpper();
}

// Reports progress at most every 1% (and at the end), so the callback
// costs nothing per row.
struct Pace
{
    const Progress &progress;
    int total;
    // At least 1, since a total below 100 divides to 0 and the modulo below would then divide by
    // zero. A total of 250 gives a step of 2; an unknown total of 0 gives 1, so each row is
    // reported.
    int step = std::max(1, total / 100);
    void operator()(int done) const
    {
        if (progress && (done % step == 0 || done == total))
            progress(done, total);
    }
};

} // namespace

void appendCsvField(QString &line, const QString &text)
{
    // For example, a;b"c is appended as "a;b""c", while plain text goes in unchanged. The caller
    // adds the separators between fields.
    if (text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')) {
        QString t = text;
        t.replace(u'"', QStringLiteral("\"\""));
        line += u'"' + t + u'"';
    } else {
        line += text;
    }
}

QString numberText(double value)
{
    // Infinities and NaN become an empty field.
    if (!std::isfinite(value))
        return {};
    QString t = base::fifteenDigitText(value);
    // Exponent notation is replaced by plain digits with two decimals.
    if (t.contains(u'e')) {
        t = QString::number(value, 'f', 2);
    }
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        t.replace(u'.', point);
    return t;
}

QString cellText(const QVariant &value)
{
    // Tested before the type, because a null number would otherwise convert to 0 and look like a
    // real value.
    if (value.isNull())
        return {};
    const int type = value.typeId();
    if (base::isNumericType(type))
        return numberText(value.toDouble());
    if (type == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // A value at exactly midnight shows the date alone.
    if (type == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.toString(hasTimeOfDay(dt) ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : QStringLiteral("dd/MM/yyyy"));
    }
    return value.toString();
}

void writeCsv(db::Query &q, OutputFile &out, const Progress &progress)
{
    const int columns = q.fieldCount();
    // A listing read as it is written does not know its length yet.
    const Pace pace{progress, q.isUnidirectional() ? 0 : q.recordCount()};

    QString line;
    for (int c = 0; c < columns; ++c) {
        if (c)
            line += u';';
        appendCsvField(line, title(q, c));
    }
    line += u'\n';
    QByteArray block = line.toUtf8();
    int done = 0;
    for (q.first(); !q.eof(); q.next()) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            if (c)
                line += u';';
            appendCsvField(line, cellText(q.value(c)));
        }
        line += u'\n';
        block += line.toUtf8();
        // Rows gather in memory and go out once the block passes 65536 bytes, which spares a
        // system call per row.
        if (block.size() > (1 << 16)) {
            out.write(block);
            block.clear();
        }
        q.releaseRowsBefore(q.recNo());
        pace(++done);
    }
    // Sends what is left under the limit; with no rows, this is the title line alone.
    out.write(block);
}

void writeXlsx(db::Query &q, OutputFile &out, const QString &sheetName, const Progress &progress)
{
    const int columns = q.fieldCount();
    // A listing read as it is written does not know its length yet.
    const Pace pace{progress, q.isUnidirectional() ? 0 : q.recordCount()};

    XlsxWorkbook book(out);
    book.addSheet(sheetName);
    lxw_format *bold = book.format({}, true);
    lxw_format *date = book.format(QStringLiteral("dd/mm/yyyy"));
    lxw_format *dateTime = book.format(QStringLiteral("dd/mm/yyyy hh:mm:ss"));

    // Column widths from the texts the cells show, taken as the rows are
    // written: the workbook places them ahead of the rows when it closes.
    std::vector<double> width(size_t(columns), XlsxWorkbook::DefaultColumnWidth);
    // A text of 20 characters asks for a width of 22, and one of 58 or more asks for 60.
    const auto widen = [&width](int c, qsizetype textSize) {
        const double w = double(textSize) + 2.0;
        if (w > width[size_t(c)])
            width[size_t(c)] = std::min(w, 60.0);
    };
    for (int c = 0; c < columns; ++c) {
        const QString t = title(q, c);
        width[size_t(c)] = std::max(width[size_t(c)], t.size() + 2.0);
        book.writeString(0, c, t, bold);
    }
    int row = 0;
    for (q.first(); !q.eof(); q.next()) {
        // Titles hold row 0 and the counter rises before the test, so at most MaxRows - 1 records
        // fit.
        if (++row >= XlsxWorkbook::MaxRows)
            throw OutputError(QStringLiteral("Não foi possível gravar \"%1\": a listagem tem mais linhas do que uma "
                                             "planilha comporta.").arg(out.destination()));
        for (int c = 0; c < columns; ++c) {
            const QVariant v = q.value(c);
            if (v.isNull())
                continue;
            const int type = v.typeId();
            if (base::isNumericType(type)) {
                const double n = v.toDouble();
                widen(c, numberText(n).size());
                // A non-finite number leaves its cell unwritten, matching the empty CSV field.
                if (std::isfinite(n))
                    book.writeNumber(row, c, n);
            } else if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
                widen(c, cellText(v).size());
                // A plain date is given midnight, so the test below picks the date-only format for
                // it.
                const QDateTime value = type == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                book.writeDateTime(row, c, value, hasTimeOfDay(value) ? dateTime : date, true);
            } else {
                const QString t = v.toString();
                widen(c, t.size());
                if (!t.isEmpty())
                    book.writeString(row, c, t);
            }
        }
        q.releaseRowsBefore(q.recNo());
        pace(row);
    }
    for (int c = 0; c < columns; ++c)
        book.setColumnWidth(c, width[size_t(c)]);
    book.freezePanes(1, 0);
    book.save();
}

} // namespace output
