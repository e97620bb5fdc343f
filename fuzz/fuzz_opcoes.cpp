// The runner's option parser: one argument per line.
#include "FuzzInput.h"
#include "cli/OpcoesLinhaComando.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList args = fuzz::text(data, size).split(u'\n').mid(0, 64);
    const LeituraOpcoes r = leOpcoes(args);
    if (r.ok() && !r.opcoes.ajuda) {
        for (const std::optional<QDate> &d : {r.opcoes.dataInicial, r.opcoes.dataFinal, r.opcoes.dataBase})
            if (d && (!d->isValid() || *d < DataMinima || *d > DataMaxima))
                fuzz::fail("an accepted date outside the window's range", args.join(u' '));
    }
    // Dates are "dd/mm/yyyy" only: an accepted one is written back the same.
    for (const QString &a : args) {
        const std::optional<QDate> d = leData(a);
        if (d && d->toString(QStringLiteral("dd/MM/yyyy")) != a)
            fuzz::fail("a date accepted in another form", a);
    }
    return 0;
}
