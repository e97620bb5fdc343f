#include "Statements.h"

#include <QFile>
#include <stdexcept>

// Outside any namespace: the resource initialiser is a global function.
static void initStatementResources()
{
    Q_INIT_RESOURCE(statements);
}

namespace advances {

QStringList reportStatement(const QString &name)
{
    // A static library's resources are registered only when asked for.
    static const bool registered = (initStatementResources(), true);
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/supplier_advances/sql/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("report statement not found: " + name.toStdString());
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace advances
