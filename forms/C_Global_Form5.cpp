/*
 * Builds the bare window that the forms start from: a white tool bar strip with a bevel under it,
 * at the top of a vertical layout that descendants extend. The constructor leaves a stretch as the
 * tool bar's last item; addSpeedButton and addToolDivider insert just before it, so items line up
 * from the left in call order. Button pictures are painted in code: glyph() has each one drawn
 * once per colour set and packs both into an icon, which SpeedButton paints together with its
 * caption. A window not marked sizeable has its size frozen in showEvent.
 */
#include <QStyle>
#include <qdrawutil.h>
#include "C_Global_Form5.h"
#include "platform/base/FontSubstitutes.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The coordinates in drawGlyph are written for a 16 x 16 canvas and are not scaled, so a change
// here alone would crop the pictures or leave an empty margin.
constexpr int GlyphSize = 16;

// The palette entry alone is not enough: a plain child widget lets its parent show through unless
// it fills its own background, hence the auto-fill flag.
void whiteBackground(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The glyphs are drawn in one colour scheme for the normal state and in
// greys for the disabled one (the two states of the family's buttons).
struct Ink
{
    QColor line;
    QColor fill;
    QColor accent;
};

// Draws on a 16 x 16 grid. Most outlines sit on half coordinates, the centres of pixels, which
// keeps thin antialiased lines crisp. The pen and brush are left as the last step set them, so
// each glyph needs a fresh painter, as glyphPixmap gives it.
void drawGlyph(QPainter &p, TF_Global_Form5::Glyph which, const Ink &ink)
{
    using G = TF_Global_Form5::Glyph;
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(ink.line, 1.2);
    p.setPen(pen);
    switch (which) {
    case G::Sair: {
        // A door with an arrow leaving it.
        p.setBrush(ink.fill);
        p.drawRect(QRectF(2.5, 1.5, 7, 13));
        p.setPen(QPen(ink.accent, 2));
        p.drawLine(QPointF(6, 8), QPointF(14, 8));
        QPainterPath head;
        head.moveTo(15, 8);
        head.lineTo(11.5, 4.5);
        head.lineTo(11.5, 11.5);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ink.accent);
        p.drawPath(head);
        break;
    }
    case G::Localiza: {
        // A magnifying glass.
        p.setBrush(ink.fill);
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.setPen(QPen(ink.accent, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
        break;
    }
    case G::Detalhe: {
        // A sheet with lines of text.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        p.setPen(QPen(ink.accent, 1));
        // Runs for y = 4, 6, 8, 10 and 12, which gives five lines at 4.5 to 12.5, inside the sheet
        // that spans 1.5 to 14.5.
        for (int y = 4; y <= 12; y += 2)
            p.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
        break;
    }
    case G::Imprime: {
        // A printer with a sheet coming out.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(ink.fill);
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(ink.accent);
        p.drawRect(QRectF(12, 8, 1.5, 1.5));
        break;
    }
    case G::Grafico: {
        // Three bars on an axis.
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        p.setBrush(ink.accent);
        p.drawRect(QRectF(2.5, 8.5, 3, 6));
        p.setBrush(ink.fill);
        p.drawRect(QRectF(6.5, 3.5, 3, 11));
        p.setBrush(ink.line);
        p.drawRect(QRectF(10.5, 6.5, 3, 8));
        break;
    }
    case G::Visualiza: {
        // A sheet under a magnifying glass.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 9, 12));
        p.setPen(QPen(ink.fill, 1));
        for (int y = 4; y <= 10; y += 2)
            p.drawLine(QPointF(3.5, y + 0.5), QPointF(8.5, y + 0.5));
        // Back to the outline pen, since the text lines changed it. The lens has no brush, so the
        // sheet stays visible through it.
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(6.5, 6.5, 6, 6));
        p.setPen(QPen(ink.accent, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11.5, 11.5), QPointF(14.5, 14.5));
        break;
    }
    case G::Exporta: {
        // A spreadsheet with an arrow going out.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 10, 12));
        p.setPen(QPen(ink.fill, 1));
        p.drawLine(QPointF(1.5, 5.5), QPointF(11.5, 5.5));
        p.drawLine(QPointF(1.5, 9.5), QPointF(11.5, 9.5));
        p.drawLine(QPointF(6.5, 1.5), QPointF(6.5, 13.5));
        p.setPen(QPen(ink.accent, 2));
        p.drawLine(QPointF(8, 12), QPointF(13.5, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(ink.accent);
        QPainterPath head;
        head.moveTo(15.5, 12);
        head.lineTo(12.5, 9.5);
        head.lineTo(12.5, 14.5);
        head.closeSubpath();
        p.drawPath(head);
        break;
    }
    }
}

QPixmap glyphPixmap(TF_Global_Form5::Glyph which, const Ink &ink)
{
    QPixmap pm(GlyphSize, GlyphSize);
    // A new pixmap has undefined content; without this fill the area around the glyph would show
    // garbage instead of the button behind it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    drawGlyph(p, which, ink);
    return pm;
}

// A flat speed button drawn in its own compact way: the platform's buttons
// fit a glyph and a caption in 26 pixels, which Qt's tool button margins do
// not allow.
class SpeedButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect();
        // A pressed or checked button gets a sunken edge, a hovered one a raised edge, and
        // otherwise no frame is drawn. A disabled button does not react to the mouse being over
        // it.
        if (isDown() || isChecked()) {
            qDrawShadePanel(&p, r, palette(), true, 1);
        } else if (underMouse() && isEnabled()) {
            qDrawShadePanel(&p, r, palette(), false, 1);
        }
        const int shift = isDown() ? 1 : 0;
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QSize is = iconSize();
        // For a 65 x 26 button with a 12 x 12 icon, not pressed: x = (65 - 12) / 2 = 26 and y = 1,
        // so the icon's bottom row is 12. The caption then starts at 12 and has 26 - 12 - 1 = 13
        // pixels of height.
        const QRect iconRect(QPoint((r.width() - is.width()) / 2 + shift, 1 + shift), is);
        icon().paint(&p, iconRect, Qt::AlignCenter, mode);
        const QRect textRect(shift, iconRect.bottom() + shift, r.width(), r.height() - iconRect.bottom() - 1);
        style()->drawItemText(&p, textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                              isEnabled(), text(), QPalette::ButtonText);
    }
};

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Set before the children are created; they inherit it unless they are given a font of their
    // own, as the speed buttons are.
    setFont(formFont());

    m_formLayout = new QVBoxLayout(this);
    m_formLayout->setContentsMargins(0, 0, 0, 0);
    m_formLayout->setSpacing(0);

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFrameShape(QFrame::NoFrame);
    // The 37 pixels are shared by the 5 pixel strip on top, the 3 pixel bevel at the bottom and
    // ToolBar1, which gets the remaining 29. That leaves room for buttons 26 high, so these
    // heights must change together.
    Panel_ToolBar->setFixedHeight(37);
    whiteBackground(Panel_ToolBar);
    m_formLayout->addWidget(Panel_ToolBar);

    auto *panelLayout = new QVBoxLayout(Panel_ToolBar);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    Panel_TopToolBar = new QFrame(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFrameShape(QFrame::NoFrame);
    Panel_TopToolBar->setFixedHeight(5);
    whiteBackground(Panel_TopToolBar);
    panelLayout->addWidget(Panel_TopToolBar);

    ToolBar1 = new QWidget(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    whiteBackground(ToolBar1);
    panelLayout->addWidget(ToolBar1, 1);
    m_toolBarLayout = new QHBoxLayout(ToolBar1);
    m_toolBarLayout->setContentsMargins(0, 0, 0, 0);
    m_toolBarLayout->setSpacing(0);

    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFrameShape(QFrame::NoFrame);
    Panel_Separator_1->setFixedWidth(1);
    whiteBackground(Panel_Separator_1);
    m_toolBarLayout->addWidget(Panel_Separator_1);
    // This stretch must remain the last item: it pushes the buttons to the left, and the add
    // methods find their place by counting back from it.
    m_toolBarLayout->addStretch(1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);
    panelLayout->addWidget(Bevel_Panel);
}

TF_Global_Form5::~TF_Global_Form5() = default;

// The substitutes are installed before the font is named, so that the family can be resolved
// through them. The size is given in pixels, not points, so it does not grow with the screen's
// logical DPI and keeps fitting the fixed pixel heights of the tool bar.
QFont TF_Global_Form5::formFont()
{
    base::installFontSubstitutes();
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    return f;
}

QFont TF_Global_Form5::speedButtonFont()
{
    QFont f = formFont();
    f.setBold(true);
    return f;
}

QIcon TF_Global_Form5::glyph(Glyph which)
{
    // Built on the first call and kept, in the order line, fill, accent. envelopeGlyph in the
    // print form repeats the line and fill colours of both states, so a change here has to be made
    // there too.
    static const Ink normal{QColor(0x20, 0x20, 0x50), QColor(0xF2, 0xC1, 0x4E), QColor(0x1F, 0x5F, 0xBF)};
    static const Ink disabled{QColor(0x90, 0x90, 0x90), QColor(0xD8, 0xD8, 0xD8), QColor(0xA8, 0xA8, 0xA8)};
    QIcon icon;
    icon.addPixmap(glyphPixmap(which, normal), QIcon::Normal);
    // With an explicit disabled picture, Qt does not derive a greyed one from the normal picture.
    icon.addPixmap(glyphPixmap(which, disabled), QIcon::Disabled);
    return icon;
}

QToolButton *TF_Global_Form5::createSpeedButton(QWidget *parent, const QString &name, const QString &caption,
                                                const QString &hint, const QIcon &glyph)
{
    auto *b = new SpeedButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(glyph);
    // The 16 pixel glyphs are shown scaled down to 12, which leaves room for the caption below.
    // SpeedButton::paintEvent derives its whole layout from this size.
    b->setIconSize(QSize(12, 12));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // A click therefore does not make the edited field lose the focus, so its exit handling does
    // not run by itself. A form that needs it must trigger it, as
    // TF_Print_Form5::validateActiveControl does.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(SpeedButtonWidth, SpeedButtonHeight);
    b->setFont(speedButtonFont());
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
    b->setPalette(pal);
    return b;
}

QToolButton *TF_Global_Form5::addSpeedButton(const QString &name, const QString &caption, const QString &hint,
                                             const QIcon &glyph)
{
    QToolButton *b = createSpeedButton(ToolBar1, name, caption, hint, glyph);
    // Inserts in front of the trailing stretch. The first button finds two items, separator and
    // stretch, and goes to index 1; the next finds three and goes to index 2.
    m_toolBarLayout->insertWidget(m_toolBarLayout->count() - 1, b);
    return b;
}

QFrame *TF_Global_Form5::addToolDivider(const QString &name)
{
    auto *d = new QFrame(ToolBar1);
    d->setObjectName(name);
    d->setFrameShape(QFrame::VLine);
    d->setFrameShadow(QFrame::Sunken);
    d->setFixedSize(8, SpeedButtonHeight);
    m_toolBarLayout->insertWidget(m_toolBarLayout->count() - 1, d);
    return d;
}

// Switching on lifts at once any limits that an earlier show has fixed. Switching off just records
// the choice; the size is fixed at the next show.
void TF_Global_Form5::setSizeable(bool on)
{
    m_sizeable = on;
    if (on) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TF_Global_Form5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and must not fix the size again. By the time of a show made by the program the
    // layout has settled the size.
    if (!m_sizeable && !event->spontaneous())
        setFixedSize(size());
}
