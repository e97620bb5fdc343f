// The report window's fields: their checks on exit, F3 and the lookups
// through the shared search dialog.
#include "U_RelAcompanhamentoAdiantFornec.h"

#include "forms/DateEdit.h"
#include "forms/NumEdit.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/db/Query.h"
#include "platform/ui/EventGuard.h"
#include "session/UtilRotinas.h"

#include <QLabel>
#include <QToolButton>
#include <cmath>

namespace {

// A code of the window's own fields as an SQL literal: digits only.
QString literal(double value)
{
    // Truncates toward zero, so 12.9 becomes "12". QString::number adds no thousands separator,
    // which would break the SQL text.
    return QString::number(qint64(std::trunc(value)));
}

bool isF3(int key)
{
    return key == Qt::Key_F3;
}

} // namespace

// --- messages and focus ----------------------------------------------------------------

void TF_RelAcompanhamentoAdiantFornec::mensagem(Msg::Icon icon, const QString &text)
{
    // Stored before the box is shown, because abandona builds its ValidationError from these two
    // members. In non-interactive mode they are the only trace of the message.
    m_ultimaMensagem = text;
    m_ultimoIcone = icon;
    if (!m_naoInterativo)
        Msg::show(icon, text);
}

// Ends the handler that called it. Without a user it throws a ValidationError carrying the text
// and icon of the last mensagem call plus the field's object name, so mensagem must run first;
// with a user it goes through abortSilently, as the message was already shown. Callers put no
// return after it and rely on control not coming back.
void TF_RelAcompanhamentoAdiantFornec::abandona(QWidget *campo)
{
    if (m_naoInterativo)
        throw ValidationError(m_ultimaMensagem, m_ultimoIcone, campo ? campo->objectName() : QString());
    abortSilently();
}

void TF_RelAcompanhamentoAdiantFornec::focaCampo(QWidget *campo)
{
    // A null field is accepted, since a refusal may name no field.
    if (m_naoInterativo || !campo)
        return;
    // Right after a message box nothing may give the window back its
    // activation (no window manager, or one that is slow to): ask for it,
    // or the focus stays nowhere and the next click leaves no field.
    campo->activateWindow();
    campo->setFocus(Qt::OtherFocusReason);
}

void TF_RelAcompanhamentoAdiantFornec::entraNoCampo(QWidget *campo)
{
    if (m_naoInterativo)
        return;
    m_saidaRecusada = false;
    // The lookup buttons take no focus, so a click leaves it in the field the user was typing in.
    // Moving it here makes that field run its exit check before the search opens.
    campo->setFocus(Qt::OtherFocusReason);
    if (m_saidaRecusada) {
        m_saidaRecusada = false;
        abortSilently();
    }
}

// --- checks on exit ------------------------------------------------------------------

void TF_RelAcompanhamentoAdiantFornec::recusa(const advances::Refusal &refusal)
{
    mensagem(refusal.severity == advances::Severity::Error ? Msg::Icon::Error : Msg::Icon::Warning, refusal.message);
    // The refusal names its field by object name, so the names given in createControls must match
    // those used by the checks. An empty name leaves the focus where it is.
    QWidget *campo = refusal.field.isEmpty() ? nullptr : findChild<QWidget *>(refusal.field);
    // The focus has to move before abandona, which does not return here.
    focaCampo(campo);
    abandona(campo);
}

void TF_RelAcompanhamentoAdiantFornec::edtFornecedorExit(QObject *)
{
    const advances::CodeCheck c = advances::checkSupplier(edtFornecedor->value());
    // The label is written before the refusal is looked at, so a refused code does not leave the
    // previous supplier's name beside it.
    Label3->setText(c.name);
    if (c.refusal)
        recusa(*c.refusal);
}

void TF_RelAcompanhamentoAdiantFornec::NumEdit2Exit(QObject *)
{
    const advances::CodeCheck c = advances::checkCommitment(NumEdit2->value());
    Label7->setText(c.name);
    if (c.refusal)
        recusa(*c.refusal);
}

void TF_RelAcompanhamentoAdiantFornec::edtOrdemVendaExit(QObject *)
{
    // The order is checked together with the current company, so the same number can get another
    // result after the company changes.
    const advances::CodeCheck c = advances::checkSalesOrder(edtOrdemVenda->value(), codigoEmpresa());
    lblOrdemVenda->setText(c.name);
    if (c.refusal)
        recusa(*c.refusal);
}

