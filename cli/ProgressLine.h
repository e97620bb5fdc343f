#pragma once
#include <QElapsedTimer>
#include <QString>
#include <cstdio>

namespace cli {

// The progress line of long runs on standard error. On a terminal one line
// rewritten in place a few times a second; otherwise (asked for with
// --progresso, e.g. into a log) a plain line about once a second.
class ProgressLine
{
public:
    ProgressLine(bool active, bool terminal, std::FILE *out = stderr);
    ~ProgressLine();

    bool active() const { return m_active; }
    // "step: done de total"; shown now when `done` reaches `total`.
    void show(const QString &step, int done, int total);
    // A line without counts (a step that gives none).
    void step(const QString &text);
    // Ends the rewritten line so later messages start on their own.
    void finish();

private:
    bool tooSoon() const;   // too soon after the last line
    void write(const QString &text, bool force);

    bool m_active;
    bool m_terminal;
    std::FILE *m_out;
    QElapsedTimer m_clock;
    bool m_open = false;        // a rewritten line is open
    QString m_lastText;         // a line is not written twice in a row
    qint64 m_lastAt = -1;
    qsizetype m_width = 0;
};

} // namespace cli
