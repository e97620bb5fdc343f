#include "ProgressLine.h"

namespace cli {

ProgressLine::ProgressLine(bool active, bool terminal, std::FILE *out)
    : m_active(active), m_terminal(terminal), m_out(out)
{
    m_clock.start();
}

ProgressLine::~ProgressLine()
{
    finish();
}

void ProgressLine::show(const QString &step, int done, int total)
{
    // Called once per row: the line is only made when it would be written.
    const bool last = total > 0 && done >= total;
    if (!m_active || (!last && tooSoon()))
        return;
    if (total <= 0)   // not known while the rows come
        write(QStringLiteral("%1 %2").arg(step).arg(done), false);
    else
        write(QStringLiteral("%1: %2 de %3").arg(step).arg(done).arg(total), done >= total);
}

void ProgressLine::step(const QString &text)
{
    if (m_active)
        write(text, true);
}

bool ProgressLine::tooSoon() const
{
    return m_lastAt >= 0 && m_clock.elapsed() - m_lastAt < (m_terminal ? 200 : 1000);
}

void ProgressLine::write(const QString &text, bool force)
{
    if ((!force && tooSoon()) || text == m_lastText)
        return;
    m_lastAt = m_clock.elapsed();
    m_lastText = text;
    const QByteArray t = text.toUtf8();
    if (m_terminal) {
        // Pad over the longer text the line may still show.
        const qsizetype width = text.size();
        const QByteArray blanks(std::max<qsizetype>(0, m_width - width), ' ');
        std::fprintf(m_out, "\r%s%s", t.constData(), blanks.constData());
        m_width = width;
        m_open = true;
    } else {
        std::fprintf(m_out, "%s\n", t.constData());
    }
    std::fflush(m_out);
}

void ProgressLine::finish()
{
    if (m_open) {
        std::fputc('\n', m_out);
        std::fflush(m_out);
        m_open = false;
        m_width = 0;
    }
}

} // namespace cli