void TF_RelAcompanhamentoAdiantFornec::edtNumeroOrdemCompraExit(QObject *)
{
    // A purchase order is identified by year and number together, so leaving the number field
    // checks both texts.
    const advances::CodeCheck c =
        advances::checkPurchaseOrder(edtAnoOrdemCompra->text(), edtNumeroOrdemCompra->text());
    lblOrdemCompra->setText(c.name);
    if (c.refusal)
        recusa(*c.refusal);
}

void TF_RelAcompanhamentoAdiantFornec::cxDateEditExit(QObject *Sender)
{
    // The sender may be any QObject; one that is not a date field is ignored.
    auto *campo = qobject_cast<TDateEdit *>(Sender);
    if (!campo)
        return;
    if (campo->hasDate()) {
        // Shown in full, as it is bound.
        campo->setDate(campo->date());
        return;
    }
    // Never another date in its place: the user mends what was typed.
    recusa(advances::dateRefusal(campo->text(), campo->objectName()));
}

// Runs the exit checks again for values that were set in code or never left by the user. The first
// refusal ends the run, so the later fields are not checked in that pass. The period comes last,
// once both of its dates have passed their own check.
void TF_RelAcompanhamentoAdiantFornec::validaFiltros()
{
    cxDateEditExit(cxDateEdit1);
    cxDateEditExit(cxDateEdit2);
    edtFornecedorExit(edtFornecedor);
    NumEdit2Exit(NumEdit2);
    edtOrdemVendaExit(edtOrdemVenda);
    edtNumeroOrdemCompraExit(edtNumeroOrdemCompra);
    validaPeriodo();
}

// --- F3 --------------------------------------------------------------------------------

void TF_RelAcompanhamentoAdiantFornec::edtFornecedorKeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    // Clicks the button instead of calling its handler, so F3 takes the same guarded path as the
    // mouse and does nothing while the button is disabled.
    if (isF3(Key))
        SpeedButton2->click();
}

void TF_RelAcompanhamentoAdiantFornec::NumEdit2KeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    if (isF3(Key))
        SpeedButton1->click();
}

void TF_RelAcompanhamentoAdiantFornec::edtOrdemVendaKeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    if (isF3(Key))
        BOrdemVenda->click();
}

void TF_RelAcompanhamentoAdiantFornec::edtNumeroOrdemCompraKeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    if (isF3(Key))
        bOrdemCompra->click();
}

// --- lookups ---------------------------------------------------------------------------

QVariant TF_RelAcompanhamentoAdiantFornec::pesquisa(QWidget *campo, const QString &sql, int resultField,
                                                    int defaultField, int defaultOperator, const QString &orderField)
{
    TF_PesquisaGlobal5 *dialogo = F_PesquisaGlobal5;
    // Owns the fallback dialog only; the shared instance is never deleted here. It must outlive
    // the last use of dialogo below.
    std::unique_ptr<TF_PesquisaGlobal5> proprio;
    if (!dialogo) {
        // Outside the plug-in (no shared instance), a dialog of our own.
        proprio = std::make_unique<TF_PesquisaGlobal5>(this);
        dialogo = proprio.get();
    }
    // Each field keeps its own last search text, keyed by object name. A field searched for the
    // first time starts with an empty one.
    QString &busca = m_buscas[campo->objectName()];
    dialogo->Word_Search->setText(busca);
    const QVariant escolha = dialogo->Open(sql, resultField, defaultField, defaultOperator, pgWordSearch, orderField);
    // Saved whatever the outcome, so a cancelled search also comes back with its text the next
    // time.
    busca = dialogo->Word_Search->text();
    return escolha;
}

void TF_RelAcompanhamentoAdiantFornec::SpeedButton2Click(QObject *)
{
    entraNoCampo(edtFornecedor);
    const QVariant codigo = pesquisa(
        edtFornecedor, QStringLiteral("SELECT razao_social \"Razão Social\", codigo_fornecedor \"Código\", cgc \"CGC\", "
                       "nome_fantasia \"Fantasia\" FROM VORTA_MAT.Fornecedor "
                       "UNION ALL SELECT '< Todos >', 0, '', '' FROM dual"),
        2, 1, 1, QString());
    if (codigo.isNull())
        return;
    edtFornecedor->setText(codigo.toString());
    // Setting the text does not leave the field, so the check is called by hand to fill in the
    // name.
    edtFornecedorExit(edtFornecedor);
}

