/*
 * Turns an exception into something the user can act on. Translate reads the exception's message
 * and picks a path: a text holding the accounting marker goes to processaInconsistencias, which
 * saves, lists and clears the inconsistencies, and other texts go to mostraMensagem, which asks
 * the database for a readable version and shows it in this dialog. The raw text is kept in
 * sMensagemTecnica, from which the copy command builds its report. The dialog's pictures are
 * painted in code when it is constructed.
 */
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/EventGuard.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRadialGradient>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QtDebug>

TF_Erro *F_Erro = nullptr;

// The placeholder's name, 1, is the one traduz passes to paramByName, and the column alias is the
// one it reads back; change them together.
const QString TF_Erro::SqlMensagemErro = QStringLiteral("select vorta.pkg_erro.mensagem_erro(:1) mensagem from dual");
// The blocks are the lines joined with nothing between them, as the ERP's
// other programs send them.
const QString TF_Erro::SqlGravaInconsistencia = QStringLiteral("BEGIN")
    + QStringLiteral("  VORTA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") + QStringLiteral("END;");
// Both steps travel in one block, the package's own clearing first and the delete after it.
const QString TF_Erro::SqlZeraInconsistencia = QStringLiteral("BEGIN")
    + QStringLiteral("  VORTA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
    + QStringLiteral("  DELETE VORTA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");

namespace {

const QColor Navy(0, 0, 128);
constexpr int Largura = 479;
constexpr int Altura = 208;

// The dialog's background: a frame (the window has no border of its own), a
// band on the left and the heading; transparent elsewhere so the white
// window shows through.
QPixmap fundo()
{
    // Painted at the dialog's full size, so the coordinates below are window pixels and must
    // follow the widget positions set in the constructor.
    QImage img(Largura, Altura, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient faixa(0, 0, 0, Altura);
    faixa.setColorAt(0.0, QColor(18, 38, 110));
    faixa.setColorAt(1.0, QColor(58, 96, 170));
    p.fillRect(QRect(0, 0, 146, Altura), faixa);

    // Concentric rings fading out over the band.
    p.setBrush(Qt::NoBrush);
    // Radii run from 28 to 128 and the opacity from 34 down to 9; more than seven rings would make
    // the opacity negative. The largest reaches x = 30 + 128 + 3 = 161, past the band's 146, where
    // translucent white does not show on the white window.
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 34 - i * 5), 6));
        const int r = 28 + i * 20;
        p.drawEllipse(QPoint(30, 172), r, r);
    }
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    QFont marca(QStringLiteral("Arial"));
    marca.setPixelSize(22);
    marca.setBold(true);
    p.setFont(marca);
    p.drawText(QRect(0, 20, 146, 30), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Vorta"));
    QFont sub(QStringLiteral("Arial"));
    sub.setPixelSize(10);
    p.setFont(sub);
    p.drawText(QRect(0, 48, 146, 16), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Sistemas Corporativos"));

    // Heading beside the symbol.
    QFont titulo(QStringLiteral("Arial"));
    titulo.setPixelSize(18);
    titulo.setBold(true);
    p.setFont(titulo);
    p.setPen(Navy);
    p.drawText(QRect(228, 22, 236, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mensagem"));
    p.setPen(QPen(QColor(170, 185, 215), 1));
    p.drawLine(228, 52, 464, 52);
    // Spans the memo's width (159 + 305 = 464) just below its lower edge (71 + 90 = 161), so it
    // has to move with Memo1.
    p.drawLine(159, 164, 464, 164);

    // Without antialiasing the one-pixel frame stays sharp. The rectangle is one less than the
    // size each way because the pen adds a pixel: it covers columns 0 to 478 and rows 0 to 207.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Navy, 1));
    p.drawRect(0, 0, Largura - 1, Altura - 1);
    return QPixmap::fromImage(img);
}

// The symbol: a red disc with an exclamation mark and a soft shadow.
QPixmap simbolo()
{
    // The same size as Image2's geometry, so the picture is neither cut nor padded.
    QImage img(53, 57, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QRadialGradient sombra(QPointF(26.5, 52), 22);
    sombra.setColorAt(0.0, QColor(0, 0, 0, 70));
    sombra.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sombra);
    p.drawEllipse(QPointF(26.5, 52), 22, 5);

    // Centred at (19, 14), up and left of the disc's own centre (26.5, 25.5), so the disc looks
    // lit from that side.
    QRadialGradient disco(QPointF(19, 14), 40);
    disco.setColorAt(0.0, QColor(255, 120, 100));
    disco.setColorAt(0.6, QColor(210, 30, 30));
    disco.setColorAt(1.0, QColor(140, 10, 10));
    p.setBrush(disco);
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.drawEllipse(QRectF(2, 1, 49, 49));

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The stem narrows from 8 pixels at the top to 4 at the bottom, and it shares x = 26.5 with
    // the dot, the disc and the shadow.
    QPainterPath haste;
    haste.moveTo(22.5, 10);
    haste.lineTo(30.5, 10);
    haste.lineTo(28.5, 32);
    haste.lineTo(24.5, 32);
    haste.closeSubpath();
    p.drawPath(haste);
    p.drawEllipse(QPointF(26.5, 39.5), 4, 4);

    // A highlight on the upper left.
    QLinearGradient brilho(0, 2, 0, 24);
    brilho.setColorAt(0.0, QColor(255, 255, 255, 110));
    brilho.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(brilho);
    p.drawEllipse(QRectF(9, 3, 35, 20));
    return QPixmap::fromImage(img);
}

// The platform's memo lines: a text broken at CR LF, LF or CR, without an
// empty last line for a final break.
QStringList linhasDoMemo(const QString &text)
{
    QString t = text;
    // CR LF has to go first; otherwise the CR replacement would turn each pair into two breaks.
    // "a\r\nb\r" becomes "a\nb\n" and ends as the two lines "a" and "b".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    // Splitting an empty text would give one empty line instead of none.
    if (t.isEmpty())
        return {};
    // Only one final break is dropped, so a text ending in two keeps one empty line.
    if (t.endsWith(u'\n'))
        t.chop(1);
    return t.split(u'\n');
}

} // namespace

TF_Erro::TF_Erro(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(Largura, Altura);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, Largura, Altura);
    Image1->setPixmap(fundo());
    // Clicks on the background go to the dialog and not to the label covering it.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(simbolo());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Text, Navy);
    memo.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memo);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette botao = SpeedButton1->palette();
    botao.setColor(QPalette::ButtonText, Navy);
    botao.setColor(QPalette::WindowText, Navy);
    SpeedButton1->setPalette(botao);
    ui::EventGuard::connect(SpeedButton1, &QToolButton::clicked, this,
                        [this](bool) { SpeedButton1Click(SpeedButton1); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Qt treats the main Return key and the keypad's Enter as different keys, so both are listed.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    // The short cut works while the action sits on a widget of the dialog.
    addAction(Fechar1);
    ui::EventGuard::connect(Copiarinformaestcnicas1, &QAction::triggered, this,
                        [this](bool) { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); });
    ui::EventGuard::connect(Fechar1, &QAction::triggered, this, [this](bool) { SpeedButton1Click(Fechar1); });

    // Replaces the memo's own context menu. The position arrives in the memo's coordinates, while
    // popup expects screen ones.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::EventGuard::connect(Memo1, &QWidget::customContextMenuRequested, this,
                        [this](const QPoint &pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });

    Image1->lower();
    SpeedButton1->setFocus();
}

