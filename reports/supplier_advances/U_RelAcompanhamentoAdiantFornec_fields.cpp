// The report window's fields: their checks on exit, F3 and the lookups
// through the shared search dialog.
#include "U_RelAcompanhamentoAdiantFornec.h"
#include "AgeLimitsEdit.h"
#include "core/LookupStatements.h"

#include "forms/DateEdit.h"
#include "forms/NumEdit.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/ui/EventGuard.h"

#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

bool isF3(int key)
{
    return key == Qt::Key_F3;
}

} // namespace

// --- messages and focus ----------------------------------------------------------------

void TF_RelAcompanhamentoAdiantFornec::showMessage(ui::Msg::Icon icon, const QString &text)
{
    // Stored even when no box is shown: abandon() builds its ValidationError from these two
    // members, so the message must be set before it is called.
    m_lastMessage = text;
    m_lastIcon = icon;
    if (!m_nonInteractive)
        ui::Msg::show(icon, text);
}

// Callers count on this not coming back: bOrdemCompraClick, for one, has no return after refuse()
// and would otherwise open the lookup with a refused year. Without a user the stored message
// leaves as an exception that names the field; a null widget gives an empty name.
void TF_RelAcompanhamentoAdiantFornec::abandon(QWidget *widget)
{
    if (m_nonInteractive)
        throw advances::ValidationError(m_lastMessage, m_lastIcon, widget ? widget->objectName() : QString());
    ui::abortSilently();
}

