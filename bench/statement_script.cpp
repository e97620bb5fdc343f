// Writes a psql script that sends the report's statements to PostgreSQL the
// way the database layer sends them: the optional blocks switched as the
// report form switches them, named parameters replaced by $n placeholders,
// the dialect table applied, then PREPARE and EXECUTE with the same values
// (the Qt PostgreSQL driver prepares with PREPARE ... AS and runs EXECUTE
// with the values written as literals). The rows go to /dev/null; psql's
// \timing lines are what the benchmark reads.
//
//   vorta_bench_sql [key=value ...] STATEMENT...
//
// Keys (the report form's filters): empresa, fornecedor, empenho, rede (0/1),
// inicial, final, base (dd/mm/yyyy), pendente, compensado (S/N),
// ordem (numerica/alfabetica), ov, ano, oc.
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/SqlParams.h"
#include "session/UtilRotinas.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstdio>

namespace {

struct Filters
{
    QHash<QString, QString> values{
        {QStringLiteral("empresa"), QStringLiteral("0")},
        {QStringLiteral("fornecedor"), QStringLiteral("0")},
        {QStringLiteral("empenho"), QStringLiteral("0")},
        {QStringLiteral("rede"), QStringLiteral("0")},
        {QStringLiteral("inicial"), QStringLiteral("01/01/2025")},
        {QStringLiteral("final"), QStringLiteral("31/12/2026")},
        {QStringLiteral("base"), QStringLiteral("31/12/2026")},
        {QStringLiteral("pendente"), QStringLiteral("S")},
        {QStringLiteral("compensado"), QStringLiteral("S")},
        {QStringLiteral("ordem"), QStringLiteral("numerica")},
        {QStringLiteral("ov"), QStringLiteral("0")},
        {QStringLiteral("ano"), QStringLiteral("2026")},
        {QStringLiteral("oc"), QStringLiteral("0")},
    };
    double number(const QString &k) const { return values.value(k).toDouble(); }
    QDate date(const QString &k) const { return QDate::fromString(values.value(k), QStringLiteral("dd/MM/yyyy")); }
};

// A name is the report's own statement; a path (…/Q_Relatorio.sql) another
// copy of it, such as the reference statements the tests keep.
QStringList statementLines(const QString &name)
{
    QFile file(name.endsWith(QStringLiteral(".sql")) ? name
                                                     : QStringLiteral(":/supplier_advances/sql/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// A value as the Qt PostgreSQL driver writes it into EXECUTE.
QString literal(const db::SqlParam &p)
{
    const QVariant v = p.value();
    switch (p.type()) {
    case db::SqlParam::Type::Date:
        return u'\'' + v.toDate().toString(Qt::ISODate) + u'\'';
    case db::SqlParam::Type::String: {
        QString s = v.toString();
        s.replace(u'\'', QStringLiteral("''"));
        return u'\'' + s + u'\'';
    }
    default:
        return QString::number(v.toDouble(), 'g', 17);
    }
}

// The statement with its blocks and parameters as the report form leaves
// them just before the query opens.
bool prepareQuery(db::Query &q, const QString &name, const Filters &f)
{
    const QStringList lines = statementLines(name);
    if (lines.isEmpty())
        return false;
    q.setSql(lines);
    const QString base = QFileInfo(name).completeBaseName();
    if (base == QLatin1String("Q_Empresa"))
        return true;
    const bool alfabetica = f.values.value(QStringLiteral("ordem")) == QLatin1String("alfabetica");
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(f.number(QStringLiteral("empresa")));
    q.paramByName(QStringLiteral("codigo_fornecedor")).setAsFloat(f.number(QStringLiteral("fornecedor")));
    q.paramByName(QStringLiteral("empenho")).setAsFloat(f.number(QStringLiteral("empenho")));
    q.paramByName(QStringLiteral("data_inicial")).setAsDate(f.date(QStringLiteral("inicial")));
    q.paramByName(QStringLiteral("data_final")).setAsDate(f.date(QStringLiteral("final")));
    q.paramByName(QStringLiteral("data_base")).setAsDate(f.date(QStringLiteral("base")));
    q.paramByName(QStringLiteral("filtra_rede")).setAsFloat(f.number(QStringLiteral("rede")));
    q.paramByName(QStringLiteral("pendente")).setAsString(f.values.value(QStringLiteral("pendente")));
    q.paramByName(QStringLiteral("compensado")).setAsString(f.values.value(QStringLiteral("compensado")));
    HabilitaBlocoSQL(q, {QStringLiteral("ORDEM_NUMERICA")}, !alfabetica);
    HabilitaBlocoSQL(q, {QStringLiteral("ORDEM_ALFABETICA")}, alfabetica);
    if (base == QLatin1String("Q_SubRelatorio"))
        return true;
    HabilitaBlocoSQL(q, {QStringLiteral("ORDEM_COMPRA")}, f.number(QStringLiteral("oc")) > 0);
    HabilitaBlocoSQL(q, {QStringLiteral("ORDEM_VENDA")}, f.number(QStringLiteral("ov")) > 0);
    q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setAsFloat(f.number(QStringLiteral("oc")));
    q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setAsFloat(f.number(QStringLiteral("ano")));
    q.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsFloat(f.number(QStringLiteral("ov")));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Filters filters;
    QStringList statements;
    for (const QString &arg : app.arguments().mid(1)) {
        const qsizetype eq = arg.indexOf(u'=');
        if (eq > 0) {
            const QString key = arg.left(eq);
            if (!filters.values.contains(key)) {
                std::fprintf(stderr, "filtro desconhecido: %s\n", qPrintable(key));
                return 2;
            }
            filters.values[key] = arg.mid(eq + 1);
        } else {
            statements << arg;
        }
    }
    if (statements.isEmpty()) {
        std::fprintf(stderr, "uso: vorta_bench_sql [chave=valor ...] Q_Relatorio [Q_SubRelatorio ...]\n");
        return 2;
    }

    const db::Dialect &dialect = db::Dialect::forDriver(QStringLiteral("QPSQL"));
    QString out;
    // What the Qt driver sets on every connection it opens.
    out += QStringLiteral("SET CLIENT_ENCODING TO 'UNICODE';\nSET DATESTYLE TO 'ISO';\nSET TIME ZONE 'UTC';\n");
    out += QStringLiteral("\\o /dev/null\n\\timing on\n");
    int n = 0;
    for (const QString &name : statements) {
        db::Query q(nullptr, QStringLiteral("Data_Base"));
        if (!prepareQuery(q, name, filters)) {
            std::fprintf(stderr, "instrução desconhecida: %s\n", qPrintable(name));
            return 2;
        }
        const db::ParsedSql parsed = db::ParsedSql::parse(q.sqlText());
        QString text = parsed.pieces.value(0);
        for (size_t k = 0; k < parsed.occurrences.size(); ++k)
            text += QStringLiteral("$%1").arg(parsed.occurrences[k] + 1) + parsed.pieces.value(qsizetype(k) + 1);
        text = dialect.translate(text);
        QStringList values;
        for (const QString &param : parsed.names)
            values << literal(q.paramByName(param));

        const QString id = QStringLiteral("bench_%1").arg(++n);
        out += QStringLiteral("\\echo %1\n").arg(name);
        // The semicolon on a line of its own: the text may end in a comment.
        out += QStringLiteral("PREPARE %1 AS %2\n;\n").arg(id, text.trimmed());
        out += values.isEmpty() ? QStringLiteral("EXECUTE %1;\n").arg(id)
                                : QStringLiteral("EXECUTE %1 (%2);\n").arg(id, values.join(QStringLiteral(", ")));
        out += QStringLiteral("DEALLOCATE %1;\n").arg(id);
    }
    std::fputs(out.toUtf8().constData(), stdout);
    return 0;
}