TF_Erro::~TF_Erro()
{
    // The global is cleared only when it points to this dialog, so destroying another instance
    // leaves it alone.
    if (F_Erro == this)
        F_Erro = nullptr;
}

void TF_Erro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimized
    // window; the dialog then stays where it is.
    if (event->spontaneous())
        return;
    // Falls back to the primary screen, and with no screen at all the dialog is simply not moved.
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void TF_Erro::SpeedButton1Click(QObject *)
{
    // Ends the modal loop started by exec. The button and the Enter action both arrive here.
    done(QDialog::Accepted);
}

QString TF_Erro::informacoesTecnicas() const
{
    QString exibida;
    for (const QString &linha : linhasDoMemo(Memo1->toPlainText()))
        exibida += linha + QStringLiteral("\r\n");
    // Each shown line already ends in CR LF and each item gets another, so with a one-line message
    // "A" the text holds "A" and then two blank lines before the technical heading.
    const QStringList itens{QStringLiteral("****** Mensagem Exibida ******"), exibida, QString(),
                            QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString texto;
    for (const QString &item : itens)
        texto += item + QStringLiteral("\r\n");
    return texto;
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject *)
{
    QGuiApplication::clipboard()->setText(informacoesTecnicas());
}

void TF_Erro::Translate(std::exception_ptr error)
{
    // Rethrowing is how the type behind an exception_ptr is found. Only SilentAbort matters here;
    // other types are swallowed, since the message is read from the pointer below. A null pointer
    // may not be rethrown, hence the test.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ui::SilentAbort &) {
        return;    // the action already told the user
    } catch (...) {
    }
    const QString mensagem = ui::Application::messageOf(error);
    // The marker may stand anywhere in the text, but its case must match; "ctb_online" would take
    // the ordinary path.
    if (mensagem.contains(QLatin1String(MarcadorContabil), Qt::CaseSensitive)) {
        processaInconsistencias();
        return;
    }
    mostraMensagem(mensagem);
}

