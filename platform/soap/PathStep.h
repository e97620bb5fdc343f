#pragma once

#include <QString>

namespace soap {

// Extends the path of the value being written or read ("smp.Motoristas[0]",
// "AgruparCargasResult/Objeto") for as long as it lives, so that a message
// can name where it happened.
class PathStep
{
public:
    PathStep(QString &path, const QString &step) : path(path), length(path.size()) { path += step; }
    ~PathStep() { path.truncate(length); }
    PathStep(const PathStep &) = delete;
    PathStep &operator=(const PathStep &) = delete;

private:
    QString &path;
    qsizetype length;
};

} // namespace soap
