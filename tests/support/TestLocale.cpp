/*
 * Replaces the default locale that later default-constructed QLocale objects pick up.
 */
#include "TestLocale.h"
#include <QLocale>

void useBrazilianLocale()
{
    QLocale loc(QLocale::Portuguese, QLocale::Brazil);
    loc.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(loc);
}
