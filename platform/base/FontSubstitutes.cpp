/*
 * Registers Liberation Sans as the substitute for each listed family the font database lacks.
 */
#include "FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>

namespace base {

void installFontSubstitutes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the check below, so a call that finds Liberation Sans missing is not repeated
    // either.
    done = true;
    const QString liberation = QStringLiteral("Liberation Sans");
    if (!QFontDatabase::hasFamily(liberation))
        return;
    for (const char *family : {"Arial", "MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Verdana"}) {
        const QString name = QString::fromLatin1(family);
        if (!QFontDatabase::hasFamily(name))
            QFont::insertSubstitution(name, liberation);
    }
}

} // namespace base
