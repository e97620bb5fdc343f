// The CSV writer's quoting: up to four text fields ('|' between them in the
// input) written as one record with the writer's own field routine, then
// read back with a plain CSV reader (';', '"' doubled), which must give the
// fields unchanged. The whole writer (query, file, standard output) is
// covered by the runner's tests; this keeps each input cheap.
#include "FuzzInput.h"
#include "platform/output/ListingWriter.h"

namespace {

// Records of a CSV text: ';' between fields, LF between records, a quoted
// field takes anything up to its closing quote ("" is one quote).
QList<QStringList> readCsv(const QString &csv, bool &wellFormed)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    wellFormed = true;
    qsizetype i = 0;
    const qsizetype n = csv.size();
    bool fieldStart = true;
    while (i < n) {
        const QChar c = csv.at(i);
        if (fieldStart && c == u'"') {
            ++i;
            for (;;) {
                if (i >= n) {
                    wellFormed = false;
                    return records;
                }
                if (csv.at(i) == u'"') {
                    if (i + 1 < n && csv.at(i + 1) == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += csv.at(i++);
            }
            if (i < n && csv.at(i) != u';' && csv.at(i) != u'\n') {
                wellFormed = false;
                return records;
            }
            fieldStart = false;
            continue;
        }
        fieldStart = false;
        if (c == u'"' || c == u'\r') {   // a bare quote or CR must have been quoted
            wellFormed = false;
            return records;
        }
        if (c == u';') {
            record << field;
            field.clear();
            fieldStart = true;
        } else if (c == u'\n') {
            record << field;
            field.clear();
            records << record;
            record.clear();
            fieldStart = true;
        } else {
            field += c;
        }
        ++i;
    }
    if (!record.isEmpty() || !field.isEmpty())
        wellFormed = false;   // the last record must end with LF
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList fields = fuzz::text(data, size).split(u'|').mid(0, 4);
    QString csv;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            csv += u';';
        output::appendCsvField(csv, fields.at(i));
    }
    csv += u'\n';
    bool wellFormed = false;
    const QList<QStringList> records = readCsv(csv, wellFormed);
    if (!wellFormed || records.size() != 1 || records.at(0) != fields)
        fuzz::fail("the CSV does not read back as the fields", csv);
    return 0;
}
