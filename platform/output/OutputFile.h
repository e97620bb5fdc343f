#pragma once
#include "OutputError.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace output {

// The output written beside its destination under a short temporary name
// and renamed over it only when the whole run succeeded, so a refused
// filter, a failure or an interruption leaves no file (and no half-written
// one, nor a damaged older one). "-" is the standard output, written
// directly. Messages name the destination as it was given.
class OutputFile
{
public:
    // Checks the destination (an existing one must be a regular file; the
    // folder must exist and take new files; the name must fit its file
    // system) and reserves the temporary file. `nativeName`, when given,
    // holds the name's bytes as the command line had them (names that are
    // not valid UTF-8 keep them). Throws OutputError.
    explicit OutputFile(const QString &destination, const QByteArray &nativeName = {});
    ~OutputFile();   // removes the temporary file unless committed
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    bool isStandardOutput() const { return m_standardOutput; }
    QString destination() const { return m_destination; }
    // The temporary file for writers that open a file by name.
    QString temporaryPath() const;
    QByteArray nativeTemporaryPath() const;
    QByteArray nativeFolder() const { return m_folder; }

    // Writes to the temporary file (or the standard output). Throws OutputError.
    void write(const char *data, qsizetype size);
    void write(const QByteArray &data) { write(data.constData(), data.size()); }

    // The last bytes written so far (for a writer's own end marker).
    QByteArray tail(int size) const;

    // A writer that works by name failed: finds the system's reason (a full
    // disk, a quota, an I/O error) and throws OutputError naming the
    // destination; `detail` (plain text) when the system shows none.
    [[noreturn]] void writeFailed(const QString &detail) const;
    // The same search alone: throws OutputError when the system shows a reason.
    void checkSystem() const;

    // A PDF that `write` writes by name into the temporary file. A failure
    // the system explains (a full disk, a quota) is reported as such for the
    // destination; a PDF without its end marker (a write lost without a
    // word) is refused. Does not commit.
    void writePdf(const std::function<void(const QString &temporaryPath)> &write);

    // Gives the file the older file's mode (or a new file's), flushes it to
    // disk and renames it over the destination. Throws OutputError.
    void commit();

    // The message for a system error number, naming the destination.
    QString message(int error) const;

private:
    QString m_destination;
    QByteArray m_folder;          // the destination's folder
    QByteArray m_name;            // its name in that folder
    QByteArray m_temporary;       // the temporary file's name in that folder
    int m_folderFd = -1;
    int m_fd = -1;
    bool m_standardOutput = false;
    bool m_existed = false;
    mode_t m_mode = 0;
    bool m_committed = false;
};

// SIGINT, SIGTERM and SIGHUP remove the temporary file of the output being
// written and end the process with 128 + the signal's number.
void removeTemporaryOnInterrupt();

} // namespace output
