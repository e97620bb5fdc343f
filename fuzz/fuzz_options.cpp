// The runner's option parser: one argument per line.
#include "FuzzInput.h"
#include "cli/CommandLineOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList args = fuzz::text(data, size).split(u'\n').mid(0, 64);
    const cli::ParseResult r = cli::parseCommandLine(args);
    if (r.ok() && !r.options.help) {
        for (const std::optional<QDate> &d : {r.options.start, r.options.end, r.options.base})
            if (d && (!d->isValid() || *d < cli::MinDate || *d > cli::MaxDate))
                fuzz::fail("an accepted date outside the window's range", args.join(u' '));
    }
    // main() takes the output name's bytes from the word the reading names.
    const cli::CommandLineOptions &o = r.options;
    if (r.ok() && !o.help && !o.version
        && (o.fileArgument < 0 || args.value(o.fileArgument).mid(o.fileStart) != o.file))
        fuzz::fail("the output's name is not where the reading says", args.join(u' '));
    // Dates are "dd/mm/yyyy" only: an accepted one is written back the same.
    for (const QString &a : args) {
        const std::optional<QDate> d = cli::parseDate(a);
        if (d && d->toString(QStringLiteral("dd/MM/yyyy")) != a)
            fuzz::fail("a date accepted in another form", a);
    }
    return 0;
}
