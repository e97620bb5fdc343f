/*
 * Shows a report in a modal window with paging, zoom, an outline, printing and export. Execute()
 * gives the report to the viewer and opens the window, but the report runs only when the page
 * field gets the focus and NumEdit1Enter calls generate(). After that the viewer holds the state:
 * buttons, keys and menu items call it, and its signals bring back the page number, status text,
 * outline and export availability. Executed records whether the report has run; showing the window
 * or a failed run clears it. An application-wide event filter sees the window's keys before its
 * fields do.
 */
#include "U_Preview.h"
#include "C_Form5.h"
#include "C_Global_Form5.h"
#include "NumEdit.h"

#include "platform/report_view/OutlineView.h"
#include "platform/report_view/PageViewer.h"
#include "platform/report/Report.h"
#include "platform/ui/EventGuard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The zoom box's items that fit the page rather than give a percentage.
constexpr int ZoomPageWidth = -1;
// Both fits are negative, so they cannot be mistaken for a percentage kept in the same item data.
constexpr int ZoomWholePage = -2;

enum class Arrow { First, Prior, Next, Last };

// Paging glyphs: a triangle, with a bar for the first and last page.
QIcon arrowGlyph(Arrow which)
{
    auto draw = [which](const QColor &ink) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const bool left = which == Arrow::First || which == Arrow::Prior;
        QPainterPath tri;
        // The tip sits at mid height, y 8, and the base runs from y 3 to 13. The bar for the first
        // or last page is two pixels wide and touches the tip.
        if (left) {
            tri.moveTo(4, 8);
            tri.lineTo(12, 3);
            tri.lineTo(12, 13);
        } else {
            tri.moveTo(12, 8);
            tri.lineTo(4, 3);
            tri.lineTo(4, 13);
        }
        tri.closeSubpath();
        p.drawPath(tri);
        if (which == Arrow::First)
            p.drawRect(QRectF(2, 3, 2, 10));
        if (which == Arrow::Last)
            p.drawRect(QRectF(12, 3, 2, 10));
        return pm;
    };
    QIcon icon;
    // Supplying both pixmaps makes the disabled look this grey instead of one the style derives
    // from the blue.
    icon.addPixmap(draw(QColor(0x1F, 0x3F, 0x8F)), QIcon::Normal);
    icon.addPixmap(draw(QColor(0xA8, 0xA8, 0xA8)), QIcon::Disabled);
    return icon;
}

QToolButton *pagingButton(QWidget *parent, const QString &name, const QString &hint, Arrow arrow)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(arrowGlyph(arrow));
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    // A click must not take the focus from the page field: leaving the field emits exited, and
    // NumEdit1Exit would first go to the number standing in it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(25, 25);
    return b;
}

QFrame *groupPanel(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

QLabel *groupLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    label->setPalette(pal);
    return label;
}

} // namespace