void TF_RelAcompanhamentoAdiantFornec::focusField(QWidget *widget)
{
    if (m_nonInteractive || !widget)
        return;
    // Right after a message box nothing may give the window back its
    // activation (no window manager, or one that is slow to): ask for it,
    // or the focus stays nowhere and the next click leaves no field.
    widget->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

void TF_RelAcompanhamentoAdiantFornec::enterField(QWidget *widget)
{
    if (m_nonInteractive)
        return;
    // Cleared before the focus moves and read after it: if the flag is set by then, the field
    // being left refused its value during setFocus, and the click is abandoned before a lookup
    // opens over it.
    m_exitRefused = false;
    widget->setFocus(Qt::OtherFocusReason);
    if (m_exitRefused) {
        m_exitRefused = false;
        ui::abortSilently();
    }
}

// --- checks on exit ------------------------------------------------------------------

void TF_RelAcompanhamentoAdiantFornec::refuse(const advances::Refusal &refusal)
{
    showMessage(refusal.severity == advances::Severity::Error ? ui::Msg::Icon::Error : ui::Msg::Icon::Warning, refusal.message);
    // The period check names no field; the null widget that results is accepted by both focusField
    // and abandon. The focus has to move before abandon, since nothing after that call runs.
    QWidget *widget = refusal.field.isEmpty() ? nullptr : findChild<QWidget *>(refusal.field);
    focusField(widget);
    abandon(widget);
}

void TF_RelAcompanhamentoAdiantFornec::edtFornecedorExit(QObject *)
{
    const advances::CodeCheck c = advances::checkSupplier(edtFornecedor->value());
    // The label takes the check's name before any refusal, because refuse() does not return; set
    // afterwards, it would go on showing the name of the previous code. The other code checks
    // below keep the same order.
    Label3->setText(c.name);
    if (c.refusal)
        refuse(*c.refusal);
}

void TF_RelAcompanhamentoAdiantFornec::NumEdit2Exit(QObject *)
{
    const advances::CodeCheck c = advances::checkCommitment(NumEdit2->value());
    Label7->setText(c.name);
    if (c.refusal)
        refuse(*c.refusal);
}

void TF_RelAcompanhamentoAdiantFornec::edtOrdemVendaExit(QObject *)
{
    // The check depends on the company chosen at this moment. A company changed after the field
    // was left is caught when checkFilters runs the check again before a run.
    const advances::CodeCheck c = advances::checkSalesOrder(edtOrdemVenda->value(), companyCode());
    lblOrdemVenda->setText(c.name);
    if (c.refusal)
        refuse(*c.refusal);
}

void TF_RelAcompanhamentoAdiantFornec::edtNumeroOrdemCompraExit(QObject *)
{
    const advances::CodeCheck c =
        advances::checkPurchaseOrder(edtAnoOrdemCompra->text(), edtNumeroOrdemCompra->text());
    lblOrdemCompra->setText(c.name);
    if (c.refusal)
        refuse(*c.refusal);
}

void TF_RelAcompanhamentoAdiantFornec::cxDateEditExit(QObject *Sender)
{
    // One handler serves the date fields and finds its field through Sender; a sender that is no
    // TDateEdit is ignored.
    auto *widget = qobject_cast<TDateEdit *>(Sender);
    if (!widget)
        return;
    if (widget->hasDate()) {
        // Shown in full, as it is bound.
        widget->setDate(widget->date());
        return;
    }
    // Never another date in its place: the user mends what was typed.
    refuse(advances::dateRefusal(widget->text(), widget->objectName()));
}

void TF_RelAcompanhamentoAdiantFornec::edtFaixasExit(QObject *)
{
    // The limits matter to the ageing listing alone. With another listing chosen a bad text may
    // stay in the field, and filters() then passes an empty list of limits.
    if (!cxRadioButton3->isChecked())
        return;
    QString error;
    if (!advances::ageing::parseLimits(edtFaixas->text(), &error))
        refuse({error, advances::Severity::Warning, edtFaixas->objectName()});
}

void TF_RelAcompanhamentoAdiantFornec::checkFilters()
{
    // The checks run in turn and the first refusal ends them, so the user meets one message at a
    // time. cxDateEdit3 and the age limits are not missing here: checkPeriod, called last, covers
    // them.
    cxDateEditExit(cxDateEdit1);
    cxDateEditExit(cxDateEdit2);
    edtFornecedorExit(edtFornecedor);
    NumEdit2Exit(NumEdit2);
    edtOrdemVendaExit(edtOrdemVenda);
    edtNumeroOrdemCompraExit(edtNumeroOrdemCompra);
    checkPeriod();
}

// --- F3 --------------------------------------------------------------------------------

void TF_RelAcompanhamentoAdiantFornec::edtFornecedorKeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    // The key goes through the button's own click, so keyboard and mouse share one path, and a
    // disabled button ignores F3 as well.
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

QVariant TF_RelAcompanhamentoAdiantFornec::lookup(QWidget *widget, const QString &sql, int resultField,
                                                    int defaultField, int defaultOperator, const QString &orderField)
{
    TF_PesquisaGlobal5 *dialogo = F_PesquisaGlobal5;
    std::unique_ptr<TF_PesquisaGlobal5> proprio;
    if (!dialogo) {
        // Outside the plug-in (no shared instance), a dialog of our own.
        proprio = std::make_unique<TF_PesquisaGlobal5>(this);
        dialogo = proprio.get();
    }
    // The dialog may be shared by several fields, so the search text is remembered per field,
    // under its object name: put in before Open and taken back after it, even when nothing was
    // chosen. It must be read before the return, which destroys a dialog of our own.
    QString &busca = m_searches[widget->objectName()];
    dialogo->Word_Search->setText(busca);
    const QVariant escolha = dialogo->Open(sql, resultField, defaultField, defaultOperator, pgWordSearch, orderField);
    busca = dialogo->Word_Search->text();
    return escolha;
}

void TF_RelAcompanhamentoAdiantFornec::SpeedButton2Click(QObject *)
{
    // Entering the field first lets the field being left have its check, which may end the click
    // here.
    enterField(edtFornecedor);
    const QVariant codigo = lookup(edtFornecedor, advances::supplierLookup(), 2, 1, 1, QString());
    if (codigo.isNull())
        return;
    edtFornecedor->setText(codigo.toString());
    // A null answer leaves the field as it was. A chosen code is put in without the field being
    // left, so the exit check is called by hand to bring the name label up to date.
    edtFornecedorExit(edtFornecedor);
}

void TF_RelAcompanhamentoAdiantFornec::SpeedButton1Click(QObject *)
{
    enterField(NumEdit2);
    const QVariant codigo = lookup(NumEdit2, advances::commitmentLookup(), 2, 1, 1, QStringLiteral("Descrição"));
    if (codigo.isNull())
        return;
    NumEdit2->setText(codigo.toString());
    NumEdit2Exit(NumEdit2);
}

void TF_RelAcompanhamentoAdiantFornec::BOrdemVendaClick(QObject *)
{
    enterField(edtOrdemVenda);
    const QVariant id = lookup(edtOrdemVenda, advances::salesOrderLookup(companyCode()), 1, 2, 3, QString());
    if (id.isNull())
        return;
    edtOrdemVenda->setValue(id.toDouble());
    edtOrdemVendaExit(edtOrdemVenda);
}

void TF_RelAcompanhamentoAdiantFornec::bOrdemCompraClick(QObject *)
{
    // Checked ahead of the lookup because the year is part of its statement, together with the
    // supplier and the company.
    if (std::optional<advances::Refusal> r = advances::checkPurchaseYear(edtAnoOrdemCompra->text()))
        refuse(*r);
    enterField(edtNumeroOrdemCompra);
    const QString sql =
        advances::purchaseOrderLookup(edtFornecedor->value(), edtAnoOrdemCompra->value(), companyCode());
    const QVariant numero = lookup(edtNumeroOrdemCompra, sql, 1, 1, 1, QString());
    if (numero.isNull())
        return;
    edtNumeroOrdemCompra->setText(numero.toString());
    edtNumeroOrdemCompraExit(edtNumeroOrdemCompra);
}
