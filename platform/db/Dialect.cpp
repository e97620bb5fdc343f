/*
 * Rewrites statements written for Oracle into the form the connected engine takes. forDriver()
 * picks one of two shared, constant dialects; the Oracle one returns the text as it is. For the
 * other, translate() passes the text through a chain of rewriting steps, each leaving alone what
 * it does not recognise. The order matters, as applyBlock() relies on routine names and DELETEs
 * already being in their final form. A translated text should then be put to mustExecDirectly()
 * before it is prepared.
 */
#include "Dialect.h"

#include <QRegularExpression>

namespace db {

namespace {

struct Routine
{
    const char *oracle;
    const char *engine;
    // Shapes only the listed entry in forDriver(); applyRoutines() goes by the parentheses in the
    // statement itself.
    bool takesArguments;
};

// Package routines of the ERP: PostgreSQL has no packages, so each lives as
// owner.package__routine. Routines without arguments are called without
// parentheses in Oracle.
const Routine kRoutines[] = {
    {"VORTA.PKG_VORTA.GET_EMPRESA", "vorta.pkg_vorta__get_empresa", false},
    {"VORTA.PKG_VORTA.SET_EMPRESA", "vorta.pkg_vorta__set_empresa", true},
    {"VORTA.SET_NLS_PARAMETERS", "vorta.set_nls_parameters", false},
    {"VORTA.PKG_ERRO.MENSAGEM_ERRO", "vorta.pkg_erro__mensagem_erro", true},
    {"VORTA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
     "vorta_fis.pkg_inconsistencia_contabil__grava_inconsistencia", false},
    {"VORTA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
     "vorta_fis.pkg_inconsistencia_contabil__zera_inconsistencia", false},
    {"VORTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", "vorta_fin.pkg_titulo_receber__valor_aberto", true},
    {"VORTA_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO",
     "vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento", true},
    {"VORTA_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO",
     "vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento", true},
};

// Replaces each known routine name, in any case of letters. "vorta.pkg_vorta.get_empresa" becomes
// "vorta.pkg_vorta__get_empresa()", and "VORTA.PKG_VORTA.SET_EMPRESA(1)" becomes
// "vorta.pkg_vorta__set_empresa(1)".
QString applyRoutines(QString sql)
{
    for (const Routine &r : kRoutines) {
        // The name as a whole word, not part of a longer identifier.
        QRegularExpression re(QStringLiteral("(?<![\\w.$#])%1(?![\\w$#])(\\s*\\()?")
                                  .arg(QRegularExpression::escape(QLatin1String(r.oracle))),
                              QRegularExpression::CaseInsensitiveOption);
        qsizetype from = 0;
        for (;;) {
            QRegularExpressionMatch m = re.match(sql, from);
            if (!m.hasMatch())
                break;
            // Group 1 holds the opening parenthesis with any blanks before it. It is put back as
            // found, so the arguments after it stay untouched; without it the call gets the "()"
            // PostgreSQL requires.
            const bool hasParens = m.capturedLength(1) > 0;
            QString replacement = QLatin1String(r.engine);
            replacement += hasParens ? m.captured(1) : QStringLiteral("()");
            sql.replace(m.capturedStart(), m.capturedLength(), replacement);
            // Searching goes on behind the new text, so that a replacement is not examined again.
            from = m.capturedStart() + replacement.size();
        }
    }
    return sql;
}

// "SET ROLE name IDENTIFIED BY secret": PostgreSQL has no role passwords;
// a login gets a role's rights by membership. The stand-in database checks
// that membership instead (SET ROLE itself would change the session's USER).
QString applySetRole(const QString &sql)
{
    // The dot also matches line breaks, so everything after BY is dropped, however it is laid out.
    // "SET ROLE Fiscal IDENTIFIED BY x" gives "SELECT vorta.enable_role('fiscal')"; the lower case
    // is how PostgreSQL stores unquoted names.
    static const QRegularExpression re(QStringLiteral("^\\s*SET\\s+ROLE\\s+(\\w+)\\s+IDENTIFIED\\s+BY\\s+.*$"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch())
        return sql;
    return QStringLiteral("SELECT vorta.enable_role('%1')").arg(m.captured(1).toLower());
}

// "DELETE table" without FROM is Oracle's.
QString applyDeleteFrom(const QString &sql)
{
    // The lookahead leaves "DELETE FROM t" alone. The name may carry its owner: "DELETE a.t"
    // becomes "DELETE FROM a.t".
    static const QRegularExpression re(QStringLiteral("\\bDELETE\\s+(?!FROM\\b)([\\w.]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(re, QStringLiteral("DELETE FROM \\1"));
    return out;
}

// "BEGIN stmt; ...; END;": one routine call becomes a SELECT of it (which
// can be prepared with parameters); several statements become a DO block,
// where routine calls are PERFORMed.
QString applyBlock(const QString &sql)
{
    // The greedy group runs to the last END, so an END inside the block does not cut it short.
    static const QRegularExpression re(QStringLiteral("^\\s*BEGIN\\b(.*)\\bEND\\s*;?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch())
        return sql;
    QStringList statements;
    for (const QString &s : m.captured(1).split(u';', Qt::SkipEmptyParts)) {
        const QString t = s.trimmed();
        if (!t.isEmpty())
            statements << t;
    }
    // A statement starting with one of these words can stand in a block as it is; anything else is
    // taken for a routine call.
    static const QRegularExpression dml(QStringLiteral("^(DELETE|INSERT|UPDATE|SELECT|PERFORM)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    // "BEGIN p(1); END;" becomes "SELECT p(1)". A single DELETE, INSERT or UPDATE does not take
    // this way and ends up in a DO block.
    if (statements.size() == 1 && !dml.match(statements.first()).hasMatch())
        return QStringLiteral("SELECT ") + statements.first();
    // "BEGIN DELETE FROM t; p(1); END;" becomes "DO $vorta$ BEGIN DELETE FROM t; PERFORM p(1); END
    // $vorta$". The dollar quoting lets quotes inside the statements stay undoubled.
    QString body;
    for (const QString &s : statements)
        body += (dml.match(s).hasMatch() ? s : QStringLiteral("PERFORM ") + s) + QStringLiteral("; ");
    return QStringLiteral("DO $vorta$ BEGIN ") + body + QStringLiteral("END $vorta$");
}

// Index of the parenthesis closing the one at `open`, skipping quoted
// texts; -1 when there is none.
qsizetype closingParen(const QString &sql, qsizetype open)
{
    // Counting starts at the parenthesis at `open`, which brings the depth to 1. A doubled quote
    // inside a text flips the flag twice and so changes nothing. In "(a, ')')" the quoted
    // parenthesis at index 5 is skipped and 7 is returned.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0)
            return i;
    }
    return -1;
}

// "LISTAGG(x, sep) WITHIN GROUP (ORDER BY k)" is Oracle's ordered string
// aggregate; PostgreSQL writes it "STRING_AGG(x, sep ORDER BY k)".
QString applyListagg(QString sql)
{
    static const QRegularExpression head(QStringLiteral("\\bLISTAGG\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression within(QStringLiteral("\\s*WITHIN\\s+GROUP\\s*\\(\\s*"),
                                           QRegularExpression::CaseInsensitiveOption);
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch m = head.match(sql, from);
        if (!m.hasMatch())
            break;
        // The match ends with the parenthesis, so its last character is where the arguments open.
        const qsizetype open = m.capturedEnd() - 1;
        const qsizetype close = closingParen(sql, open);
        // Anchored right behind the closing parenthesis: otherwise a LISTAGG without the clause
        // would be paired with the WITHIN GROUP of a later one.
        const QRegularExpressionMatch w = close < 0 ? QRegularExpressionMatch()
            : within.match(sql, close + 1, QRegularExpression::NormalMatch,
                           QRegularExpression::AnchorAtOffsetMatchOption);
        if (!w.hasMatch()) {
            // A call without the clause, or without a closing parenthesis, stays as written and
            // the search moves past its head.
            from = m.capturedEnd();
            continue;
        }
        // Only blanks can follow the clause's parenthesis within the match, so the last one found
        // backwards is the one that opens the ORDER BY.
        const qsizetype groupOpen = sql.lastIndexOf(u'(', w.capturedEnd() - 1);
        const qsizetype groupClose = closingParen(sql, groupOpen);
        if (groupClose < 0)
            break;
        // "LISTAGG(nome, ', ') WITHIN GROUP (ORDER BY nome)" becomes "STRING_AGG(nome, ', ' ORDER
        // BY nome)".
        const QString replacement = QStringLiteral("STRING_AGG(") + sql.mid(open + 1, close - open - 1) + u' '
                                    + sql.mid(w.capturedEnd(), groupClose - w.capturedEnd()).trimmed() + u')';
        sql.replace(m.capturedStart(), groupClose + 1 - m.capturedStart(), replacement);
        from = m.capturedStart() + replacement.size();
    }
    return sql;
}

} // namespace

const Dialect &Dialect::forDriver(const QString &driverName)
{
    // Both dialects are built once, on first use, and live until the program ends, so callers may
    // keep the reference.
    static Dialect oracle = [] {
        Dialect d;
        d.m_oracle = true;
        d.m_readSnapshotBegin = QStringLiteral("SET TRANSACTION READ ONLY");
        return d;
    }();
    static Dialect postgres = [] {
        Dialect d;
        d.m_numbered = true;
        // These entries only describe the rewriting. translate() works from kRoutines and the
        // patterns above, so a new form needs its own step there as well as an entry here.
        for (const Routine &r : kRoutines)
            d.m_entries << Entry{QLatin1String(r.oracle),
                                 QLatin1String(r.engine) + (r.takesArguments ? QString() : QStringLiteral("()")),
                                 QStringLiteral("package routine")};
        d.m_entries << Entry{QStringLiteral("SET ROLE r IDENTIFIED BY p"), QStringLiteral("SELECT vorta.enable_role('r')"),
                             QStringLiteral("role passwords are Oracle's; PostgreSQL checks membership")}
                    << Entry{QStringLiteral("DELETE t"), QStringLiteral("DELETE FROM t"),
                             QStringLiteral("FROM is optional only in Oracle")}
                    << Entry{QStringLiteral("BEGIN call; END;"), QStringLiteral("SELECT call"),
                             QStringLiteral("one routine call as a statement that can be prepared")}
                    << Entry{QStringLiteral("BEGIN s1; s2; END;"), QStringLiteral("DO $$ BEGIN s1; s2; END $$"),
                             QStringLiteral("an anonymous block of several statements")}
                    << Entry{QStringLiteral("LISTAGG(x, s) WITHIN GROUP (ORDER BY k)"),
                             QStringLiteral("STRING_AGG(x, s ORDER BY k)"),
                             QStringLiteral("the ordered string aggregate")};
        d.m_sessionSettings = {QStringLiteral("vorta.empresa"), QStringLiteral("vorta.nls_language"),
                               QStringLiteral("vorta.nls_territory"), QStringLiteral("vorta.clock_offset")};
        // REPEATABLE READ makes all statements of the transaction see the same snapshot; the
        // default level would take a new one for each.
        d.m_readSnapshotBegin = QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        d.m_sharesSnapshots = true;
        return d;
    }();
    // A prefix test, so "QOCI8" counts as Oracle too. Every other driver name, even an empty one,
    // gets the PostgreSQL dialect.
    if (driverName.startsWith(QLatin1String("QOCI"), Qt::CaseInsensitive))
        return oracle;
    return postgres;
}

QString Dialect::translate(const QString &sql) const
{
    if (m_oracle)
        return sql;
    // Routines come before blocks: in "BEGIN vorta.set_nls_parameters; END;" the call must have
    // its "()" before applyBlock() puts SELECT in front. DELETEs also come first, since PostgreSQL
    // would refuse the short form inside a DO block.
    QString out = applySetRole(sql);
    out = applyRoutines(out);
    out = applyDeleteFrom(out);
    out = applyBlock(out);
    out = applyListagg(out);
    return out;
}

bool Dialect::mustExecDirectly(const QString &translatedSql) const
{
    if (m_oracle)
        return false;
    // Looks at the translated text, because the DO appears only once applyBlock() has run.
    static const QRegularExpression re(QStringLiteral("^\\s*DO\\s"), QRegularExpression::CaseInsensitiveOption);
    return re.match(translatedSql).hasMatch();
}

QString Dialect::likePattern(const QString &pattern) const
{
    if (m_oracle)
        return pattern;
    QString escaped = pattern;
    // The C++ literal stands for two backslashes, so a\b is bound as a\\b. The wildcards % and _
    // are not touched and keep their meaning.
    return escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

} // namespace db
