/*
 * Runs the actions of a report window one at a time and steers Enter between its fields. A click
 * on either report button goes through executaGuardado, which takes the focus from the active
 * field, sets BotaoClicado and then runs the handler stored by bindReportButtons. An event filter
 * on the application catches Enter before the focused control does and passes it to FormKeyPress.
 * Preview and the export methods hand their query or report on to a preview window, the window's
 * exporter or a modal dialog. The constructor has to create the buttons before it calls
 * retranslateUi and FormCreate, which use them without a null test.
 */
#include "C_Print_Form5.h"
#include "U_Preview.h"
#include "U_RelatorioExportar.h"

#include "platform/report/Report.h"
#include "platform/ui/EventGuard.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace {

constexpr char16_t Enter = 13;

// An envelope, in the family's two glyph states.
QIcon envelopeGlyph()
{
    auto draw = [](const QColor &line, const QColor &fill) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(line, 1.2));
        p.setBrush(fill);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        // A polyline is not filled, so the flap is a bare line from both top corners down to (8,
        // 9), over the filled body.
        p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)}));
        return pm;
    };
    QIcon icon;
    icon.addPixmap(draw(QColor(0x20, 0x20, 0x50), QColor(0xF2, 0xC1, 0x4E)), QIcon::Normal);
    icon.addPixmap(draw(QColor(0x90, 0x90, 0x90), QColor(0xD8, 0xD8, 0xD8)), QIcon::Disabled);
    return icon;
}

// The character the form's key preview sees for Enter: plain or with
// Shift. Ctrl+Enter types a line feed and Alt chords type nothing.
bool isEnterKey(const QKeyEvent *e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    // Key_Enter is the keypad's key and carries KeypadModifier; that is not tested here, so it
    // counts like Return.
    return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget *parent)
    : TF_Global_Form5(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);

    B_Visualiza = addSpeedButton(QStringLiteral("B_Visualiza"), QString(), QString(), glyph(Glyph::Visualiza));
    B_Imprime = addSpeedButton(QStringLiteral("B_Imprime"), QString(), QString(), glyph(Glyph::Imprime));
    B_Exportar = addSpeedButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                QStringLiteral("Exportar"), glyph(Glyph::Exporta));
    // An explicit hide outlasts the showing of the window: the button stays away until a
    // descendant calls setVisible(true) on it.
    B_Exportar->setVisible(false);
    B_Envia = addSpeedButton(QStringLiteral("B_Envia"), QString(), QString(), envelopeGlyph());
    B_Envia->setVisible(false);
    B_Sair = addSpeedButton(QStringLiteral("B_Sair"), QString(), QString(), glyph(Glyph::Sair));
    ToolButton1 = addToolDivider(QStringLiteral("ToolButton1"));
    // The tool bar frame is white; the buttons lie on it without a face.
    for (QToolButton *b : {B_Visualiza, B_Imprime, B_Exportar, B_Envia, B_Sair})
        b->setAutoFillBackground(false);

    // Connected directly, not through executaGuardado: closing neither takes the focus from the
    // field first nor looks at BotaoClicado.
    ui::EventGuard::connect(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(B_Sair); });

    setWindowTitle(tr("Relatorio"));
    // Must hold the current title before retranslateUi runs, since that method replaces the title
    // only when the two are equal.
    m_baseCaption = windowTitle();
    retranslateUi();

    // Key preview: the form sees the keys of its fields first.
    qApp->installEventFilter(this);

    // The qualified call runs this class's version; a descendant is not constructed yet, so its
    // override could not run from here.
    ui::EventGuard::run([this] { TF_Print_Form5::FormCreate(this); });
}

TF_Print_Form5::~TF_Print_Form5()
{
    // Undoes the constructor's registration with the application before any member of the window
    // is destroyed.
    qApp->removeEventFilter(this);
}

