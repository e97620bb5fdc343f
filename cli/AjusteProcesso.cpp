#include "AjusteProcesso.h"

#include <QByteArray>
#include <QtGlobal>

void ajustaProcesso()
{
    // With TZ unset the C library looks at /etc/localtime again for every
    // date it converts (tens of thousands per listing); naming the same
    // zone once keeps the zone and drops the lookups.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}
