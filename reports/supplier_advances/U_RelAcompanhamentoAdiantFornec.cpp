/*
 * Builds the report's filter window and wires it to the report core, which the window owns and
 * whose queries, pipelines and layouts it reaches through plain pointers. The constructor takes
 * those pointers, creates the controls, gives the combo its model and connects the events last.
 * Showing the window, or loadDefaults, opens the company list and fills in the default filters.
 * The controls themselves hold the filter values, and the setters write straight into them. The
 * company is held twice, as the combo's index and as the current row of Q_Empresa; company() reads
 * the row, so the two must move together.
 */
#include "U_RelAcompanhamentoAdiantFornec.h"
#include "AgeLimitsEdit.h"
#include "LookupGlyph.h"

#include "forms/NumEdit.h"
#include "platform/db/Query.h"
#include "platform/report_data/DBPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/EventGuard.h"
#include "session/UtilRotinas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int AlturaCampo = 21;
// Left edge of most fields. Captions end 5 pixels before it: with a width of 110 they run from x =
// 10 to 120.
constexpr int ColunaCampos = 125;

// Takes the palette by value, so the label keeps its other colours and the caller's palette is not
// changed.
QPalette navy(QPalette pal)
{
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    return pal;
}

} // namespace

// The member progress is a reference into the core. It can be bound here because the class
// declares m_core before it, and members are initialised in declaration order; swapping the two
// declarations would read m_core before it exists.
TF_RelAcompanhamentoAdiantFornec::TF_RelAcompanhamentoAdiantFornec(QWidget *parent)
    : TF_Print_Form5(parent), m_core(std::make_unique<advances::AdvanceReport>()), progress(m_core->progress)
{
    setObjectName(QStringLiteral("F_RelAcompanhamentoAdiantFornec"));
    setWindowTitle(tr("Relatório de Acompanhamento de Adiantamentos a Fornecedores"));
    // The filters are placed by pixel below the tool bar, as designed.
    formLayout()->addStretch(1);
    resize(507, 382);

    // These pointers are aliases that own nothing. They stay valid as long as m_core does and must
    // not be deleted through the window.
    Q_Empresa = m_core->Q_Empresa;
    Q_Relatorio = m_core->Q_Relatorio;
    Q_SubRelatorio = m_core->Q_SubRelatorio;
    Q_RelatorioSintetico = m_core->Q_RelatorioSintetico;
    ppDBPipeline1 = m_core->ppDBPipeline1.get();
    ppDBPipeline2 = m_core->ppDBPipeline2.get();
    ppDBPipeline3 = m_core->ppDBPipeline3.get();
    ppReport1 = m_core->ppReport1.get();
    ppReport2 = m_core->ppReport2.get();

    // Has to come first: the lines below and connectEvents dereference the controls made here.
    createControls();
    DBLookupComboBox1->setModel(Q_Empresa->model());
    DBLookupComboBox1->setModelColumn(1);   // RAZAO_SOCIAL
    // The drop-down list takes a column only while the model has it, and
    // the company list has no columns until it opens: set it again then,
    // or the list shows a column of nothing, zero rows high.
    connect(Q_Empresa->model(), &QAbstractItemModel::modelReset, DBLookupComboBox1,
            [this] { DBLookupComboBox1->setModelColumn(1); });
    // Connected last, so the initial values and checks set in createControls run none of the
    // window's handlers. Any state a handler would have set has to be set by hand there, as with
    // the disabled edtFaixas.
    connectEvents();
}

TF_RelAcompanhamentoAdiantFornec::~TF_RelAcompanhamentoAdiantFornec() = default;

// --- controls --------------------------------------------------------------------

