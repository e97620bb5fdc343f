/*
 * Supplies the print form tests with known data and with ways to read their output back. DbFixture
 * creates a database with a small sample table and attaches the program's database object to it;
 * SampleReport lays out a report over generated rows. The queries here are given no database of
 * their own, and PreviewTest keeps a DbFixture alive from before its SampleReport is made until
 * after it is gone. The remaining helpers run outside programs on a written file and return what
 * those print.
 */
#include "PrintFormFixture.h"
#include "support/TestDatabase.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report_data/DBPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"

#include <QJsonDocument>
#include <QProcess>
#include <QtTest>
#include <cmath>

// --- messages and errors ------------------------------------------------------

// --- database -------------------------------------------------------------------

DbFixture::DbFixture()
    : m_db(std::make_unique<TestDatabase>(QStringLiteral("host")))
{
    // The rows mix ordinary values with edge cases: nulls in most columns, a negative fraction, a
    // bigint beyond 32 bits, a timestamp at midnight, and text that looks like a number or a date.
    // ordem is never null, so it can give a fixed row order where codigo cannot.
    const bool ok = m_db->runScript(QStringLiteral(R"(
create table pf_amostra (
    codigo integer,
    nome varchar(40),
    valor double precision,
    emissao date,
    registro timestamp,
    grande bigint,
    observacao text,
    ordem integer
);
insert into pf_amostra values
    (1, 'Alfa', 1234.5, '2024-02-01', '2024-02-01 10:30:00', 9000000000, '12,5', 1),
    (2, 'Beta Longa Descrição', -0.75, null, '2024-03-05 00:00:00', null, '05/03/2024', 2),
    (null, null, null, '2024-12-31', null, 1, 'texto', 3);
)"));
    // A failed check in a constructor would not stop the caller, so the whole run ends here.
    if (!ok)
        qFatal("could not create the sample table");
    m_database = new db::Database(QStringLiteral("Data_Base"));
    // The name must match the connection that m_db opened in the initialiser list.
    m_database->attach(QStringLiteral("host"));
}

DbFixture::~DbFixture()
{
    // The database object goes first, while the connection it is attached to still exists.
    delete m_database;
    m_db.reset();
}

std::unique_ptr<db::Query> DbFixture::openQuery(const QString &sql)
{
    auto q = std::make_unique<db::Query>();
    q->setSqlText(sql);
    q->open();
    return q;
}

// --- sample report ----------------------------------------------------------------

QString SampleReport::sql(int rows)
{
    // The values follow from the row number: row 3 is "Linha de amostra 3" with 4.5. Zero rows
    // give an empty result.
    return QStringLiteral("select n as numero, 'Linha de amostra ' || n as texto, n * 1.5 as valor "
                          "from generate_series(1, %1) as n order by n")
        .arg(rows);
}

// Members are initialised in the order the class declares them, whatever the order here, so query
// must be declared before pipeline, which takes its pointer.
SampleReport::SampleReport(int rows)
    : query(std::make_unique<db::Query>()),
      pipeline(std::make_unique<rpt::DBPipeline>(query.get(), QStringLiteral("ppAmostra"))),
      report(std::make_unique<rpt::Report>(QStringLiteral("Amostra")))
{
    query->setSqlText(sql(rows));
    rpt::Report &r = *report;
    r.pipeline = pipeline.get();
    // The lambda holds this, so the object must stay at its address while the report can run.
    // PreviewTest::init() sets the count back to zero.
    r.beforePrint = [this] { ++runs; };
    // A fixed print time keeps the output the same from run to run.
    r.setFixedPrintDateTime(QDateTime(QDate(2024, 5, 17), QTime(9, 30)));

    r.pageHeader().height = 14;
    r.pageHeader().addLabel(QStringLiteral("Relatório de Amostra"), QRectF(0, 2, 120, 7),
                            rpt::Font(QStringLiteral("Arial"), 14, true));
    r.pageHeader().addLine(QRectF(0, 12, r.page.printableWidth(), 1));

    // Band heights decide the page count. PreviewTest counts on 220 rows filling six pages, so a
    // change here or in the header or footer can break its tests.
    r.detail().height = 6;
    r.detail().addDBText(QStringLiteral("numero"), QRectF(0, 0, 20, 5), {}, Qt::AlignRight);
    r.detail().addDBText(QStringLiteral("texto"), QRectF(25, 0, 90, 5));
    r.detail().addDBText(QStringLiteral("valor"), QRectF(120, 0, 40, 5), {}, Qt::AlignRight,
                         QStringLiteral("#,0.00;-#,0.00"));

    r.pageFooter().height = 8;
    auto &page = r.pageFooter().addSystemVariable(rpt::SystemVar::PageNumber, QRectF(150, 2, 40, 5), {},
                                                  Qt::AlignRight);
    page.name = QStringLiteral("ppPagina");
}

// Defaulted here because unique_ptr needs the complete types to delete them.
SampleReport::~SampleReport() = default;

// --- reading files back -----------------------------------------------------------------

QJsonObject readWorkbook(const QString &path)
{
    // Each filled cell becomes row, column, type, value and number format. bool is tested before
    // int because Python's bool is a kind of int. Dates also carry their serial day number,
    // counted from 1899-12-30: 2024-02-01 10:30 gives 45323.4375.
    static const char *script = R"(
import json, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": wb.sheetnames, "cells": {}, "widths": {}}
epoch = datetime.datetime(1899, 12, 30)
for ws in wb.worksheets:
    cells = []
    for row in ws.iter_rows():
        for c in row:
            v = c.value
            if v is None:
                continue
            if isinstance(v, bool):
                t = "bool"
            elif isinstance(v, int):
                t = "int"
            elif isinstance(v, float):
                t = "float"
            elif isinstance(v, datetime.datetime):
                t = "datetime"
                v = [v.isoformat(), (v - epoch).total_seconds() / 86400.0]
            elif isinstance(v, datetime.time):
                # a date-time cell under one day reads back as a time
                t = "datetime"
                v = [v.isoformat(), (v.hour * 3600 + v.minute * 60 + v.second) / 86400.0]
            else:
                t = "str"
            cells.append([c.row, c.column, t, v, c.number_format])
    out["cells"][ws.title] = cells
    out["widths"][ws.title] = {k: d.width for k, d in ws.column_dimensions.items()}
print(json.dumps(out))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    p.waitForFinished(60000);
    const QByteArray out = p.readAllStandardOutput();
    // The caller gets an empty object on failure, and the reason appears only in the warning.
    if (p.exitCode() != 0) {
        qWarning("openpyxl failed: %s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(out).object();
}

double storedColumnWidth(double chars)
{
    // Characters to pixels (7 per digit plus 5 of padding), then back to
    // the file's character units in steps of 1/256.
    const int pixels = int(chars * 7 + 0.5) + 5;
    // Rounds down, not to the nearest step: 10 characters make 75 pixels, 75 / 7 * 256 is 2742.86,
    // and 2742 / 256 gives 10.7109375.
    return std::floor(pixels / 7.0 * 256.0) / 256.0;
}

// Returns only the tool's standard output, so a tool that cannot start shows up as an empty
// string.
QString poppler(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
