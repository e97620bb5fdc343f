/*
 * Gathers what stands behind one line of the analytic preview into plain texts that a dialog can
 * show without touching the database again. The load step starts the title, record and movement
 * statements together, then reads the title first, since a vanished advance ends the work with a
 * notice. The movement rows are keyed as they are read, so that the line the user opened can be
 * found again among them. Ledger postings come last and only if the ledger view can be read;
 * without it the rest is still returned with an explanation.
 */
#include "AdvanceDocuments.h"
#include "LayoutParts.h"
#include "LedgerView.h"
#include "Statements.h"

#include "platform/db/Query.h"
#include "platform/report/DisplayFormat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <memory>

namespace advances {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AdvanceDocuments", text);
}

// Rates keep six decimals, where amounts use the layouts' own format, so that small differences
// between rates stay visible.
const QString RateFormat = QStringLiteral("#,0.000000");

std::unique_ptr<db::Query> statement(const QString &name, qint64 advance, const Filters &f)
{
    auto q = std::make_unique<db::Query>(nullptr, QStringLiteral("Data_Base"));
    q->setObjectName(name);
    q->setSql(reportStatement(name));
    // The statements differ in the parameters they have, and each is bound only where it exists;
    // this lets one function prepare them all. Base date and commitment come from the run's
    // filters, not from the window's present fields.
    if (q->hasParam(QStringLiteral("CHAVE")))
        q->paramByName(QStringLiteral("CHAVE")).setAsInteger(advance);
    if (q->hasParam(QStringLiteral("DATA_BASE")))
        q->paramByName(QStringLiteral("DATA_BASE")).setAsDate(f.base);
    if (q->hasParam(QStringLiteral("EMPENHO")))
        q->paramByName(QStringLiteral("EMPENHO")).setAsFloat(f.commitment);
    // The books as they are now, not the listing's moment.
    q->setReadsLatest(true);
    return q;
}

// Turns the fields of the query's current record into display texts. It holds a reference and
// reads at each call, so one instance made before a loop follows the query from row to row, and it
// must not outlive the query.
class Texts
{
public:
    explicit Texts(const db::Query &q) : m_q(q) {}
    QVariant value(const char *field) const { return m_q.value(QString::fromLatin1(field)); }
    QString text(const char *field) const
    {
        const QVariant v = value(field);
        return v.isNull() ? QString() : v.toString().trimmed();
    }
    QString amount(const char *field) const { return format(field, layout::AmountFormat); }
    // Null and zero both give an empty cell, so a movement with 150 settled and 0 refunded shows a
    // figure in one column only. Use amount() where a zero has to be seen, as the balance does.
    QString blankZero(const char *field) const
    {
        const QVariant v = value(field);
        return v.isNull() || v.toDouble() == 0 ? QString() : amount(field);
    }
    QString date(const char *field) const { return format(field, layout::DateFormat); }
    QString rate(const char *field) const { return format(field, RateFormat); }
    QString format(const char *field, const QString &pattern) const
    {
        return rpt::DisplayFormat::format(value(field), pattern, m_locale);
    }

private:
    const db::Query &m_q;
    QLocale m_locale;
};

QString codeAndName(const Texts &t, const char *code, const char *name)
{
    return t.text(code) + QStringLiteral(" - ") + t.text(name);
}

DocumentTable table(std::initializer_list<std::pair<const char *, bool>> columns)
{
    DocumentTable t;
    // Caption and number flag are added together, so both lists keep the same length. The captions
    // arrive untranslated and are translated here.
    for (const auto &[caption, numeric] : columns) {
        t.columns << tr(caption);
        t.numeric.push_back(numeric);
    }
    return t;
}

QString movementKind(int type)
{
    switch (type) {
    case 0: return tr("Título em aberto");
    case 1: return tr("Ressarcimento");
    case 2: return tr("Parcela de nota");
    case 3: return tr("Outro título pago");
    case 4: return tr("Ocorrência");
    case 5: return tr("Nota do título");
    // A type without a caption leaves the cell empty; the row itself is still listed.
    default: return {};
    }
}