QLabel *TF_RelAcompanhamentoAdiantFornec::caption(const QString &name, const QString &text, int yCampo, int xCampo)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(name);
    constexpr int width = 110;
    // The caption is placed from its field's left edge, so moving a field means passing the same x
    // to both.
    l->setGeometry(xCampo - 5 - width, yCampo, width, AlturaCampo);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel *TF_RelAcompanhamentoAdiantFornec::nameLabel(const QString &name, int x, int y)
{
    auto *l = new QLabel(QStringLiteral("< Todos >"), this);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setPalette(navy(l->palette()));
    // The label fills the rest of the window up to a margin of 6 pixels, counted from the width of
    // 507 given in the constructor: at x = 218 it is 283 wide and ends at 501. Changing the
    // window's width means changing this number too.
    l->setGeometry(x, y, 507 - 6 - x, AlturaCampo);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QToolButton *TF_RelAcompanhamentoAdiantFornec::lookupButton(const QString &name, int x, int y)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setAutoRaise(true);
    // A click on the button does not take the focus from the field being edited, so that field's
    // exit check does not start by itself; the click handler has to move the focus. It also keeps
    // the buttons out of the tab order.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(tr("Consulta ..."));
    b->setIcon(advances::lookupGlyph());
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setGeometry(x, y, 20, 20);
    return b;
}

