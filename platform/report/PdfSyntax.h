#pragma once
#include <QByteArray>
#include <QString>

namespace rpt::pdf {

// Four hex digits, as glyph numbers and UTF-16 units are written.
inline void appendHex4(QByteArray &out, quint32 v)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char digits[4] = {kHex[(v >> 12) & 0xF], kHex[(v >> 8) & 0xF], kHex[(v >> 4) & 0xF], kHex[v & 0xF]};
    out.append(digits, 4);
}

// A text string as UTF-16BE with its byte order mark, in hex: any title
// survives, whatever its characters.
inline QByteArray textString(const QString &s)
{
    QByteArray out = "<FEFF";
    for (const QChar c : s)
        appendHex4(out, c.unicode());
    out += '>';
    return out;
}

} // namespace rpt::pdf
