/*
 * Shows the plug-in's message boxes and counts its beeps. show() settles the caption first, then
 * either hands everything to an installed responder or builds and runs a modal QMessageBox. The
 * responder and the beep counter are function-local statics, shared by all callers.
 */
#include "MessageBoxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QMessageBox>

namespace ui {

namespace Msg {
namespace {
Responder &responder()
{
    static Responder r;
    return r;
}
int &beeps()
{
    static int n = 0;
    return n;
}

QString defaultCaption(Icon icon)
{
    switch (icon) {
    case Icon::Warning: return QCoreApplication::translate("Msg", "Aviso");
    case Icon::Error: return QCoreApplication::translate("Msg", "Erro");
    case Icon::Information: return QCoreApplication::translate("Msg", "Informação");
    case Icon::Question: return QCoreApplication::translate("Msg", "Confirmação");
    }
    return {};
}
// A box breaks long texts into lines, and may break after a slash: glued
// there, a format such as "dd/mm/aaaa" or a path stays on one line.
QString keepSlashedWordsWhole(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        // For "dd/mm/aaaa" a joiner goes in after both slashes. A slash at the end of the text or
        // before a space gets none, so the normal break at the space remains.
        if (text[i] == u'/' && i + 1 < text.size() && !text[i + 1].isSpace())
            out += QChar(0x2060);   // word joiner
    }
    return out;
}
} // namespace

void setResponder(Responder r)
{
    responder() = std::move(r);
}

Answer show(Icon icon, const QString &text, Buttons buttons, const QString &caption)
{
    const QString title = caption.isEmpty() ? defaultCaption(icon) : caption;
    // The responder gets the text as the caller wrote it, without word joiners, and a caption
    // already filled in.
    if (responder())
        return responder()(icon, title, text, buttons);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    // Otherwise Qt would guess the format, and a message containing tags could be rendered as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setText(keepSlashedWordsWhole(text));
    switch (icon) {
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    if (buttons == Buttons::YesNo) {
        QPushButton *yes = box.addButton(QCoreApplication::translate("Msg", "&Sim"), QMessageBox::YesRole);
        box.addButton(QCoreApplication::translate("Msg", "&Não"), QMessageBox::NoRole);
        box.exec();
        // Only the Yes button gives Yes; closing the box with Esc gives No.
        return box.clickedButton() == yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

void beep()
{
    ++beeps();
    QApplication::beep();
}

int beepCount()
{
    return beeps();
}

} // namespace Msg

} // namespace ui