// Builds the widgets first, then the tab order, the menu and last the connections, so the starting
// values set on the fields reach no handler.
TF_Preview::TF_Preview(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    // These flags replace the usual dialog ones, giving the window minimize and maximize buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setFont(TF_Global_Form5::formFont());
    setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // --- tool bar --------------------------------------------------------------
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    // The selector names the frame itself; a bare rule would also draw the border on the widgets
    // inside it.
    ToolBar1->setStyleSheet(QStringLiteral("#ToolBar1 { border-bottom: 1px solid palette(mid); }"));
    layout->addWidget(ToolBar1);
    auto *bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 3);
    bar->setSpacing(2);

    auto bigButton = [this](const QString &name, const QString &caption, const QString &hint,
                            TF_Global_Form5::Glyph g) {
        QToolButton *b = TF_Global_Form5::createSpeedButton(ToolBar1, name, caption, hint, TF_Global_Form5::glyph(g));
        b->setFixedSize(65, 50);
        b->setIconSize(QSize(16, 16));
        return b;
    };
    B_Sair = bigButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                       TF_Global_Form5::Glyph::Sair);
    B_Imprime = bigButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                          QStringLiteral("Imprimir o relatório"), TF_Global_Form5::Glyph::Imprime);
    B_Exporta = bigButton(QStringLiteral("B_Exporta"), QStringLiteral("E&xporta"),
                          QStringLiteral("Salvar o relatório em arquivo (PDF, planilha ou CSV)"),
                          TF_Global_Form5::Glyph::Exporta);
    // There is nothing to export until the run is complete; enableExport() switches this button
    // and its menu item together.
    B_Exporta->setEnabled(false);
    bar->addWidget(B_Sair);
    bar->addWidget(B_Imprime);
    bar->addWidget(B_Exporta);

    ToolButton7 = new QFrame(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFrameShape(QFrame::VLine);
    ToolButton7->setFrameShadow(QFrame::Sunken);
    ToolButton7->setFixedWidth(8);
    bar->addWidget(ToolButton7);

    Panel4 = new QFrame(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    bar->addWidget(Panel4);
    bar->addStretch(1);
    auto *groups = new QHBoxLayout(Panel4);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(4);

    // Paging group. The page field is created first: it is first in tab
    // order and takes the focus when the window opens.
    Panel2 = groupPanel(Panel4, QStringLiteral("Panel2"));
    groups->addWidget(Panel2);
    auto *paging = new QVBoxLayout(Panel2);
    paging->setContentsMargins(4, 1, 4, 2);
    paging->setSpacing(1);
    Label2 = groupLabel(Panel2, QStringLiteral("Label2"), QStringLiteral("Paginação"));
    paging->addWidget(Label2);
    auto *pagingRow = new QHBoxLayout;
    pagingRow->setSpacing(1);
    paging->addLayout(pagingRow);

    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setFixedSize(34, 24);
    NumEdit1->setAlignment(Qt::AlignHCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    // A starting number only; ppViewer1PageChange replaces it whenever the viewer reports a page
    // change.
    NumEdit1->setValue(1);
    QFont pageFont = NumEdit1->font();
    pageFont.setBold(true);
    pageFont.setPixelSize(13);
    NumEdit1->setFont(pageFont);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));

    SpeedButton3 = pagingButton(Panel2, QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"), Arrow::First);
    SpeedButton4 = pagingButton(Panel2, QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"), Arrow::Prior);
    SpeedButton5 = pagingButton(Panel2, QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"), Arrow::Next);
    SpeedButton6 = pagingButton(Panel2, QStringLiteral("SpeedButton6"), QStringLiteral("Última página"), Arrow::Last);
    pagingRow->addWidget(SpeedButton3);
    pagingRow->addWidget(SpeedButton4);
    pagingRow->addWidget(NumEdit1);
    pagingRow->addWidget(SpeedButton5);
    pagingRow->addWidget(SpeedButton6);

    // Zoom group.
    Panel3 = groupPanel(Panel4, QStringLiteral("Panel3"));
    groups->addWidget(Panel3);
    auto *zoom = new QVBoxLayout(Panel3);
    zoom->setContentsMargins(4, 1, 4, 2);
    zoom->setSpacing(1);
    Label3 = groupLabel(Panel3, QStringLiteral("Label3"), QStringLiteral("Zoom"));
    zoom->addWidget(Label3);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // Each item carries its zoom: a percentage, or one of the two fits.
    AdrockComboBox1->addItem(QStringLiteral("Largura da Página"), ZoomPageWidth);
    AdrockComboBox1->addItem(QStringLiteral("Página Inteira"), ZoomWholePage);
    AdrockComboBox1->addItem(QStringLiteral("Tamanho Normal"), 100);
    // 100 appears here as well as under "Tamanho Normal"; both items carry the same value and zoom
    // alike.
    for (int percent : {10, 25, 50, 75, 100, 150})
        AdrockComboBox1->addItem(QStringLiteral("%1%").arg(percent), percent);
    // 124 px unless this machine's font needs more for the longest item.
    AdrockComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Measured after the items are added, because the size hint depends on the longest of them.
    AdrockComboBox1->setFixedWidth(qMax(124, AdrockComboBox1->sizeHint().width()));
    zoom->addWidget(AdrockComboBox1);

    // --- viewer --------------------------------------------------------------------
    ppViewer1 = new rpt::PageViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setFrameShape(QFrame::NoFrame);
    ppViewer1->setBackgroundRole(QPalette::Dark);
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setDeadSpace(30);
    // Must agree with item 0 of the zoom box, which FormShow selects without applying it.
    ppViewer1->setZoomSetting(rpt::PageViewer::ZoomSetting::PageWidth);
    ppOutline1 = new rpt::OutlineView(this);
    ppOutline1->setObjectName(QStringLiteral("ppOutline1"));
    // The outline stays hidden until Indice1Click shows it, and refreshOutline loads nothing into
    // it before then.
    ppOutline1->hide();
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Dragging the handle cannot squeeze a pane to nothing, so the outline is hidden only through
    // its menu item.
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(ppOutline1);
    Splitter1->addWidget(ppViewer1);
    Splitter1->setStretchFactor(0, 0);
    // Only the viewer has a stretch factor, so it takes the extra width when the window grows.
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({240, 800});
    layout->addWidget(Splitter1, 1);

    // --- status line -----------------------------------------------------------------
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    layout->addWidget(Panel1);
    auto *status = new QHBoxLayout(Panel1);
    status->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    QPalette statusPal = L_Status->palette();
    statusPal.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(statusPal);
    status->addWidget(L_Status, 1);

    setTabOrder(NumEdit1, AdrockComboBox1);
    setTabOrder(AdrockComboBox1, ppViewer1);
    setTabOrder(ppViewer1, ppOutline1);

    // --- pop-up menu -------------------------------------------------------------------
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Creates one menu entry with its short cut. eventFilter names these actions one by one, so a
    // new entry with a short cut must be added to its list too.
    auto item = [this](const char *name, const QString &caption, const QKeySequence &shortcut) {
        QAction *a = PopupMenu1->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        // The short cut lives while the action sits on a widget of this
        // window; the pop-up menu alone is a window of its own.
        addAction(a);
        return a;
    };
    Imprime1 = item("Imprime1", QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    Exporta1 = item("Exporta1", QStringLiteral("Exporta ..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    Exporta1->setEnabled(false);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = item("Irparapgina1", QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item("Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Indice1 = item("Indice1", QStringLiteral("Índice"), QKeySequence(Qt::Key_F9));
    Indice1->setCheckable(true);
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    Sair1 = item("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position inside this window, while a pop-up is placed in screen
    // coordinates.
    ui::EventGuard::connect(this, &QWidget::customContextMenuRequested, this,
                        [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });

    // --- events --------------------------------------------------------------------------
    ui::EventGuard::connect(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(B_Sair); });
    ui::EventGuard::connect(B_Imprime, &QToolButton::clicked, this, [this](bool) { B_ImprimeClick(B_Imprime); });
    ui::EventGuard::connect(B_Exporta, &QToolButton::clicked, this, [this](bool) { B_ExportaClick(B_Exporta); });
    ui::EventGuard::connect(Exporta1, &QAction::triggered, this, [this](bool) { B_ExportaClick(Exporta1); });
    ui::EventGuard::connect(SpeedButton3, &QToolButton::clicked, this, [this](bool) { SpeedButton3Click(SpeedButton3); });
    ui::EventGuard::connect(SpeedButton4, &QToolButton::clicked, this, [this](bool) { SpeedButton4Click(SpeedButton4); });
    ui::EventGuard::connect(SpeedButton5, &QToolButton::clicked, this, [this](bool) { SpeedButton5Click(SpeedButton5); });
    ui::EventGuard::connect(SpeedButton6, &QToolButton::clicked, this, [this](bool) { SpeedButton6Click(SpeedButton6); });
    ui::EventGuard::connect(NumEdit1, &TNumEdit::entered, this, [this] { NumEdit1Enter(NumEdit1); });
    ui::EventGuard::connect(NumEdit1, &TNumEdit::exited, this, [this] { NumEdit1Exit(NumEdit1); });
    ui::EventGuard::connect(NumEdit1, &TNumEdit::keyDown, this,
                        [this](int key, Qt::KeyboardModifiers mods) { NumEdit1KeyDown(NumEdit1, key, mods); });
    // Only a choice of the user zooms; selecting an item in code does not.
    ui::EventGuard::connect(AdrockComboBox1, &QComboBox::activated, this,
                        [this](int) { AdrockComboBox1Change(AdrockComboBox1); });
    ui::EventGuard::connect(ppViewer1, &rpt::PageViewer::pageChanged, this, [this] { ppViewer1PageChange(ppViewer1); });
    ui::EventGuard::connect(ppViewer1, &rpt::PageViewer::statusChanged, this,
                        [this](const QString &) { ppViewer1StatusChange(ppViewer1); });
    // The outline is whole once the last page is laid out.
    ui::EventGuard::connect(ppViewer1, &rpt::PageViewer::generated, this, [this] {
        // Done here as well as in NumEdit1Enter, since pages can still be laid out after
        // generate() has returned.
        refreshOutline();
        enableExport();
    });
    // A run that fails after its first page: the viewer is empty again, the
    // error goes where every error of the window goes, and entering the
    // page field runs the report again.
    ui::EventGuard::connect(ppViewer1, &rpt::PageViewer::generationFailed, this, [this] {
        // Without this reset NumEdit1Enter would take the failed run for a finished one and return
        // at once.
        Executed = false;
        enableExport();
        // The error was stored by the viewer during the run; rethrowing it inside this guarded
        // handler reports it like one thrown here.
        if (std::exception_ptr error = ppViewer1->takeError())
            std::rethrow_exception(error);
    });
    ui::EventGuard::connect(Imprime1, &QAction::triggered, this, [this](bool) { Imprime1Click(Imprime1); });
    ui::EventGuard::connect(Irparapgina1, &QAction::triggered, this, [this](bool) { Irparapgina1Click(Irparapgina1); });
    ui::EventGuard::connect(Zoom1, &QAction::triggered, this, [this](bool) { Zoom1Click(Zoom1); });
    ui::EventGuard::connect(Indice1, &QAction::triggered, this, [this](bool) { Indice1Click(Indice1); });
    ui::EventGuard::connect(ppOutline1, &rpt::OutlineView::nodeActivated, this,
                        [this](int pageNo, double yMm) { ppOutline1NodeClick(pageNo, yMm); });
    ui::EventGuard::connect(Sair1, &QAction::triggered, this, [this](bool) { Sair1Click(Sair1); });

    // The menu's short cuts come before the keys a field keeps for itself
    // (Ctrl+Z is the edit's undo).
    qApp->installEventFilter(this);
    TF_Single_Form5::leaveEscapeToOpenPopups();
    // This is the size the window falls back to when the user restores it, since Execute opens it
    // maximized.
    resize(800, 600);
}

TF_Preview::~TF_Preview()
{
    // The application outlives this window, so the filter is taken off before the base classes
    // tear down the child widgets.
    qApp->removeEventFilter(this);
}

void TF_Preview::Execute(rpt::Report *Report)
{
    // The report must be in place before exec(), because showing the window can focus the page
    // field, and that starts the run.
    ppViewer1->setReport(Report);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Blocks until the window is closed, while the viewer and the handlers work from the nested
    // event loop.
    exec();
}

void TF_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimized window
    // returns. Running FormShow then would clear Executed, and the next visit to the page field
    // would run the report again.
    if (!event->spontaneous())
        ui::EventGuard::run([this] { FormShow(this); });
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    // Two kinds of event matter. A key press may turn the page; a ShortcutOverride comes before it
    // and asks whether the focused widget wants the key for itself instead of letting a short cut
    // have it.
    const bool press = event->type() == QEvent::KeyPress;
    // Key events also pass through window objects that are not widgets; this test is what makes
    // the cast below valid.
    if ((!press && event->type() != QEvent::ShortcutOverride) || !watched->isWidgetType())
        return false;
    // Keys meant for another window, such as the export's save dialog, must pass untouched.
    auto *target = static_cast<QWidget *>(watched);
    // An open pop-up (the zoom list) takes its keys first.
    if (target->window() != this || QApplication::activePopupWidget())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (press) {
        // A key that pagingKey accepts ends here and never reaches the focused widget; any other
        // goes on to it. Starting from false lets the key through when no answer was obtained.
        bool paged = false;
        ui::EventGuard::run([&] { paged = ppViewer1->pagingKey(key->key(), key->modifiers()); });
        return paged;
    }
    // Key and modifiers are compared as a whole, so Ctrl+Z matches Zoom1 but Ctrl+Shift+Z does
    // not. Returning true keeps the event from the edit, which would otherwise accept it as its
    // undo.
    const QKeySequence pressed(key->keyCombination());
    for (const QAction *a : {Imprime1, Exporta1, Irparapgina1, Zoom1, Indice1, Sair1})
        if (a->shortcut() == pressed)
            return true;   // not overridden: the short cut runs
    return false;
}

// --- handlers ----------------------------------------------------------------------

void TF_Preview::FormShow(QObject *)
{
    // Each new showing counts as a new run, so the next entry into the page field generates the
    // report again.
    Executed = false;
    // The viewer starts at page width; the box shows it without zooming.
    AdrockComboBox1->setCurrentIndex(0);
}

void TF_Preview::NumEdit1Enter(QObject *)
{
    // The field gets the focus many times, through Ctrl+G, a click or a zoom choice, but the
    // report should run only for the first.
    if (Executed)
        return;
    ppViewer1->generate();
    // Set only after generate() returns, so an exception from it leaves the flag false and the
    // next entry tries again.
    Executed = true;
    refreshOutline();
}

void TF_Preview::NumEdit1Exit(QObject *)
{
    // The value as text, read back as a whole number: a fraction fails.
    const QString text = QLocale().toString(NumEdit1->value(), 'g', 15).remove(QLocale().groupSeparator());
    bool ok = false;
    // Under a comma locale 1234 is formatted as "1.234", loses its separator and reads as 1234,
    // while 2.5 becomes "2,5" and is refused. toInt also refuses numbers too large for an int.
    const int page = text.toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(text).toStdString());
    // No page limits are checked here; the number is passed to the viewer as it stands.
    ppViewer1->gotoPage(page);
}

void TF_Preview::NumEdit1KeyDown(QObject *, int Key, Qt::KeyboardModifiers Shift)
{
    // Either Enter key goes to the page while the focus stays in the field. Other keys are tried
    // as paging keys first and as scrolling keys only if paging declines them.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        NumEdit1Exit(NumEdit1);
    else if (!ppViewer1->pagingKey(Key, Shift))
        ppViewer1->scrollKey(Key);
}

void TF_Preview::ppViewer1PageChange(QObject *)
{
    // Any move of the viewer, by button, key or outline, ends up here and overwrites what was
    // typed. Setting the value does not emit exited, so it starts no second jump.
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange(QObject *)
{
    L_Status->setText(ppViewer1->statusText());
}

// The four paging handlers leave the page field alone; the new number comes back through
// ppViewer1PageChange.
void TF_Preview::SpeedButton3Click(QObject *)
{
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click(QObject *)
{
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click(QObject *)
{
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click(QObject *)
{
    ppViewer1->lastPage();
}

void TF_Preview::AdrockComboBox1Change(QObject *)
{
    // The item's data decides, not its caption: -1 and -2 choose a fit, and 75 sets 75 percent.
    // With no item selected the data is invalid and the zoom stays as it is.
    const QVariant zoom = AdrockComboBox1->currentData();
    if (zoom == ZoomPageWidth)
        ppViewer1->setZoomSetting(rpt::PageViewer::ZoomSetting::PageWidth);
    else if (zoom == ZoomWholePage)
        ppViewer1->setZoomSetting(rpt::PageViewer::ZoomSetting::WholePage);
    else if (zoom.isValid())
        ppViewer1->setZoomPercentage(zoom.toInt());
    // Back in the page field, the keyboard pages and scrolls again instead of stepping through the
    // zoom list.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick(QObject *)
{
    ppViewer1->print();
}

void TF_Preview::setExport(forms::PreviewExport exporter)
{
    // The new exporter replaces the old one with its proposed name and row writer, so it should be
    // set before the user exports; otherwise B_ExportaClick makes one that knows only PDF.
    m_export = std::move(exporter);
}

void TF_Preview::enableExport()
{
    // The presence of pages is the sole test, so the same call enables export after a finished run
    // and disables it after a failed one.
    const bool complete = ppViewer1->pages() != nullptr;
    B_Exporta->setEnabled(complete);
    Exporta1->setEnabled(complete);
}

void TF_Preview::B_ExportaClick(QObject *)
{
    // Asked for again at the click, because the pages are dereferenced below and the enabled state
    // alone does not provide them.
    const auto pages = ppViewer1->pages();
    if (!pages)
        return;
    // With no exporter set, the window title becomes the file name and the empty row writer limits
    // the dialog to PDF. The exporter is kept, so the next click finds its name and reuses its
    // dialog.
    if (m_export.baseName().isEmpty())
        m_export = forms::PreviewExport(forms::PreviewExport::fileNameFor(windowTitle(), QString()), {});
    // The report's name becomes the title handed to the PDF device; without a report it is empty.
    const QString report = ppViewer1->report() ? ppViewer1->report()->name : QString();
    // An empty result means the user cancelled, and the status line keeps its text. A failed write
    // throws and skips the status line too.
    const QString saved = m_export.save(this, *pages, report);
    if (!saved.isEmpty())
        L_Status->setText(QStringLiteral("Salvo em %1").arg(QDir::toNativeSeparators(saved)));
}

void TF_Preview::B_SairClick(QObject *)
{
    close();
}

void TF_Preview::Imprime1Click(QObject *)
{
    // Going through the button keeps one path for both: a disabled button ignores click(), and
    // then the menu item does nothing either.
    B_Imprime->click();
}

void TF_Preview::Sair1Click(QObject *)
{
    B_Sair->click();
}

void TF_Preview::Irparapgina1Click(QObject *)
{
    // Only moves the focus. The jump follows when the user presses Enter or leaves the field with
    // an accepted number.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::Zoom1Click(QObject *)
{
    // Moving away from the page field can emit exited, so a number typed there is applied before
    // the zoom is chosen.
    AdrockComboBox1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::Indice1Click(QObject *)
{
    // Visibility is the reference, not the check mark, which Qt has already flipped by the time
    // this runs.
    const bool show = !ppOutline1->isVisible();
    // The width is noted while the outline is still shown, so the next showing can restore what
    // the user had dragged.
    if (!show)
        m_outlineWidth = ppOutline1->width();
    ppOutline1->setVisible(show);
    Indice1->setChecked(show);
    if (show) {
        const int total = Splitter1->width() - Splitter1->handleWidth();
        // The outline gets at least 120 pixels and at most half the room: with 1000 available, a
        // remembered 700 becomes 500. With 200 available, half would be 100, so the inner max
        // lifts the upper bound to 120; std::clamp needs it not to be below the lower one.
        const int width = std::clamp(m_outlineWidth, 120, std::max(120, total / 2));
        // The viewer gets the remainder, held at zero when the window is narrower than the
        // outline's minimum.
        Splitter1->setSizes({width, std::max(0, total - width)});
    }
    // Needed after showing, because a hidden outline is skipped by refreshOutline and may hold old
    // pages or none.
    refreshOutline();
}

void TF_Preview::ppOutline1NodeClick(int PageNo, double YMm)
{
    ppViewer1->gotoPosition(PageNo, YMm);
}

void TF_Preview::refreshOutline()
{
    // Comparing the page sets avoids loading the same one twice, so the function can be called
    // freely after any event that might have changed them.
    if (ppOutline1->isVisible() && ppOutline1->pages() != ppViewer1->pages())
        ppOutline1->setPages(ppViewer1->pages());
}

void TF_Preview::SpeedButton1Click(QObject *)
{
    ppViewer1->print();
}

void TF_Preview::SpeedButton2Click(QObject *)
{
    close();
}