void readTitle(db::Query &q, AdvanceDocuments &d)
{
    q.open();
    q.first();
    // No row means the advance is gone: `found` stays false, and load() turns that into its
    // notice.
    if (q.eof())
        return;
    d.found = true;
    const Texts t(q);
    auto add = [&d](const char *caption, const QString &value) { d.title.emplace_back(tr(caption), value); };
    add("Título", t.text("NUMERO_TITULO"));
    add("Chave", t.text("CHAVE"));
    add("Fornecedor", codeAndName(t, "CODIGO_FORNECEDOR", "RAZAO_SOCIAL"));
    add("Empresa", codeAndName(t, "CODIGO_EMPRESA", "RAZAO_EMPRESA"));
    add("Emissão", t.date("DATA_EMISSAO"));
    add("Vencimento", t.date("DATA_VENCIMENTO"));
    add("Pagamento", t.date("DATA_BAIXA"));
    add("Valor", t.amount("VALOR") + QStringLiteral(" (") + t.text("MOEDA") + QStringLiteral(")"));
    // Rate and converted value are added only when the title is not marked as being in reais; a
    // null mark converts to 0 and so adds them too.
    if (t.value("EM_REAIS").toInt() != 1) {
        add("Taxa de conversão", t.rate("TAXA"));
        add("Valor em reais", t.amount("VALOR_ADIANTAMENTO"));
    }
    if (!t.text("OBSERVACAO").isEmpty())
        add("Observação", t.text("OBSERVACAO"));
}

void readRecords(db::Query &q, AdvanceDocuments &d)
{
    d.records = table({{"Registro", true}, {"Data", false}, {"Valor", true}, {"O. Compra", false},
                       {"Emissão O.C.", false}, {"Valor O.C.", true}, {"O. Venda", true}, {"Contrato", false},
                       {"Descrição O.V.", false}, {"Observação", false}});
    q.open();
    const Texts t(q);
    for (q.first(); !q.eof(); q.next()) {
        // Cells are matched to captions by position alone: ten here, in the order given to
        // table(). A column added or moved in one place must be changed in the other.
        d.records.rows.push_back({t.text("ID_ADIANTAMENTO_FORNECEDOR"), t.date("DATA_ADIANTAMENTO"),
                                  t.amount("VALOR_ADIANTAMENTO"), t.text("ORDEM_COMPRA"), t.date("DATA_ORDEM_COMPRA"),
                                  t.amount("VALOR_ORDEM_COMPRA"), t.text("ID_ORDEM_VENDA"), t.text("CONTRATO"),
                                  t.text("DESCRICAO_ORDEM_VENDA"), t.text("OBSERVACAO")});
    }
}

void readMovements(db::Query &q, AdvanceDocuments &d)
{
    d.movements = table({{"Tipo", false}, {"Tit/Docto", false}, {"Data", false}, {"Compensado", true},
                         {"Ressarcido", true}, {"Saldo", true}, {"Valor", true}, {"Nota", true}, {"Série", false},
                         {"Parcela", true}, {"Emissão", false}, {"Taxa", true}, {"Transação", true},
                         {"Origem", false}, {"Chave contábil", false}});
    q.open();
    const Texts t(q);
    for (q.first(); !q.eof(); q.next()) {
        MovementKey key;
        // Taken before the key is added, so the first row gets 0 and the ordinal equals the row's
        // index in both movementKeys and movements.rows.
        key.ordinal = int(d.movementKeys.size());
        // Built from the raw field values, not from the formatted cells, so a change to a display
        // format does not alter which row matches. A change to any of these six values can make
        // the row count as another one.
        key.fingerprint = MovementKey::fingerprintOf(t.value("TIPO"), t.value("DOC"), t.value("DATA_DOC"),
                                                     t.value("COMPENSADO"), t.value("RESARCIDO"), t.value("VALOR_DOC"));
        d.movementKeys.push_back(key);
        d.movements.rows.push_back({movementKind(t.value("DOC_TIPO").toInt()), t.text("DOC"), t.date("DATA_DOC"), t.blankZero("COMPENSADO"),
                                    t.blankZero("RESARCIDO"), t.amount("SALDO"), t.amount("VALOR_DOC"),
                                    t.text("NUMERO_NOTA"), t.text("SERIE"), t.text("PARCELA"),
                                    t.date("DATA_EMISSAO_DOC"), t.rate("TAXA_DOC"), t.text("ID_TRANSACAO"),
                                    t.text("HISTORICO"), t.text("CHAVE_CONTABIL")});
    }
}

