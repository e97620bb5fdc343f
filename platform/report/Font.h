#pragma once
#include <QString>

namespace rpt {

// A font as a layout names it. Families are Windows names ("Arial",
// "MS Sans Serif"); FontTable maps them to installed look-alikes.
struct Font
{
    QString family = QStringLiteral("Arial");
    double size = 10.0;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    Font() = default;
    Font(const QString &f, double s, bool b = false, bool i = false)
        : family(f), size(s), bold(b), italic(i) {}

    bool operator==(const Font &o) const = default;
};

} // namespace rpt
