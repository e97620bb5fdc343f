#pragma once
// Helpers shared by the fuzz targets: inputs are text, split into lines, so
// that the committed seeds read as what they stand for.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QString text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The first line and the rest.
inline std::pair<QString, QString> headAndRest(const QString &all)
{
    const qsizetype nl = all.indexOf(u'\n');
    if (nl < 0)
        return {all, QString()};
    return {all.left(nl), all.mid(nl + 1)};
}

// A broken property: print what differs and crash so libFuzzer keeps the input.
[[noreturn]] inline void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "PROPERTY FAILED: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

} // namespace fuzz
