#include "ListingWriter.h"
#include "OutputFile.h"

#include "platform/base/FieldTypes.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QLocale>
#include <QVariant>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace output {

namespace {

bool hasTimeOfDay(const QDateTime &dt)
{
    return dt.time() != QTime(0, 0);
}

QString title(const Query &q, int column)
{
    return q.fieldName(column).toUpper();
}

// Reports progress at most every 1% (and at the end), so the callback
// costs nothing per row.
struct Pace
{
    const Progress &progress;
    int total;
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
    if (!std::isfinite(value))
        return {};
    // 15 significant digits: the value as stored, without binary noise.
    QString t = QString::number(value, 'g', 15);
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
    if (value.isNull())
        return {};
    const int type = value.typeId();
    if (isNumericType(type))
        return numberText(value.toDouble());
    if (type == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (type == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.toString(hasTimeOfDay(dt) ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : QStringLiteral("dd/MM/yyyy"));
    }
    return value.toString();
}

void writeCsv(Query &q, OutputFile &out, const Progress &progress)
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
        if (block.size() > (1 << 16)) {
            out.write(block);
            block.clear();
        }
        q.releaseRowsBefore(q.recNo());
        pace(++done);
    }
    out.write(block);
}

namespace {

lxw_datetime toExcel(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
}

// libxlsxwriter prints its failures on standard error in its own words;
// the runner reports them itself, so they are kept off the terminal.
class StderrSilenced
{
public:
    StderrSilenced()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~StderrSilenced()
    {
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    StderrSilenced(const StderrSilenced &) = delete;
    StderrSilenced &operator=(const StderrSilenced &) = delete;

private:
    int m_saved = -1;
};

class Sheet
{
public:
    explicit Sheet(OutputFile &out) : m_out(out)
    {
        lxw_workbook_options options{};
        // Rows go to disk as they are written: memory stays flat for long
        // listings. Its scratch files sit beside the destination, so a full
        // disk there shows as such, and they go with the run.
        options.constant_memory = LXW_TRUE;
        m_folder = out.nativeFolder();
        options.tmpdir = m_folder.data();
        m_name = out.nativeTemporaryPath();
        StderrSilenced silenced;
        m_workbook = workbook_new_opt(m_name.constData(), &options);
        if (!m_workbook)
            fail(QStringLiteral("não foi possível criar a planilha."));
    }
    ~Sheet()
    {
        if (m_workbook) {
            // A workbook that was not saved is still closed (its temporary
            // files go); the partial file goes with the output's.
            StderrSilenced silenced;
            workbook_close(m_workbook);
        }
    }
    lxw_workbook *workbook() const { return m_workbook; }
    void close()
    {
        lxw_error error;
        {
            StderrSilenced silenced;
            error = workbook_close(m_workbook);
        }
        m_workbook = nullptr;
        if (error != LXW_NO_ERROR)
            fail(QStringLiteral("a planilha não pôde ser concluída (erro %1 da biblioteca xlsx).").arg(int(error)));
        // The archive ends with its central directory's closing record; a
        // write lost without a word leaves it out.
        if (m_out.tail(22).left(4) != QByteArray("PK\x05\x06", 4))
            fail(QStringLiteral("a planilha ficou incompleta."));
    }
    [[noreturn]] void fail(const QString &reason) const { m_out.writeFailed(reason); }
    void check(lxw_error error) const
    {
        if (error != LXW_NO_ERROR)
            fail(QStringLiteral("erro %1 da biblioteca xlsx.").arg(int(error)));
    }

private:
    OutputFile &m_out;
    QByteArray m_folder;
    QByteArray m_name;
    lxw_workbook *m_workbook = nullptr;
};

} // namespace

void writeXlsx(const Query &q, OutputFile &out, const QString &sheetName, const Progress &progress)
{
    const int columns = q.fieldCount();
    const int rows = q.recordCount();
    if (rows + 1 > int(LXW_ROW_MAX))
        throw OutputError(QStringLiteral("Não foi possível gravar \"%1\": a listagem tem mais linhas do que uma "
                                         "planilha comporta.").arg(out.destination()));
    const Pace pace{progress, rows};

    // Column widths from the texts the cells will show (the rows are in
    // memory already, so this costs one pass).
    std::vector<double> width(size_t(columns), 8.43);
    for (int c = 0; c < columns; ++c)
        width[size_t(c)] = std::max(width[size_t(c)], title(q, c).size() + 2.0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double w = cellText(q.valueAt(r, c)).size() + 2.0;
            if (w > width[size_t(c)])
                width[size_t(c)] = std::min(w, 60.0);
        }

    Sheet p(out);
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(p.workbook(), name.isEmpty() ? nullptr : name.constData());
    if (!sheet)
        p.fail(QStringLiteral("nome de planilha inválido."));
    lxw_format *bold = workbook_add_format(p.workbook());
    format_set_bold(bold);
    lxw_format *date = workbook_add_format(p.workbook());
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format *dateTime = workbook_add_format(p.workbook());
    format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");

    for (int c = 0; c < columns; ++c)
        p.check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width[size_t(c)], nullptr));
    worksheet_freeze_panes(sheet, 1, 0);

    for (int c = 0; c < columns; ++c)
        p.check(worksheet_write_string(sheet, 0, lxw_col_t(c), title(q, c).toUtf8().constData(), bold));
    for (int r = 0; r < rows; ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < columns; ++c) {
            const QVariant v = q.valueAt(r, c);
            if (v.isNull())
                continue;
            const lxw_col_t col = lxw_col_t(c);
            const int type = v.typeId();
            if (isNumericType(type)) {
                const double n = v.toDouble();
                if (std::isfinite(n))
                    p.check(worksheet_write_number(sheet, row, col, n, nullptr));
            } else if (type == QMetaType::QDate) {
                lxw_datetime dt = toExcel(QDateTime(v.toDate(), QTime(0, 0)));
                p.check(worksheet_write_datetime(sheet, row, col, &dt, date));
            } else if (type == QMetaType::QDateTime) {
                const QDateTime value = v.toDateTime();
                lxw_datetime dt = toExcel(value);
                p.check(worksheet_write_datetime(sheet, row, col, &dt, hasTimeOfDay(value) ? dateTime : date));
            } else {
                const QString t = v.toString();
                if (!t.isEmpty())
                    p.check(worksheet_write_string(sheet, row, col, t.toUtf8().constData(), nullptr));
            }
        }
        pace(r + 1);
    }
    p.close();
}

} // namespace output