void TF_Print_Form5::retranslateUi()
{
    const QString caption = tr("Relatorio");
    // If the title is still "Relatorio" and the new language gives "Report", the title changes and
    // m_baseCaption follows, so the next switch matches again. A title set by a descendant differs
    // from m_baseCaption and is left alone.
    if (windowTitle() == m_baseCaption)
        setWindowTitle(caption);
    m_baseCaption = caption;

    B_Visualiza->setText(tr("&Visualiza"));
    B_Visualiza->setToolTip(tr("Exibir o relatório em vídeo"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Envia->setText(tr("&Envia"));
    B_Envia->setToolTip(tr("Enviar E-mail"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
}

void TF_Print_Form5::changeEvent(QEvent *event)
{
    // setPalette in the constructor can already send a change event here while the buttons are
    // null; this test keeps such events away from retranslateUi.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    TF_Global_Form5::changeEvent(event);
}

// --- creation and the button guard -------------------------------------------

void TF_Print_Form5::FormCreate(QObject *)
{
    QCoreApplication::processEvents();
    // The buttons' own handlers, as the window was built; a descendant
    // replaces them in its constructor (bindReportButtons).
    EventoVisualizaFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject *sender) { B_ImprimeClick(sender); };
    // The connection leads to ExecutaEventoVisualiza, which reads the stored handler at the time
    // of the click. Rebinding therefore only replaces the member and needs no new connection.
    ui::EventGuard::connect(B_Visualiza, &QToolButton::clicked, this,
                        [this](bool) { ExecutaEventoVisualiza(B_Visualiza); });
    ui::EventGuard::connect(B_Imprime, &QToolButton::clicked, this, [this](bool) { ExecutaEventoImprime(B_Imprime); });
    BotaoClicado = false;
}

// An empty handler is allowed: the click still runs the field's exit check and then does nothing.
void TF_Print_Form5::bindReportButtons(ClickHandler visualiza, ClickHandler imprime)
{
    EventoVisualizaFilho = std::move(visualiza);
    EventoImprimeFilho = std::move(imprime);
}

void TF_Print_Form5::ExecutaEventoVisualiza(QObject *Sender)
{
    executaGuardado(EventoVisualizaFilho, Sender);
}

void TF_Print_Form5::ExecutaEventoImprime(QObject *Sender)
{
    executaGuardado(EventoImprimeFilho, Sender);
}

void TF_Print_Form5::executaGuardado(const ClickHandler &handler, QObject *Sender)
{
    // Comes before the flag is set, so a refused exit check ends the click without leaving
    // BotaoClicado on.
    validateActiveControl();
    // Messages pumped while a report runs can deliver a second click.
    if (BotaoClicado)
        ui::abortSilently();
    BotaoClicado = true;
    // Clears the flag on every way out, also when the handler throws; otherwise both report
    // buttons would refuse each later click. It is created after the test above, so a rejected
    // second click does not clear the flag of the action still running.
    struct Release
    {
        bool &flag;
        ~Release() { flag = false; }
    } release{BotaoClicado};
    const ClickHandler run = handler;   // a handler may rebind the buttons
    if (run)
        run(Sender);
}

void TF_Print_Form5::validateActiveControl()
{
    // This is the window's own focus child, which exists even while another window is active;
    // hadFocus tells the two cases apart.
    QWidget *active = focusWidget();
    if (!active || active == this)
        return;
    const bool hadFocus = active->hasFocus();
    // runExitCheck also sets this flag when the user leaves a field in the ordinary way. Without
    // the reset, such an old failure would end this click.
    m_exitCheckFailed = false;
    // The focus-out event is delivered inside this call, so the field's exit code has run when it
    // returns.
    active->clearFocus();
    QWidget *now = QApplication::focusWidget();
    // After a plain clearFocus no widget of this window has the focus, so finding one there means
    // that the exit code put it back. If the field did not really have the focus, only the failure
    // flag counts.
    const bool refused = m_exitCheckFailed || (hadFocus && now && isAncestorOf(now));
    m_exitCheckFailed = false;
    if (refused)
        ui::abortSilently();
}

void TF_Print_Form5::runExitCheck(const std::function<void()> &check)
{
    try {
        check();
    } catch (...) {
        // The flag tells validateActiveControl about the failure even if the exception is caught
        // on its way out of the focus event.
        m_exitCheckFailed = true;
        throw;
    }
}

// --- other handlers ----------------------------------------------------------

void TF_Print_Form5::FormShow(QObject *)
{
}

void TF_Print_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; FormShow does not run for those.
    if (!event->spontaneous())
        ui::EventGuard::run([this] { FormShow(this); });
}

void TF_Print_Form5::B_VisualizaClick(QObject *)
{
}

void TF_Print_Form5::B_ImprimeClick(QObject *)
{
}

void TF_Print_Form5::B_SairClick(QObject *)
{
    close();
}

void TF_Print_Form5::ToolButton6Click(QObject *)
{
    close();
}

QPrintDialog *TF_Print_Form5::PrintDialog1()
{
    // Dialog and printer are created together and kept, so later calls start from the settings
    // chosen before.
    if (!m_printDialog) {
        m_printer = std::make_unique<QPrinter>();
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
        m_printDialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return m_printDialog;
}

void TF_Print_Form5::B_ConfiguraClick(QObject *)
{
    // The result is not looked at: accepted settings stay in m_printer, and nothing is printed
    // here.
    PrintDialog1()->exec();
}

// Leaving Key as it is lets the control have the Enter; setting it to null makes eventFilter
// swallow it.
void TF_Print_Form5::FormKeyPress(QObject *, QChar &Key)
{
    if (Key != QChar(Enter))
        return;
    QWidget *active = focusWidget();
    if (auto *grid = qobject_cast<QTableView *>(active)) {
        // Next column, back to the first after the last; the grid still
        // gets the Enter.
        QAbstractItemModel *model = grid->model();
        if (!model)
            return;
        const int count = model->columnCount(grid->rootIndex());
        if (count <= 0)
            return;
        const QModelIndex current = grid->currentIndex();
        const int column = current.isValid() ? current.column() : 0;
        const int row = current.isValid() ? current.row() : 0;
        // With 5 columns, column 2 goes to 3 and column 4 back to 0, in the same row. Without a
        // current cell the start counts as row 0, column 0, so the target is column 1.
        const QModelIndex target = model->index(row, column >= count - 1 ? 0 : column + 1, grid->rootIndex());
        // A model without rows has no such cell; setting an invalid index would clear the current
        // one.
        if (target.isValid())
            grid->setCurrentIndex(target);
        return;
    }
    if (qobject_cast<QPlainTextEdit *>(active) || qobject_cast<QTextEdit *>(active))
        return;   // a memo takes the Enter as a new line
    if (qobject_cast<QPushButton *>(active))
        return;   // a push button takes Enter as its click
    // Reached by line edits, tool buttons and also by no active control at all, since the casts
    // above give null for null.
    Key = QChar();
    focusNextChild();
}

bool TF_Print_Form5::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    // isAncestorOf holds only within one window, so a dialog opened over this one keeps its own
    // Enter.
    if (target != this && !isAncestorOf(target))
        return false;
    // Only the first delivery: a key a control ignores travels up to its
    // parents and would come through here again.
    QWidget *focus = QApplication::focusWidget();
    if (focus ? target != focus : target != this)
        return false;
    if (!isEnterKey(static_cast<QKeyEvent *>(event)))
        return false;
    bool consumed = false;
    // consumed is set only after FormKeyPress returns; if that throws, it stays false.
    ui::EventGuard::run([&] {
        QChar key(Enter);
        FormKeyPress(this, key);
        consumed = key.isNull();
    });
    return consumed;
}

void TF_Print_Form5::keyPressEvent(QKeyEvent *event)
{
    // A report window has no Escape short cut: the dialog's own Escape
    // (reject) must not close it either.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepting the event also keeps it from travelling on to a parent widget.
        event->accept();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

// --- preview and exports -------------------------------------------------------

void TF_Print_Form5::Preview(QObject *, rpt::Report *report)
{
    auto F_Preview = std::make_unique<TF_Preview>(this);
    F_Preview->setExport(previewExport(report));
    // Runs after setExport and before Execute, so an override gets a preview that is already set
    // up but not yet showing the report.
    previewOpening(*F_Preview, report);
    F_Preview->Execute(report);
}

void TF_Print_Form5::previewOpening(TF_Preview &, rpt::Report *)
{
}

forms::PreviewExport TF_Print_Form5::previewExport(rpt::Report *)
{
    // Uses the title at the time of the call, so a caption set by a descendant or changed by a
    // language switch shows in the proposed name.
    return forms::PreviewExport(forms::PreviewExport::fileNameFor(windowTitle(), QString()), {});
}

void TF_Print_Form5::exportar_excel(db::Query *Q_Registro, const QString &caminho, int NumeroTotalColunas)
{
    m_exporter.exportar_excel(Q_Registro, caminho, NumeroTotalColunas);
}

void TF_Print_Form5::exportar_excel2(db::Query *Q_Registro, const QString &caminho)
{
    m_exporter.exportar_excel2(Q_Registro, caminho);
}

void TF_Print_Form5::exportar_pdf(rpt::Report *ppRelatorio, const QString &caminho)
{
    m_exporter.exportar_pdf(ppRelatorio, caminho);
}

void TF_Print_Form5::exportar_relatorio(db::Query *Q_Registro, rpt::Report *ppRelatorio, int NumeroTotalColunas)
{
    auto F_RelatorioExportar = std::make_unique<TF_RelatorioExportar>(this);
    // The dialog gets bare pointers, set before exec because exec returns only when it closes. The
    // caller keeps the query and the report alive until then.
    F_RelatorioExportar->Q_Registro = Q_Registro;
    F_RelatorioExportar->ppRelatorio = ppRelatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar->exec();
}
