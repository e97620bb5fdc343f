/*
 * Answers small questions to the database and rewrites SQL text. The lookups each build a local
 * query, open it and convert a single value, so they share no state and need a working database
 * connection. RetornaValorCampo binds its key in the form valueText produces. HabilitaBlocoSQL
 * relies on SubstituiTexto to swap block markers and to double or halve colons.
 */
#include "UtilRotinas.h"

#include "platform/base/AsciiCase.h"
#include "platform/db/Query.h"

#include <QBuffer>
#include <QImageReader>

namespace session {

QString valueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole values take the integer path, so 1234567 does not turn into exponent notation.
        // Others keep 15 significant digits, which hides binary noise: 0.1 + 0.2 prints as 0.3.
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight counts as a date without a time, so only the date is written.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        return value.toString();
    }
}

} // namespace session

QDateTime RetornaDataHoraServidor()
{
    db::Query q;
    // The quoted alias keeps its mixed case. A select from dual yields one row, so there is no
    // test for an empty result.
    q.setSql({QStringLiteral("select SYSDATE \"Data\" from dual")});
    q.open();
    return q.value(QStringLiteral("Data")).toDateTime();
}

int RetornaEmpresaAtual()
{
    db::Query q;
    q.setSql({QStringLiteral("select VORTA.PKG_VORTA.Get_Empresa EMPRESA from dual")});
    q.open();
    const QVariant v = q.value(QStringLiteral("EMPRESA"));
    return v.isNull() ? 0 : int(v.toDouble());
}

QString RetornaNomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query q;
    q.setSql({QStringLiteral("select RAZAO_SOCIAL NOME from VORTA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.open();
    return base::asciiUpper(q.value(QStringLiteral("NOME")).toString());
}

std::optional<QImage> RetornaLogotipoEmpresa()
{
    try {
        db::Query q;
        q.setSql({QStringLiteral("SELECT LOGOTIPO FROM VORTA_FIS.EMPRESA"),
                  QStringLiteral(" WHERE CODIGO_EMPRESA = VORTA.PKG_VORTA.GET_EMPRESA")});
        q.open();
        // Emptiness is tested first, so the column is only asked for when there is a row.
        if (q.isEmpty() || q.isNull(QStringLiteral("LOGOTIPO")))
            return std::nullopt;
        QByteArray bytes = q.value(QStringLiteral("LOGOTIPO")).toByteArray();
        // The buffer works directly on bytes, which must therefore outlive the reader.
        // QImageReader opens the buffer itself.
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "BMP");
        QImage image = reader.read();
        if (image.isNull())
            return std::nullopt;
        return image;
    } catch (...) {
        // The caller simply prints no logo.
        return std::nullopt;
    }
}

QString RetornaUsuarioBanco()
{
    db::Query q;
    q.setSql({QStringLiteral("select USER \"USER\" from dual")});
    q.open();
    return q.value(QStringLiteral("USER")).toString();
}

// The key is bound, while table, columns and condition are pasted into the SQL. The parentheses
// around the condition keep an OR inside it from bypassing the key test: A = 1 OR B = 2 still
// applies only to rows with that key.
QVariant RetornaValorCampo(const QString &tabela, const QString &campoResultado, const QString &campoChave,
                           const QString &condicao, const QVariant &valorChave)
{
    db::Query q;
    QStringList sql{QStringLiteral("SELECT ") + campoResultado + QStringLiteral(" FROM ") + tabela
                    + QStringLiteral(" WHERE ") + campoChave + QStringLiteral(" = :1")};
    if (!condicao.isEmpty())
        sql << QStringLiteral("AND (") + condicao + QStringLiteral(")");
    q.setSql(sql);
    q.paramByName(QStringLiteral("1")).setAsString(session::valueText(valorChave));
    q.open();
    if (q.isEmpty())
        return {};
    return q.value(0);
}

// Searches the original text and builds the result apart, which is why replacements are not
// scanned again; doubling colons would otherwise never end. Matches do not overlap: replacing "aa"
// by "b" in "aaa" gives "ba".
QString SubstituiTexto(const QString &texto, const QString &localizar, const QString &substituir)
{
    if (localizar.isEmpty())
        return texto;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = texto.indexOf(localizar, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        out += QStringView(texto).mid(from, at - from);
        out += substituir;
        from = at + localizar.size();
    }
    out += QStringView(texto).mid(from);
    return out;
}

// An enabled block stands between two complete comments, marked (I) and (F), so its SQL is live. A
// disabled one, marked (R) at both ends, is a single comment around the SQL. Colons are doubled
// while a block is off and halved when it comes back: :p becomes ::p, then :p again.
void HabilitaBlocoSQL(db::Query &query, const QStringList &blocos, bool habilitar)
{
    QString text = query.sqlText();
    // A marker switched for one name can complete another name's sought
    // marker with the text beside it ("/*Y(I)*/" before "*X(R)"): passes go
    // on until one changes nothing. Each switch removes a sought marker, so
    // they end; SQL that keeps the rules for blocks needs one pass.
    for (QString before; before != text;) {
        before = text;
        for (const QString &name : blocos) {
            const QString on0 = QStringLiteral("/*") + name + QStringLiteral("(I)*/");
            const QString on1 = QStringLiteral("/*") + name + QStringLiteral("(F)*/");
            const QString off0 = QStringLiteral("/*") + name + QStringLiteral("(R)");
            const QString off1 = name + QStringLiteral("(R)*/");
            const QString soughtStart = habilitar ? off0 : on0;
            const QString soughtEnd = habilitar ? off1 : on1;
            const QString newStart = habilitar ? on0 : off0;
            const QString newEnd = habilitar ? on1 : off1;
            for (;;) {
                const qsizetype start = text.indexOf(soughtStart);
                if (start < 0)
                    break;
                // The end marker after the whole start marker: one before it, or
                // sharing its characters ("X(R)*/*X(R)"), closes no block.
                const qsizetype end = text.indexOf(soughtEnd, start + soughtStart.size());
                if (end < 0)
                    break;
                const qsizetype blockEnd = end + soughtEnd.size();
                QString block = text.mid(start, blockEnd - start);
                block = SubstituiTexto(block, soughtStart, newStart);
                block = SubstituiTexto(block, soughtEnd, newEnd);
                block = habilitar ? SubstituiTexto(block, QStringLiteral("::"), QStringLiteral(":"))
                                  : SubstituiTexto(block, QStringLiteral(":"), QStringLiteral("::"));
                // The search restarts from the beginning of the new text, since the block's length
                // has changed. The switched start marker no longer matches, so the next block is
                // found.
                text = text.left(start) + block + text.mid(blockEnd);
            }
        }
    }
    // Written back even when no block changed, so the query is closed in that case too.
    query.setSqlText(text);
}