// Why the postings cannot be read, or nothing when they can.
QString ledgerMissing()
{
    // An empty result means the ledger can be read; load() relies on that to set ledgerAvailable.
    const LedgerViewFault fault = ledgerViewFault(QStringLiteral("Data_Base"), true);
    switch (fault.kind) {
    case LedgerViewFault::Kind::None:
        return {};
    case LedgerViewFault::Kind::NoView:
        return tr("Contabilidade não disponível: a visão %1 não existe.").arg(LedgerViewName);
    case LedgerViewFault::Kind::Unreadable:
        // Columns are listed only to whom may read them: none is there.
        return tr("Contabilidade não disponível: a visão %1 não tem a coluna %2.")
            .arg(LedgerViewName, ledgerViewColumns().constFirst());
    case LedgerViewFault::Kind::NoColumn:
        return tr("Contabilidade não disponível: a visão %1 não tem a coluna %2.").arg(LedgerViewName, fault.column);
    }
    return {};
}

void readPostings(db::Query &q, AdvanceDocuments &d)
{
    d.postings = table({{"Data", false}, {"Documento", false}, {"Conta", false}, {"Débito", true}, {"Crédito", true},
                        {"Observação", false}});
    q.open();
    const Texts t(q);
    for (q.first(); !q.eof(); q.next()) {
        // A posting later than the base date is kept and marked in the last column instead of
        // being left out.
        d.postings.rows.push_back({t.date("DATA"), t.text("CHAVE_DOCUMENTO"), t.text("CONTA_CONTABIL"),
                                   t.blankZero("DEBITO"), t.blankZero("CREDITO"),
                                   t.value("APOS_DATA_BASE").toInt() == 1 ? tr("após a data base") : QString()});
    }
}

} // namespace

AdvanceDocuments AdvanceDocuments::load(const PreviewLine &line, const Filters &filters)
{
    AdvanceDocuments d;
    d.advance = line.advance;
    // A line without an advance runs no statement and comes back with `found` false and no notice.
    if (line.kind == PreviewLine::Kind::None)
        return d;
    // Read at once, each on a session of its own.
    auto title = statement(QStringLiteral("Q_DocTitulo"), line.advance, filters);
    auto records = statement(QStringLiteral("Q_DocRegistros"), line.advance, filters);
    auto movements = statement(QStringLiteral("Q_DocMovimentos"), line.advance, filters);
    for (db::Query *q : {title.get(), records.get(), movements.get()})
        q->openInBackground();

    // The title decides whether to go on: for a deleted advance the records and movements already
    // started are dropped unread.
    readTitle(*title, d);
    if (!d.found) {
        d.notice = tr("O adiantamento %1 não existe mais: foi excluído depois que o relatório foi gerado.")
                       .arg(line.advance);
        return d;
    }
    readRecords(*records, d);
    readMovements(*movements, d);
    if (line.kind == PreviewLine::Kind::Movement) {
        // At its place, or elsewhere when one before it is gone.
        const MovementKey &wanted = line.movement;
        const auto &keys = d.movementKeys;
        // The ordinal is tried first because identical movements share a fingerprint, and only
        // their place tells them apart. If a row before the wanted one was deleted, say it was at
        // 3 and is now at 2, the test at 3 fails and the search below finds it at 2.
        if (wanted.ordinal < int(keys.size()) && keys[size_t(wanted.ordinal)].fingerprint == wanted.fingerprint) {
            d.selected = wanted.ordinal;
        } else {
            // Stops at the first match, since `selected` starts at -1. An altered document matches
            // nowhere and leaves it there, which brings up the notice.
            for (size_t i = 0; i < keys.size() && d.selected < 0; ++i)
                if (keys[i].fingerprint == wanted.fingerprint)
                    d.selected = int(i);
        }
        if (d.selected < 0)
            d.notice = tr("O documento desta linha não está mais entre os movimentos do adiantamento: "
                          "foi excluído ou alterado depois que o relatório foi gerado.");
    }

    // Asked only after the documents are read, so an unreadable ledger costs the postings table
    // and nothing else.
    d.ledgerNotice = ledgerMissing();
    d.ledgerAvailable = d.ledgerNotice.isEmpty();
    if (d.ledgerAvailable) {
        auto postings = statement(QStringLiteral("Q_DocLancamentos"), line.advance, filters);
        postings->openInBackground();
        readPostings(*postings, d);
    }
    return d;
}

} // namespace advances
