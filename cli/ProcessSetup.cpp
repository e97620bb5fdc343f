#include "ProcessSetup.h"

#include <QByteArray>
#include <QtGlobal>
#include <malloc.h>

namespace cli {

void setUpProcess()
{
    // With TZ unset the C library looks at /etc/localtime again for every
    // date it converts (tens of thousands per listing); naming the same
    // zone once keeps the zone and drops the lookups.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // Pages are laid out, painted and freed one after another: memory the
    // allocator gave back to the system at every page came back with page
    // faults (a fifth of the painting time). Kept for reuse instead; the
    // peak stays what the pages in flight need.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

} // namespace cli
