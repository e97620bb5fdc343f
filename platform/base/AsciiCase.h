#pragma once
#include <QString>

namespace base {

// Raises or lowers the letters a to z only; accented letters stay as they
// are (how the ERP's searches and user names compare).
QString asciiUpper(const QString &text);
QString asciiLower(const QString &text);

} // namespace base