void TF_RelAcompanhamentoAdiantFornec::createControls()
{
    // Makes a right-aligned whole-number field that starts at 0. The separator is on by default; a
    // field that must read without it turns it off after the call.
    auto numero = [this](const QString &name, int x, int y, int w) {
        auto *e = new TNumEdit(this);
        e->setObjectName(name);
        e->setDecimals(0);
        e->setAlignment(Qt::AlignRight);
        e->setShowSeparator(true);
        e->setValue(0);
        e->setGeometry(x, y, w, AlturaCampo);
        return e;
    };
    auto data = [this](const QString &name, int x, int y) {
        auto *d = new TDateEdit(this);
        d->setObjectName(name);
        d->setGeometry(x, y, 113, AlturaCampo);
        return d;
    };

    // Company.
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setGeometry(ColunaCampos, 65, 311, AlturaCampo);
    Label1 = caption(QStringLiteral("Label1"), tr("Empresa"), 65, ColunaCampos);

    // Period.
    cxDateEdit1 = data(QStringLiteral("cxDateEdit1"), ColunaCampos, 90);
    Label2 = caption(QStringLiteral("Label2"), tr("Período"), 90, ColunaCampos);
    Label4 = new QLabel(tr(" a "), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(244, 90, 18, AlturaCampo);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cxDateEdit2 = data(QStringLiteral("cxDateEdit2"), 263, 90);

    // Supplier, commitment, sales order: field, lookup button, name.
    edtFornecedor = numero(QStringLiteral("edtFornecedor"), ColunaCampos, 114, 67);
    Label5 = caption(QStringLiteral("Label5"), tr("Fornecedor"), 114, ColunaCampos);
    SpeedButton2 = lookupButton(QStringLiteral("SpeedButton2"), 194, 114);
    Label3 = nameLabel(QStringLiteral("Label3"), 218, 114);

    NumEdit2 = numero(QStringLiteral("NumEdit2"), ColunaCampos, 139, 67);
    Label6 = caption(QStringLiteral("Label6"), tr("Conta Contábil"), 139, ColunaCampos);
    SpeedButton1 = lookupButton(QStringLiteral("SpeedButton1"), 194, 139);
    Label7 = nameLabel(QStringLiteral("Label7"), 218, 139);

    edtOrdemVenda = numero(QStringLiteral("edtOrdemVenda"), ColunaCampos, 163, 67);
    Label8 = caption(QStringLiteral("Label8"), tr("Ordem de Venda"), 163, ColunaCampos);
    BOrdemVenda = lookupButton(QStringLiteral("BOrdemVenda"), 194, 163);
    lblOrdemVenda = nameLabel(QStringLiteral("lblOrdemVenda"), 218, 163);

    // Purchase order: year and number share one label.
    edtAnoOrdemCompra = numero(QStringLiteral("edtAnoOrdemCompra"), ColunaCampos, 186, 38);
    // A year reads "2026", never "2.026".
    edtAnoOrdemCompra->setShowSeparator(false);
    Label9 = caption(QStringLiteral("Label9"), tr("Ordem de Compra"), 186, ColunaCampos);
    // Starts one pixel after the year field (125 + 38 = 163) and ends at 223, which is why this
    // row's button and name sit further right than those of the rows above.
    edtNumeroOrdemCompra = numero(QStringLiteral("edtNumeroOrdemCompra"), 164, 186, 59);
    bOrdemCompra = lookupButton(QStringLiteral("bOrdemCompra"), 225, 186);
    lblOrdemCompra = nameLabel(QStringLiteral("lblOrdemCompra"), 249, 186);

    cxDateEdit3 = data(QStringLiteral("cxDateEdit3"), 124, 210);
    Label10 = caption(QStringLiteral("Label10"), tr("Data Base"), 210, 124);

    // Which advances.
    cxCheckBox1 = new QCheckBox(tr("Pendentes"), this);
    cxCheckBox1->setObjectName(QStringLiteral("cxCheckBox1"));
    cxCheckBox1->setGeometry(ColunaCampos, 235, 85, AlturaCampo);
    cxCheckBox1->setChecked(true);
    cxCheckBox2 = new QCheckBox(tr("Compensados"), this);
    cxCheckBox2->setObjectName(QStringLiteral("cxCheckBox2"));
    cxCheckBox2->setGeometry(212, 235, 110, AlturaCampo);
    cxCheckBox2->setChecked(false);
    Label11 = caption(QStringLiteral("Label11"), tr("Adiantamentos"), 235, ColunaCampos);

    // Listing kind, in its own borderless panel.
    pnlopcao = new QFrame(this);
    pnlopcao->setObjectName(QStringLiteral("pnlopcao"));
    pnlopcao->setFrameShape(QFrame::NoFrame);
    pnlopcao->setGeometry(121, 257, 385, 25);
    // The parent is the panel, so positions are relative to it: 4 here plus the panel's 121 gives
    // 125, in line with the fields above.
    cxRadioButton1 = new QRadioButton(tr("Analítico"), pnlopcao);
    cxRadioButton1->setObjectName(QStringLiteral("cxRadioButton1"));
    cxRadioButton1->setGeometry(4, 2, 85, AlturaCampo);
    cxRadioButton2 = new QRadioButton(tr("Sintético"), pnlopcao);
    cxRadioButton2->setObjectName(QStringLiteral("cxRadioButton2"));
    cxRadioButton2->setGeometry(93, 2, 100, AlturaCampo);
    // The group makes its buttons exclusive. A new listing kind needs its button added here as
    // well as a case in setListing.
    grupoOpcao = new QButtonGroup(this);
    grupoOpcao->setObjectName(QStringLiteral("grupoOpcao"));
    grupoOpcao->addButton(cxRadioButton1);
    grupoOpcao->addButton(cxRadioButton2);
    cxRadioButton3 = new QRadioButton(tr("Por Idade"), pnlopcao);
    cxRadioButton3->setObjectName(QStringLiteral("cxRadioButton3"));
    cxRadioButton3->setGeometry(195, 2, 86, AlturaCampo);
    grupoOpcao->addButton(cxRadioButton3);
    cxRadioButton4 = new QRadioButton(tr("Conciliação"), pnlopcao);
    cxRadioButton4->setObjectName(QStringLiteral("cxRadioButton4"));
    cxRadioButton4->setGeometry(283, 2, 100, AlturaCampo);
    grupoOpcao->addButton(cxRadioButton4);
    cxRadioButton2->setChecked(true);

    // The age buckets' limits, beside the base date they are counted from.
    edtFaixas = new AgeLimitsEdit(this);
    edtFaixas->setObjectName(QStringLiteral("edtFaixas"));
    edtFaixas->setGeometry(346, 210, 150, AlturaCampo);
    // Uses the same conversion as setAgeLimits, so default limits and limits set in code reach the
    // field in one text form.
    edtFaixas->setText(advances::ageing::limitsText(advances::ageing::DefaultLimits));
    // Matches the synthetic listing checked above. The connection that enables the field with
    // cxRadioButton3 does not exist yet, so the starting state is set directly.
    edtFaixas->setEnabled(false);
    lblFaixas = caption(QStringLiteral("lblFaixas"), tr("Faixas (dias)"), 210, 346);
    // Replaces the geometry set by caption. At the usual width of 110 the text would start at 346
    // - 5 - 110 = 231 and cover the end of the base date field, which reaches 237; at 95 it starts
    // at 246 and still ends at 341.
    lblFaixas->setGeometry(246, 210, 95, AlturaCampo);
    Label12 = caption(QStringLiteral("Label12"), tr("Opção"), 259, ColunaCampos);

    // Ordering, directly on the window: a group of its own.
    rbOrdenacaoAlfabetica = new QRadioButton(tr("Alfabética"), this);
    rbOrdenacaoAlfabetica->setObjectName(QStringLiteral("rbOrdenacaoAlfabetica"));
    rbOrdenacaoAlfabetica->setGeometry(ColunaCampos, 286, 88, AlturaCampo);
    rbOrdenacaoNumerica = new QRadioButton(tr("Numérica"), this);
    rbOrdenacaoNumerica->setObjectName(QStringLiteral("rbOrdenacaoNumerica"));
    rbOrdenacaoNumerica->setGeometry(217, 286, 100, AlturaCampo);
    grupoOrdenacao = new QButtonGroup(this);
    grupoOrdenacao->setObjectName(QStringLiteral("grupoOrdenacao"));
    grupoOrdenacao->addButton(rbOrdenacaoAlfabetica);
    grupoOrdenacao->addButton(rbOrdenacaoNumerica);
    rbOrdenacaoNumerica->setChecked(true);
    Label13 = caption(QStringLiteral("Label13"), tr("Ordenação"), 286, ColunaCampos);

    CheckBoxFiltraRede = new QCheckBox(tr("Utiliza Filtro de Fornecedores em Rede"), this);
    CheckBoxFiltraRede->setObjectName(QStringLiteral("CheckBoxFiltraRede"));
    CheckBoxFiltraRede->setGeometry(ColunaCampos, 317, 315, AlturaCampo);
    CheckBoxFiltraRede->setChecked(false);

    // The array is the tab order: each neighbouring pair is linked, 18 links for 19 controls. A
    // new control has to be inserted at its place here. Qt passes over edtFaixas while it is
    // disabled.
    QWidget *ordem[] = {DBLookupComboBox1,  cxDateEdit1,        cxDateEdit2,     edtFornecedor,
                        NumEdit2,           edtOrdemVenda,      edtAnoOrdemCompra, edtNumeroOrdemCompra,
                        cxDateEdit3,        cxCheckBox1,        cxCheckBox2,     cxRadioButton1,
                        cxRadioButton2,     cxRadioButton3,     cxRadioButton4,  edtFaixas,
                        rbOrdenacaoAlfabetica, rbOrdenacaoNumerica, CheckBoxFiltraRede};
    for (size_t i = 1; i < std::size(ordem); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

// Wires one code field to its two handlers, passing the field itself as the Sender. The lambdas
// copy the field and the member pointers because they run long after this call has returned.
void TF_RelAcompanhamentoAdiantFornec::connectCodeField(
    TNumEdit *field, void (TF_RelAcompanhamentoAdiantFornec::*exit)(QObject *),
    void (TF_RelAcompanhamentoAdiantFornec::*keyDown)(QObject *, int, Qt::KeyboardModifiers))
{
    // The exit handler goes through checkOnExit so that a refusal is recorded; key presses below
    // call their handler directly.
    ui::EventGuard::connect(field, &TNumEdit::exited, this,
                        [this, field, exit] { checkOnExit([&] { (this->*exit)(field); }); });
    ui::EventGuard::connect(field, &TNumEdit::keyDown, this,
                        [this, field, keyDown](int key, Qt::KeyboardModifiers shift) {
                            (this->*keyDown)(field, key, shift);
                        });
}

void TF_RelAcompanhamentoAdiantFornec::checkOnExit(const std::function<void()> &check)
{
    // The lambda refers to the caller's check by reference, so it has to run before this method
    // returns and must not be kept for later.
    runExitCheck([&] {
        try {
            check();
        } catch (...) {
            // Set before the rethrow, so that code which moved the focus can tell that the field
            // being left refused. Any exception counts, not just ValidationError. Nothing here
            // clears the flag.
            m_exitRefused = true;
            // A bare throw passes on the same exception with its type intact, so callers can still
            // tell the kinds apart.
            throw;
        }
    });
}

void TF_RelAcompanhamentoAdiantFornec::connectEvents()
{
    // Both report buttons run one handler that tells them apart.
    bindReportButtons([this](QObject *sender) { B_VisualizaClick(sender); });

    connectCodeField(edtFornecedor, &TF_RelAcompanhamentoAdiantFornec::edtFornecedorExit,
                    &TF_RelAcompanhamentoAdiantFornec::edtFornecedorKeyDown);
    connectCodeField(NumEdit2, &TF_RelAcompanhamentoAdiantFornec::NumEdit2Exit,
                    &TF_RelAcompanhamentoAdiantFornec::NumEdit2KeyDown);
    connectCodeField(edtOrdemVenda, &TF_RelAcompanhamentoAdiantFornec::edtOrdemVendaExit,
                    &TF_RelAcompanhamentoAdiantFornec::edtOrdemVendaKeyDown);
    // Of the two purchase order fields, the number is the one wired here; the year has no exit or
    // key handler in this method.
    connectCodeField(edtNumeroOrdemCompra, &TF_RelAcompanhamentoAdiantFornec::edtNumeroOrdemCompraExit,
                    &TF_RelAcompanhamentoAdiantFornec::edtNumeroOrdemCompraKeyDown);

    // The loop variable is captured by value, so each connection keeps its own date field and
    // hands it to the shared handler.
    for (TDateEdit *d : {cxDateEdit1, cxDateEdit2, cxDateEdit3})
        ui::EventGuard::connect(d, &TDateEdit::exited, this, [this, d] { checkOnExit([&] { cxDateEditExit(d); }); });
    ui::EventGuard::connect(edtFaixas, &AgeLimitsEdit::exited, this,
                            [this] { checkOnExit([&] { edtFaixasExit(edtFaixas); }); });
    // The limits belong to the listing by age alone.
    ui::EventGuard::connect(cxRadioButton3, &QRadioButton::toggled, this,
                            [this](bool on) { edtFaixas->setEnabled(on); });

    // The clicked signal's bool is ignored; each handler receives its own button as the Sender.
    ui::EventGuard::connect(SpeedButton2, &QToolButton::clicked, this, [this](bool) { SpeedButton2Click(SpeedButton2); });
    ui::EventGuard::connect(SpeedButton1, &QToolButton::clicked, this, [this](bool) { SpeedButton1Click(SpeedButton1); });
    ui::EventGuard::connect(BOrdemVenda, &QToolButton::clicked, this, [this](bool) { BOrdemVendaClick(BOrdemVenda); });
    ui::EventGuard::connect(bOrdemCompra, &QToolButton::clicked, this, [this](bool) { bOrdemCompraClick(bOrdemCompra); });

    // The combo moves Q_Empresa's cursor to the chosen company.
    ui::EventGuard::connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1, which setCompany uses for an unknown code, leaves the cursor where it
        // is. The other two tests keep the cursor from being moved in a closed query or past its
        // last row.
        if (index >= 0 && Q_Empresa->isOpen() && index < Q_Empresa->recordCount())
            Q_Empresa->moveTo(index);
    });
}

// --- show ------------------------------------------------------------------------

void TF_RelAcompanhamentoAdiantFornec::FormShow(QObject *Sender)
{
    // The company, the three dates and the purchase year are overwritten below, so values for them
    // set in code must come after this call. The result of setCompany is ignored: a default
    // company missing from the list leaves the combo blank.
    TF_Print_Form5::FormShow(Sender);
    Q_Empresa->open();
    const advances::Filters padrao = advances::defaultFilters();
    setCompany(int(padrao.company));
    setPeriod(padrao.start, padrao.end);
    setBaseDate(padrao.base);
    edtAnoOrdemCompra->setValue(padrao.purchaseYear);
}

void TF_RelAcompanhamentoAdiantFornec::loadDefaults()
{
    FormShow(this);
}

// --- filters set in code -------------------------------------------------------------

bool TF_RelAcompanhamentoAdiantFornec::setCompany(int codigo)
{
    // Lets the method be called before the window is shown, when nothing has opened the list yet.
    if (!Q_Empresa->isOpen())
        Q_Empresa->open();
    const int field = Q_Empresa->fieldIndex(QStringLiteral("codigo"));
    for (int row = 0; row < Q_Empresa->recordCount(); ++row) {
        // Compared as 64-bit values, so a stored code too large for an int cannot match by being
        // cut short: 4294967297 does not pass for 1.
        if (Q_Empresa->valueAt(row, field).toLongLong() == codigo) {
            DBLookupComboBox1->setCurrentIndex(row);
            // Needed besides the line above: the combo emits currentIndexChanged just when the
            // index changes, so choosing the row already shown would not move the cursor.
            Q_Empresa->moveTo(row);
            return true;
        }
    }
    // Not among the user's companies: no name shown, the first row
    // ("<Todas>") stays current.
    DBLookupComboBox1->setCurrentIndex(-1);
    // The combo's handler ignores -1, so the cursor has to be moved here; otherwise the previously
    // chosen company would remain current and company() would still return it.
    Q_Empresa->first();
    return false;
}

int TF_RelAcompanhamentoAdiantFornec::company() const
{
    // Narrows the 64-bit code to int; companyCode keeps the full value.
    return int(companyCode());
}

qint64 TF_RelAcompanhamentoAdiantFornec::companyCode() const
{
    // Opening the list changes the query, not the window's own members, which is why a const
    // method can do it.
    if (!Q_Empresa->isOpen())
        Q_Empresa->open();
    return Q_Empresa->value(QStringLiteral("codigo")).toLongLong();
}

void TF_RelAcompanhamentoAdiantFornec::setPeriod(const QDate &inicial, const QDate &final)
{
    // Stores both dates as given. A start later than the end is not refused here but left to
    // checkPeriod.
    cxDateEdit1->setDate(inicial);
    cxDateEdit2->setDate(final);
}

void TF_RelAcompanhamentoAdiantFornec::setBaseDate(const QDate &base)
{
    cxDateEdit3->setDate(base);
}

void TF_RelAcompanhamentoAdiantFornec::setSupplier(double codigo)
{
    edtFornecedor->setValue(codigo);
}

void TF_RelAcompanhamentoAdiantFornec::setSupplierNetwork(bool on)
{
    CheckBoxFiltraRede->setChecked(on);
}

void TF_RelAcompanhamentoAdiantFornec::setCommitment(double codigo)
{
    NumEdit2->setValue(codigo);
}

void TF_RelAcompanhamentoAdiantFornec::setSalesOrder(double id)
{
    edtOrdemVenda->setValue(id);
}

void TF_RelAcompanhamentoAdiantFornec::setPurchaseOrder(double ano, double numero)
{
    // Year and number are written together, so an order never keeps the year of the one before it.
    edtAnoOrdemCompra->setValue(ano);
    edtNumeroOrdemCompra->setValue(numero);
}

void TF_RelAcompanhamentoAdiantFornec::setPending(bool on)
{
    // Independent of setSettled: the two boxes belong to no group, so both or neither can be
    // checked.
    cxCheckBox1->setChecked(on);
}

void TF_RelAcompanhamentoAdiantFornec::setSettled(bool on)
{
    cxCheckBox2->setChecked(on);
}

// False selects the synthetic listing even when the listing by age or the reconciliation was
// chosen; use setListing for those.
void TF_RelAcompanhamentoAdiantFornec::setAnalytic(bool on)
{
    (on ? cxRadioButton1 : cxRadioButton2)->setChecked(true);
}

void TF_RelAcompanhamentoAdiantFornec::setListing(advances::Listing listing)
{
    // Checking one button unchecks the others through grupoOpcao. There is no default case, so a
    // value without a case leaves the choice as it was.
    switch (listing) {
    case advances::Listing::Analytic: cxRadioButton1->setChecked(true); break;
    case advances::Listing::Synthetic: cxRadioButton2->setChecked(true); break;
    // The toggled connection also enables edtFaixas here, and disables it when another listing is
    // chosen.
    case advances::Listing::Ageing: cxRadioButton3->setChecked(true); break;
    case advances::Listing::Reconciliation: cxRadioButton4->setChecked(true); break;
    }
}

void TF_RelAcompanhamentoAdiantFornec::setAgeLimits(const std::vector<int> &limits)
{
    // Writes the limits without choosing the listing they belong to; setListing(Listing::Ageing)
    // is a separate call.
    edtFaixas->setText(advances::ageing::limitsText(limits));
}

// Checks the wanted button instead of passing the flag to one of them: in an exclusive group Qt
// ignores setChecked(false) on the checked button, so unchecking alphabetic would not select
// numeric.
void TF_RelAcompanhamentoAdiantFornec::setAlphabeticOrder(bool on)
{
    (on ? rbOrdenacaoAlfabetica : rbOrdenacaoNumerica)->setChecked(true);
}
