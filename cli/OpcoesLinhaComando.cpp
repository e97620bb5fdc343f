/*
 * Turns the command line into an options structure or the first usage error, and holds the help
 * text. One table, definicoes(), feeds both QCommandLineParser and the lookups made here, so the
 * two agree on the names and on which options take a value. leOpcoes() looks for a help or version
 * request and cuts the line there; leLinha() then parses it, walks the options found in their
 * order and converts their values. After that walk it settles what depends on the whole line: the
 * output file, where its name stood, and the format.
 */
#include "OpcoesLinhaComando.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <limits>
#include <map>
#include <vector>

namespace {

// Whole numbers as the window's numeric fields take them (no decimals, no
// sign); at most 15 digits so they stay exact as doubles.
std::optional<double> leCodigo(const QString &texto)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,15}$"));
    if (!digitos.match(texto).hasMatch())
        return std::nullopt;
    return texto.toDouble();
}

// Two options that exclude each other, and which of them the line has shown so far. The flags must
// live across the whole walk in leLinha(), since the two may stand far apart.
struct Par
{
    const char *sim;
    const char *nao;
    bool viuSim = false;
    bool viuNao = false;
};

} // namespace

std::optional<QDate> leData(const QString &texto)
{
    // The pattern fixes the shape, so "1/2/2025" and "01/02/25" are refused; the calendar check
    // after it refuses days such as 31/02/2025. The accepted range of dates is not looked at here
    // but by the caller in leLinha().
    static const QRegularExpression forma(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    if (!forma.match(texto).hasMatch())
        return std::nullopt;
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

namespace {

// The options as QCommandLineParser knows them; an empty value name marks a
// flag. The first name is the one the reading below goes by.
struct DefinicaoOpcao
{
    QStringList nomes;
    // UTF-8 text, shown as the value's name. Code below tests its first character: a null one
    // means the option is a flag, so this pointer must not be null.
    const char *valor;
};

// Built once and never changed, which keeps the pointers handed out by definicao() valid for the
// whole run. A new entry also needs a branch in leLinha(), which compares against the entry's
// first name; without one the option is accepted and has no effect.
const std::vector<DefinicaoOpcao> &definicoes()
{
    static const std::vector<DefinicaoOpcao> d{
        {{"h", "help", "ajuda"}, ""},
        {{"version", "versao"}, ""},
        {{"empresa"}, "CÓDIGO"},
        {{"empresa-sessao"}, "CÓDIGO"},
        {{"data-inicial"}, "DD/MM/AAAA"},
        {{"data-final"}, "DD/MM/AAAA"},
        {{"data-base"}, "DD/MM/AAAA"},
        {{"fornecedor"}, "CÓDIGO"},
        {{"rede"}, ""},
        {{"conta-contabil", "empenho"}, "CÓDIGO"},
        {{"ordem-venda"}, "CÓDIGO"},
        {{"ano-ordem-compra"}, "ANO"},
        {{"ordem-compra"}, "NÚMERO"},
        {{"pendentes"}, ""},
        {{"sem-pendentes"}, ""},
        {{"compensados"}, ""},
        {{"sem-compensados"}, ""},
        {{"analitico"}, ""},
        {{"sintetico"}, ""},
        {{"alfabetica"}, ""},
        {{"numerica"}, ""},
        {{"o", "saida"}, "ARQUIVO"},
        {{"formato", "format"}, "FORMATO"},
        {{"progresso"}, ""},
    };
    return d;
}

// The parser's form of the table, built on first use and then shared, since a single command line
// may be parsed several times by leOpcoes().
const QList<QCommandLineOption> &opcoesDoLeitor()
{
    static const QList<QCommandLineOption> opcoes = [] {
        QList<QCommandLineOption> l;
        for (const DefinicaoOpcao &d : definicoes())
            l << QCommandLineOption(d.nomes, QString(), QString::fromUtf8(d.valor));
        return l;
    }();
    return opcoes;
}

// Takes a name without its dashes and accepts any of an option's names, so "empenho" finds the
// entry of "conta-contabil". Returns null for an unknown name, which callers working on raw words
// must test.
const DefinicaoOpcao *definicao(const QString &nome)
{
    for (const DefinicaoOpcao &d : definicoes())
        if (d.nomes.contains(nome))
            return &d;
    return nullptr;
}

// One letter takes one dash and longer names take two: "o" gives "-o" and "saida" gives "--saida".
QString comTracos(const QString &nome)
{
    return (nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome;
}

// Where each value-taking option's value sits in the arguments, by the same
// rules QCommandLineParser reads them (compacted short options, "=", the next
// word, "--" ending the options): the argument and where the value starts.
struct Lugar
{
    QString nome;
    qsizetype argumento;
    qsizetype inicio;
};

// For the same file name, "-o x.pdf" gives argument 1, start 0; "-ox.pdf" gives argument 0, start
// 2; "-o=x.pdf" gives argument 0, start 3; and "--saida=x.pdf" gives argument 0, start 8. The
// recorded name is the one typed, not the entry's first name.
std::vector<Lugar> lugaresDosValores(const QStringList &args)
{
    std::vector<Lugar> lugares;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--"))
            break;
        if (a.startsWith(QLatin1String("--"))) {
            const qsizetype igual = a.indexOf(u'=');
            // A length of -1 takes the rest of the word, for an option written without "=".
            const QString nome = a.mid(2, igual < 0 ? -1 : igual - 2);
            const DefinicaoOpcao *d = definicao(nome);
            if (!d || !*d->valor)
                continue;
            // Taking the next word also steps over it, so a value that begins with a dash is not
            // read as an option of its own, just as the parser treats it.
            if (igual >= 0)
                lugares.push_back({nome, i, igual + 1});
            else if (i + 1 < args.size())
                lugares.push_back({nome, ++i, 0});
        } else if (a.startsWith(u'-') && a.size() > 1) {
            // Flags may come before the letter that takes a value: in "-hox.pdf" the "h" is passed
            // over and the value of "o" starts at 3. The first letter that takes a value ends the
            // walk, because whatever follows it in the word is that value.
            for (qsizetype p = 1; p < a.size(); ++p) {
                const QString nome = a.mid(p, 1);
                const DefinicaoOpcao *d = definicao(nome);
                if (!d || !*d->valor)
                    continue;
                if (p + 1 < a.size())
                    lugares.push_back({nome, i, p + 1 + (a[p + 1] == u'=' ? 1 : 0)});
                else if (i + 1 < args.size())
                    lugares.push_back({nome, ++i, 0});
                break;
            }
        }
    }
    return lugares;
}

// The message for a line QCommandLineParser refused, in the runner's words
// (Qt's own texts are English): an unknown option, a value missing at the
// end, a value given to a flag.
QString erroDaLeitura(const QCommandLineParser &leitor, const QStringList &args)
{
    // Unknown names are looked for first, then a value given to a flag, then a value missing at
    // the end. Qt's own text is used only when none of these explains the refusal.
    const QStringList desconhecidas = leitor.unknownOptionNames();
    if (!desconhecidas.isEmpty()) {
        const QString nome = desconhecidas.first();
        // As typed: "--cor" or a letter of "-x".
        for (const QString &a : args) {
            if (a == QLatin1String("--"))
                break;
            // The parser reports names without dashes, so a one-letter name typed with two, as in
            // "--x", would come out of comTracos() as "-x". Finding it among the words shows it as
            // the user wrote it.
            if (a == QLatin1String("--") + nome || a.startsWith(QLatin1String("--") + nome + u'='))
                return QStringLiteral("Opção desconhecida: --%1").arg(nome);
        }
        return QStringLiteral("Opção desconhecida: %1").arg(comTracos(nome));
    }
    for (const QString &a : args) {
        if (a == QLatin1String("--"))
            break;
        const qsizetype igual = a.indexOf(u'=');
        // The "=" must come after at least one character of the name. For "--rede=1" it stands at
        // 6, so the name looked up is "rede" and the message quotes "--rede".
        if (a.startsWith(QLatin1String("--")) && igual > 2) {
            const DefinicaoOpcao *d = definicao(a.mid(2, igual - 2));
            if (d && !*d->valor)
                return QStringLiteral("A opção %1 não aceita valor.").arg(a.left(igual));
        }
    }
    if (!args.isEmpty()) {
        // An option that needs a value takes whatever word follows, so the value can be missing
        // only when the option ends the line. In a group of short options the last letter is the
        // one left without it: "-ho" gives "o".
        const QString &ultimo = args.last();
        const QString nome = ultimo.startsWith(QLatin1String("--")) ? ultimo.mid(2) : ultimo.right(1);
        const DefinicaoOpcao *d = definicao(nome);
        if (ultimo.startsWith(u'-') && d && *d->valor)
            return QStringLiteral("A opção %1 exige um valor.").arg(comTracos(nome));
    }
    return QStringLiteral("Opção inválida: %1").arg(leitor.errorText());
}

// Reads the line up to its end (or up to --help/--version, which the caller
// cut it at): the options in the order given, so the first fault is the one
// reported.
LeituraOpcoes leLinha(const QStringList &argumentos, bool ateAjuda)
{
    LeituraOpcoes r;
    OpcoesLinhaComando &o = r.opcoes;
    QCommandLineParser leitor;
    // lugaresDosValores() and erroDaLeitura() read a single dash as a run of letters as well. A
    // change of this mode has to be made in them too, or the places found would no longer match
    // the values read.
    leitor.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    leitor.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    leitor.addOptions(opcoesDoLeitor());
    // QCommandLineParser skips the first word, the program's name.
    if (!leitor.parse(QStringList{QStringLiteral("vorta_report_cli")} + argumentos)) {
        r.erro = erroDaLeitura(leitor, argumentos);
        return r;
    }
    // The program takes no free words, so a file name without -o is refused, as is whatever
    // follows "--".
    if (!leitor.positionalArguments().isEmpty()) {
        r.erro = QStringLiteral("Argumento inesperado: \"%1\" (o arquivo de saída é dado com -o).")
                     .arg(leitor.positionalArguments().first());
        return r;
    }

    // Kept apart from the options until the walk is over, because --formato may come before or
    // after -o and the two are weighed together at the end.
    std::optional<FormatoSaida> formatoPedido;
    Par tipo{"--analitico", "--sintetico"};
    Par pend{"--pendentes", "--sem-pendentes"};
    Par comp{"--compensados", "--sem-compensados"};
    Par ordem{"--alfabetica", "--numerica"};
    std::map<QString, qsizetype> vistos;   // occurrences so far, per option

    for (const QString &encontrado : leitor.optionNames()) {
        const DefinicaoOpcao *def = definicao(encontrado);
        // The branches below compare the entry's first name, while messages use the name found on
        // the line, so a user who typed --empenho is not told about --conta-contabil. The lookup
        // cannot fail, since the parser knows only names from the same table.
        const QString principal = def->nomes.first();
        const QString nome = comTracos(encontrado);
        // optionNames() repeats an option given more than once, and values() gathers the values of
        // all its names in order. The count pairs them: in "-o a.csv --saida b.csv" the first
        // round reads a.csv and the second b.csv, which stays. Counting by the first name is what
        // makes the two names share one sequence.
        const qsizetype vez = vistos[principal]++;
        const QString v = *def->valor ? leitor.values(principal).value(vez) : QString();

        // These helpers return false with the error text set, and the end of the round then stops
        // the walk. A refused number leaves its destination untouched.
        auto codigo = [&](double &destino) {
            const auto n = leCodigo(v);
            if (!n) {
                r.erro = QStringLiteral("Valor inválido para %1: \"%2\" (informe um número inteiro).").arg(nome, v);
                return false;
            }
            destino = *n;
            return true;
        };
        auto data = [&](std::optional<QDate> &destino) {
            destino = leData(v);
            if (!destino) {
                r.erro = QStringLiteral("Data inválida para %1: \"%2\" (use dd/mm/aaaa).").arg(nome, v);
                return false;
            }
            // Both limits are accepted: 14/09/1752 passes and 13/09/1752 does not. The refused
            // date is cleared, so it is not left among the options returned with the error.
            if (*destino < DataMinima || *destino > DataMaxima) {
                r.erro = QStringLiteral("Data fora do intervalo aceito para %1: \"%2\" (de %3 a %4).")
                             .arg(nome, v, DataMinima.toString(QStringLiteral("dd/MM/yyyy")),
                                  DataMaxima.toString(QStringLiteral("dd/MM/yyyy")));
                destino.reset();
                return false;
            }
            return true;
        };
        // A company code: a whole number the report's company field holds.
        auto empresa = [&](std::optional<int> &destino) {
            const auto n = leCodigo(v);
            if (!n) {
                r.erro = QStringLiteral("Valor inválido para %1: \"%2\" (informe um número inteiro).").arg(nome, v);
                return false;
            }
            // leCodigo() lets through up to 15 digits, and converting a double beyond int's range
            // is undefined. 2147483647 is taken and 2147483648 is refused before the conversion.
            if (*n > std::numeric_limits<int>::max()) {
                r.erro = QStringLiteral("Valor inválido para %1: \"%2\" (o código de empresa vai até %3).")
                             .arg(nome, v)
                             .arg(std::numeric_limits<int>::max());
                return false;
            }
            destino = int(*n);
            return true;
        };
        // Repeating the same option is accepted. Once both of a pair were seen the line is
        // refused, whichever came first, so the later one never silently wins.
        auto marca = [&](Par &par, bool sim) {
            (sim ? par.viuSim : par.viuNao) = true;
            if (par.viuSim && par.viuNao) {
                r.erro = QStringLiteral("As opções %1 e %2 não podem ser usadas juntas.")
                             .arg(QLatin1String(par.sim), QLatin1String(par.nao));
                return false;
            }
            return true;
        };

        bool ok = true;
        double numero = 0;
        if (principal == QLatin1String("h")) {
            // Returns at once without asking for an output file. Options standing before it have
            // been converted and checked by now.
            o.ajuda = true;
            return r;
        } else if (principal == QLatin1String("version")) {
            o.versao = true;
            return r;
        } else if (principal == QLatin1String("empresa")) {
            ok = empresa(o.empresa);
        } else if (principal == QLatin1String("empresa-sessao")) {
            ok = empresa(o.empresaSessao);
        } else if (principal == QLatin1String("data-inicial")) {
            ok = data(o.dataInicial);
        } else if (principal == QLatin1String("data-final")) {
            ok = data(o.dataFinal);
        } else if (principal == QLatin1String("data-base")) {
            ok = data(o.dataBase);
        } else if (principal == QLatin1String("fornecedor")) {
            ok = codigo(o.fornecedor);
        } else if (principal == QLatin1String("rede")) {
            o.filtraRede = true;
        } else if (principal == QLatin1String("conta-contabil")) {
            ok = codigo(o.empenho);
        } else if (principal == QLatin1String("ordem-venda")) {
            ok = codigo(o.ordemVenda);
        } else if (principal == QLatin1String("ano-ordem-compra")) {
            // Goes through a plain number because the field is optional: it is filled only by a
            // valid value, and otherwise stays unset so that the report's default year applies.
            if ((ok = codigo(numero)))
                o.anoOrdemCompra = numero;
        } else if (principal == QLatin1String("ordem-compra")) {
            ok = codigo(o.numeroOrdemCompra);
        } else if (principal == QLatin1String("pendentes") || principal == QLatin1String("sem-pendentes")) {
            o.pendentes = principal == QLatin1String("pendentes");
            ok = marca(pend, o.pendentes);
        } else if (principal == QLatin1String("compensados") || principal == QLatin1String("sem-compensados")) {
            o.compensados = principal == QLatin1String("compensados");
            ok = marca(comp, o.compensados);
        } else if (principal == QLatin1String("analitico") || principal == QLatin1String("sintetico")) {
            o.analitico = principal == QLatin1String("analitico");
            ok = marca(tipo, o.analitico);
        } else if (principal == QLatin1String("alfabetica") || principal == QLatin1String("numerica")) {
            o.alfabetica = principal == QLatin1String("alfabetica");
            ok = marca(ordem, o.alfabetica);
        } else if (principal == QLatin1String("o")) {
            // "--saida=" satisfies the parser with an empty value, so it has to be refused here.
            // This also lets the test after the walk take an empty name to mean that -o was not
            // given.
            if (v.isEmpty()) {
                r.erro = QStringLiteral("A opção %1 exige um valor.").arg(nome);
                ok = false;
            } else {
                o.arquivo = v;
            }
        } else if (principal == QLatin1String("formato")) {
            if (v.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
                formatoPedido = FormatoSaida::Pdf;
            } else if (v.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) {
                formatoPedido = FormatoSaida::Csv;
            } else if (v.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) {
                formatoPedido = FormatoSaida::Xlsx;
            } else {
                r.erro = QStringLiteral("Formato desconhecido: \"%1\" (use pdf, csv ou xlsx).").arg(v);
                ok = false;
            }
        } else if (principal == QLatin1String("progresso")) {
            o.progresso = true;
        }
        // Stopping at the first refusal keeps a later option from replacing its message.
        if (!ok)
            return r;
    }
    if (ateAjuda)
        return r;

    if (o.arquivo.isEmpty()) {
        r.erro = QStringLiteral("Informe o arquivo de saída com -o ARQUIVO.");
        return r;
    }
    // Where the last -o's name came from, so main() can keep its bytes.
    for (const Lugar &l : lugaresDosValores(argumentos)) {
        // Both names are compared because the places carry the name as typed. Later finds
        // overwrite earlier ones, so the last -o wins, as it did for the file name itself.
        if (l.nome == QLatin1String("o") || l.nome == QLatin1String("saida")) {
            o.argumentoArquivo = l.argumento;
            o.inicioArquivo = l.inicio;
        }
    }
    // The index counts from the first word after the program's name. The text at the recorded
    // place must equal the name the parser read: for "-ox.pdf" the part from 2 on is "x.pdf". If
    // the two readings differ, the place is dropped rather than pointing at other bytes.
    if (o.argumentoArquivo >= 0 && argumentos[o.argumentoArquivo].mid(o.inicioArquivo) != o.arquivo)
        o.argumentoArquivo = -1;   // not found as read: the name as decoded is used
    if (o.arquivo == QLatin1String("-")) {
        // The standard output takes the rows as CSV, for pipes.
        if (formatoPedido && *formatoPedido != FormatoSaida::Csv) {
            r.erro = QStringLiteral("A saída padrão (-o -) só recebe CSV: PDF e xlsx precisam de um arquivo.");
            return r;
        }
        o.formato = FormatoSaida::Csv;
    } else if (formatoPedido) {
        // The format asked for wins over the extension, so "-o dados.txt --formato csv" writes
        // CSV, and the extension is not even looked at.
        o.formato = *formatoPedido;
    } else {
        // Only what follows the last dot counts, in any case: "rel.2025.CSV" gives "csv". A name
        // without an extension gives an empty text, matches nothing and ends in the error below.
        const QString ext = QFileInfo(o.arquivo).suffix().toLower();
        if (ext == QLatin1String("pdf"))
            o.formato = FormatoSaida::Pdf;
        else if (ext == QLatin1String("csv"))
            o.formato = FormatoSaida::Csv;
        else if (ext == QLatin1String("xlsx"))
            o.formato = FormatoSaida::Xlsx;
        else {
            r.erro = QStringLiteral("Não foi possível deduzir o formato da extensão de \"%1\": use .pdf, .csv ou "
                                    ".xlsx, ou --formato.")
                         .arg(o.arquivo);
            return r;
        }
    }
    return r;
}

} // namespace

LeituraOpcoes leOpcoes(const QStringList &argumentos)
{
    // --help and --version end the reading: what comes before them is still
    // checked, what follows is not. The shortest start of the line in which
    // the parser finds one is where it stands (a word taken as a value, as in
    // "--fornecedor --help", is not one).
    // Words are read left to right, so a start of the line finds one only
    // if the whole line does: one reading settles the usual case.
    const auto pedeAjuda = [](const QStringList &palavras) {
        QCommandLineParser leitor;
        leitor.addOptions(opcoesDoLeitor());
        // The parse result is ignored on purpose, since a line with a fault may still hold --help.
        // leLinha() parses the cut line again and reports a fault standing before it, so "--cor
        // --help" ends in the unknown option's error.
        leitor.parse(QStringList{QStringLiteral("vorta_report_cli")} + palavras);
        return leitor.isSet(QStringLiteral("h")) || leitor.isSet(QStringLiteral("version"));
    };
    if (!pedeAjuda(argumentos))
        return leLinha(argumentos, false);
    // For "--rede --help --cor" one word finds nothing and two words find the request, so
    // leLinha() gets those two and "--cor" is never judged.
    for (qsizetype k = 1; k <= argumentos.size(); ++k) {
        const QStringList inicio = argumentos.first(k);
        if (pedeAjuda(inicio))
            return leLinha(inicio, true);
    }
    return leLinha(argumentos, false);
}

QString textoAjuda(const QString &programa)
{
    // This text is written by hand, not made from definicoes(), so a new option, default, date
    // limit or exit code has to be entered here too. The single arg() fills both places marked %1,
    // the usage line and the example.
    return QStringLiteral(
               "Uso: %1 [opções] -o ARQUIVO\n"
               "\n"
               "Gera o Relatório de Acompanhamento de Adiantamentos a Fornecedores sem\n"
               "interface: a listagem analítica ou sintética em PDF, ou as linhas da\n"
               "listagem em CSV ou xlsx. Os filtros e os padrões são os da janela do\n"
               "relatório, que também confere os valores do mesmo modo.\n"
               "\n"
               "Filtros:\n"
               "  --empresa CÓDIGO          empresa; 0 = todas as permitidas\n"
               "                            (padrão: a empresa atual da sessão)\n"
               "  --data-inicial DD/MM/AAAA primeiro dia do período (padrão: data do servidor);\n"
               "                            datas de 14/09/1752 a 31/12/9999\n"
               "  --data-final DD/MM/AAAA   último dia do período (padrão: data do servidor)\n"
               "  --fornecedor CÓDIGO       fornecedor; 0 = todos (padrão)\n"
               "  --rede                    Utiliza Filtro de Fornecedores em Rede\n"
               "  --conta-contabil CÓDIGO   conta contábil (empenho); 0 = todas (padrão);\n"
               "                            também --empenho\n"
               "  --ordem-venda CÓDIGO      ordem de venda; 0 = todas (padrão)\n"
               "  --ano-ordem-compra ANO    ano da ordem de compra (padrão: ano atual)\n"
               "  --ordem-compra NÚMERO     número da ordem de compra; 0 = todas (padrão)\n"
               "  --data-base DD/MM/AAAA    data base (padrão: data do servidor)\n"
               "  --pendentes, --sem-pendentes\n"
               "                            adiantamentos pendentes (padrão: incluídos)\n"
               "  --compensados, --sem-compensados\n"
               "                            adiantamentos compensados (padrão: não incluídos)\n"
               "  --analitico, --sintetico  tipo da listagem (padrão: sintético)\n"
               "  --alfabetica, --numerica  ordenação dos fornecedores (padrão: numérica)\n"
               "\n"
               "Saída:\n"
               "  -o, --saida ARQUIVO       arquivo a gravar; só é criado se tudo der certo\n"
               "                            (um arquivo existente é substituído e mantém as\n"
               "                            permissões; \"-\" grava o CSV na saída padrão)\n"
               "  --formato pdf|csv|xlsx    formato (padrão: o da extensão do arquivo);\n"
               "                            também --format\n"
               "                            pdf:  o relatório como impresso (A4 paisagem)\n"
               "                            csv:  as linhas da listagem, separadas por \";\",\n"
               "                                  UTF-8, cabeçalho com os nomes das colunas,\n"
               "                                  números com vírgula decimal e sem separador\n"
               "                                  de milhar, datas dd/mm/aaaa\n"
               "                            xlsx: as mesmas linhas, com células tipadas\n"
               "                            (listagem analítica: um registro por adiantamento;\n"
               "                            sintética: um por fornecedor e empresa)\n"
               "  --progresso               mostra o andamento em stderr (automático quando\n"
               "                            stderr é um terminal)\n"
               "  --empresa-sessao CÓDIGO   empresa atual da sessão (padrão: VORTA_EMPRESA\n"
               "                            ou 1); define o logotipo e o padrão de --empresa\n"
               "  -h, --help                mostra esta ajuda\n"
               "  --version                 mostra a versão do programa\n"
               "\n"
               "Conexão com o banco de dados (nunca na linha de comando):\n"
               "  VORTA_DB_SETTINGS         arquivo ini com a seção [database] (host, port,\n"
               "                            name, user, password)\n"
               "  VORTA_DB_HOST, VORTA_DB_PORT, VORTA_DB_NAME, VORTA_DB_USER,\n"
               "  VORTA_DB_PASSWORD         sobrepõem os valores do arquivo\n"
               "\n"
               "Códigos de saída:\n"
               "  0  relatório gerado\n"
               "  1  outro erro\n"
               "  2  erro de uso (opção ou valor inválido)\n"
               "  3  filtro recusado (a mensagem da janela do relatório vai para stderr)\n"
               "  4  erro do banco de dados (conexão ou consulta)\n"
               "  5  erro ao gravar o arquivo de saída\n"
               "  130, 143, 129  interrompido por SIGINT, SIGTERM ou SIGHUP (128 + o sinal),\n"
               "                 sem deixar arquivo\n"
               "\n"
               "Exemplo:\n"
               "  %1 --empresa 1 --data-inicial 01/01/2025 --data-final 31/12/2025 \\\n"
               "     --analitico --compensados -o adiantamentos.pdf\n")
        .arg(programa);
}