void TF_RelAcompanhamentoAdiantFornec::SpeedButton1Click(QObject *)
{
    entraNoCampo(NumEdit2);
    // Offers only active commitments of financial type 1, sorted by the column alias of the query.
    const QVariant codigo = pesquisa(
        NumEdit2, QStringLiteral("SELECT descricao \"Descrição\", codigo_empenho \"Código\" FROM VORTA_GER.empenho "
                       "WHERE ativo = 1 AND tipo_empenho_financeiro = 1"),
        2, 1, 1, QStringLiteral("Descrição"));
    if (codigo.isNull())
        return;
    NumEdit2->setText(codigo.toString());
    NumEdit2Exit(NumEdit2);
}

void TF_RelAcompanhamentoAdiantFornec::BOrdemVendaClick(QObject *)
{
    entraNoCampo(edtOrdemVenda);
    // Lists the orders of the current company only, newest id first. The result is column 1, the
    // id, while the contract and description just help the user to find it.
    const QVariant id = pesquisa(
        edtOrdemVenda, QStringLiteral("SELECT id_ordem_venda \"Código\", numero_referencia_frigorifico \"Contrato\", "
                       "descricao \"Descrição\" FROM vorta_ven.ordem_venda WHERE codigo_empresa = ")
            + QString::number(codigoEmpresa()) + QStringLiteral(" ORDER BY id_ordem_venda DESC"),
        1, 2, 3, QString());
    if (id.isNull())
        return;
    edtOrdemVenda->setValue(id.toDouble());
    edtOrdemVendaExit(edtOrdemVenda);
}

void TF_RelAcompanhamentoAdiantFornec::bOrdemCompraClick(QObject *)
{
    bool anoValido = false;
    // The conversion accepts plain digits only, which works because the year field shows no
    // thousands separator. Blank text, letters and 0 are refused before the search opens.
    const qint64 ano = edtAnoOrdemCompra->text().trimmed().toLongLong(&anoValido);
    if (!anoValido || ano == 0) {
        mensagem(Msg::Icon::Warning, tr("Deve ser informado um ano válido para a Ordem Compra. Favor verificar !"));
        focaCampo(edtAnoOrdemCompra);
        abandona(edtAnoOrdemCompra);
    }
    entraNoCampo(edtNumeroOrdemCompra);

    // Values of the window's own fields, written as whole numbers.
    QString sql = QStringLiteral("SELECT DISTINCT OC.NUMERO_ORDEM_COMPRA \"Número\", OC.ANO_ORDEM_COMPRA \"Ano\" "
                                 "FROM VORTA_MAT.ORDEM_COMPRA OC "
                                 "WHERE vorta.permissao_empresa(OC.CODIGO_EMPRESA) = 1");
    // Each filter is added only when its value is not zero. Supplier 15 and year 2026 give " AND
    // OC.CODIGO_FORNECEDOR = 15 AND OC.ANO_ORDEM_COMPRA = 2026".
    const double fornecedor = edtFornecedor->value();
    if (fornecedor != 0)
        sql += QStringLiteral(" AND OC.CODIGO_FORNECEDOR = ") + literal(fornecedor);
    const double anoOrdem = edtAnoOrdemCompra->value();
    if (anoOrdem != 0)
        sql += QStringLiteral(" AND OC.ANO_ORDEM_COMPRA = ") + literal(anoOrdem);
    // With company 0 no condition is added, and permissao_empresa alone limits the companies.
    const qint64 empresa = codigoEmpresa();
    if (empresa != 0)
        sql += QStringLiteral(" AND OC.CODIGO_EMPRESA = ") + QString::number(empresa);
    sql += QStringLiteral(" ORDER BY OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA");

    // Only the number comes back. The year needs no update, because the query was already limited
    // to the year in its field.
    const QVariant numero = pesquisa(edtNumeroOrdemCompra, sql, 1, 1, 1, QString());
    if (numero.isNull())
        return;
    edtNumeroOrdemCompra->setText(numero.toString());
    edtNumeroOrdemCompraExit(edtNumeroOrdemCompra);
}
