#pragma once
#include "CommandLineOptions.h"
#include "ExitCode.h"

#include <QString>
#include <cstdio>
#include <stdexcept>

namespace advances {
class AdvanceReport;
struct Filters;
}

namespace cli {

// A company the options name that is not among the user's companies: the
// window has no way to choose it, so it has no message for it.
struct CompanyRefused
{
    int code;
    bool session = false;   // the session company (--empresa-sessao, VORTA_EMPRESA)
};

// A value the run cannot take that only shows once it starts (a variable of
// the environment, a date the window's field would move).
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// One run of the report without a user: connects, takes the report's
// defaults and the options, checks them as the window does, writes the
// output through a temporary file and renames it into place. Messages go
// to `errors`. Needs a QGuiApplication (the layouts measure their fonts).
ExitCode runReport(const CommandLineOptions &options, bool stderrTerminal, std::FILE *errors = stderr);

// The options' filters over the report's defaults (those a window shows
// when it opens), where an option was not given. Throws CompanyRefused
// (also for a session company the login may not see) and UsageError.
advances::Filters filtersFromOptions(advances::AdvanceReport &report, const CommandLineOptions &options);

// The session company: --empresa-sessao, else VORTA_EMPRESA, else 1.
// Throws UsageError when VORTA_EMPRESA holds no company code.
int sessionCompany(const CommandLineOptions &options);

} // namespace cli