QString TF_Erro::traduz(const QString &mensagemTecnica)
{
    // Owned by the dialog and gone on every path.
    db::Query q(this);
    q.setSql({SqlMensagemErro});
    q.paramByName(QStringLiteral("1")).setAsString(mensagemTecnica);
    q.open();
    // No row gives an empty text and not an error; only an exception makes the caller fall back to
    // the raw message.
    return q.isEmpty() ? QString() : q.value(QStringLiteral("mensagem")).toString();
}

void TF_Erro::mostraMensagem(const QString &mensagemTecnica)
{
    // Stored before the translation is tried, so the technical text can be copied even when that
    // fails.
    sMensagemTecnica = mensagemTecnica;
    QString mensagem;
    try {
        mensagem = traduz(mensagemTecnica);
    } catch (...) {
        // The database cannot translate (a lost connection, most often):
        // the user still gets the raw text, and nothing leaves the handler.
        qWarning("Tradução da mensagem de erro falhou: %s",
                 qPrintable(ui::Application::messageOf(std::current_exception())));
        mensagem = mensagemTecnica;
    }
    QString texto = mensagem;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    Memo1->setPlainText(texto);
    // Puts a long message at its first line.
    Memo1->moveCursor(QTextCursor::Start);
    // An error raised while the dialog is already up (from inside its own
    // modal loop) only replaces the texts of the dialog on screen.
    if (isVisible())
        return;
    SpeedButton1->setFocus();
    exec();
}

void TF_Erro::processaInconsistencias()
{
    {
        // Runs before the window reads its rows and stands outside the try: an error here leaves
        // at once, with nothing listed and nothing cleared. The block destroys the query before
        // the window is built.
        db::Query grava(this);
        grava.setSql({SqlGravaInconsistencia});
        grava.execSql();
    }
    // Holds an error of the listing so that the clearing below still runs before the error leaves.
    // `janela` stays null if the window's constructor throws.
    std::exception_ptr falha;
    TF_ProcessarContabilizacaoInconsistencia *janela = nullptr;
    try {
        janela = new TF_ProcessarContabilizacaoInconsistencia(nullptr);
        ui::Application::instance().adopt(janela);
        // The constructor has already opened the query; closing and opening it again rereads the
        // rows. With no rows the window is not shown.
        janela->Q_Inconsistencia->close();
        janela->Q_Inconsistencia->open();
        if (!janela->Q_Inconsistencia->isEmpty())
            janela->exec();
    } catch (...) {
        falha = std::current_exception();
    }
    // Deletion waits for the event loop, so the window is not destroyed while its own events may
    // still be pending.
    if (janela)
        janela->deleteLater();
    {
        // Runs after the user has closed the list, and also when the listing failed. If the
        // clearing itself throws, that error leaves in place of the held one.
        db::Query zera(this);
        zera.setSql({SqlZeraInconsistencia});
        zera.execSql();
    }
    if (falha)
        std::rethrow_exception(falha);
}
