#include "OpcoesLinhaComando.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <limits>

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
    static const QRegularExpression forma(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    if (!forma.match(texto).hasMatch())
        return std::nullopt;
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

LeituraOpcoes leOpcoes(const QStringList &argumentos)
{
    LeituraOpcoes r;
    OpcoesLinhaComando &o = r.opcoes;
    std::optional<FormatoSaida> formatoPedido;
    Par tipo{"--analitico", "--sintetico"};
    Par pend{"--pendentes", "--sem-pendentes"};
    Par comp{"--compensados", "--sem-compensados"};
    Par ordem{"--alfabetica", "--numerica"};

    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        QString nome = argumentos[i];
        std::optional<QString> valorJunto;
        if (nome.startsWith(QLatin1String("--"))) {
            const qsizetype igual = nome.indexOf(u'=');
            if (igual > 0) {
                valorJunto = nome.mid(igual + 1);
                nome = nome.left(igual);
            }
        }
        // The value of an option that takes one: after "=" or the next word.
        auto valor = [&]() -> std::optional<QString> {
            if (valorJunto)
                return valorJunto;
            if (i + 1 >= argumentos.size())
                return std::nullopt;
            return argumentos[++i];
        };
        auto faltaValor = [&] { r.erro = QStringLiteral("A opção %1 exige um valor.").arg(nome); };
        auto semValor = [&] {
            if (!valorJunto)
                return true;
            r.erro = QStringLiteral("A opção %1 não aceita valor.").arg(nome);
            return false;
        };
        auto codigo = [&](double &destino) {
            const auto v = valor();
            if (!v) {
                faltaValor();
                return false;
            }
            const auto n = leCodigo(*v);
            if (!n) {
                r.erro = QStringLiteral("Valor inválido para %1: \"%2\" (informe um número inteiro).").arg(nome, *v);
                return false;
            }
            destino = *n;
            return true;
        };
        auto data = [&](std::optional<QDate> &destino) {
            const auto v = valor();
            if (!v) {
                faltaValor();
                return false;
            }
            destino = leData(*v);
            if (!destino) {
                r.erro = QStringLiteral("Data inválida para %1: \"%2\" (use dd/mm/aaaa).").arg(nome, *v);
                return false;
            }
            if (*destino < DataMinima || *destino > DataMaxima) {
                r.erro = QStringLiteral("Data fora do intervalo aceito para %1: \"%2\" (de %3 a %4).")
                             .arg(nome, *v, DataMinima.toString(QStringLiteral("dd/MM/yyyy")),
                                  DataMaxima.toString(QStringLiteral("dd/MM/yyyy")));
                destino.reset();
                return false;
            }
            return true;
        };
        // A company code: a whole number the report's company field holds.
        auto empresa = [&](std::optional<int> &destino) {
            const auto v = valor();
            if (!v) {
                faltaValor();
                return false;
            }
            const auto n = leCodigo(*v);
            if (!n) {
                r.erro = QStringLiteral("Valor inválido para %1: \"%2\" (informe um número inteiro).").arg(nome, *v);
                return false;
            }
            if (*n > std::numeric_limits<int>::max()) {
                r.erro = QStringLiteral("Valor inválido para %1: \"%2\" (o código de empresa vai até %3).")
                             .arg(nome, *v)
                             .arg(std::numeric_limits<int>::max());
                return false;
            }
            destino = int(*n);
            return true;
        };
        auto marca = [&](Par &par, bool sim) {
            if (!semValor())
                return false;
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
        if (nome == QLatin1String("-h") || nome == QLatin1String("--help") || nome == QLatin1String("--ajuda")) {
            o.ajuda = true;
            return r;
        } else if (nome == QLatin1String("--empresa")) {
            ok = empresa(o.empresa);
        } else if (nome == QLatin1String("--empresa-sessao")) {
            ok = empresa(o.empresaSessao);
        } else if (nome == QLatin1String("--data-inicial")) {
            ok = data(o.dataInicial);
        } else if (nome == QLatin1String("--data-final")) {
            ok = data(o.dataFinal);
        } else if (nome == QLatin1String("--data-base")) {
            ok = data(o.dataBase);
        } else if (nome == QLatin1String("--fornecedor")) {
            ok = codigo(o.fornecedor);
        } else if (nome == QLatin1String("--rede")) {
            ok = semValor();
            o.filtraRede = true;
        } else if (nome == QLatin1String("--conta-contabil") || nome == QLatin1String("--empenho")) {
            ok = codigo(o.empenho);
        } else if (nome == QLatin1String("--ordem-venda")) {
            ok = codigo(o.ordemVenda);
        } else if (nome == QLatin1String("--ano-ordem-compra")) {
            if ((ok = codigo(numero)))
                o.anoOrdemCompra = numero;
        } else if (nome == QLatin1String("--ordem-compra")) {
            ok = codigo(o.numeroOrdemCompra);
        } else if (nome == QLatin1String("--pendentes") || nome == QLatin1String("--sem-pendentes")) {
            o.pendentes = nome == QLatin1String("--pendentes");
            ok = marca(pend, o.pendentes);
        } else if (nome == QLatin1String("--compensados") || nome == QLatin1String("--sem-compensados")) {
            o.compensados = nome == QLatin1String("--compensados");
            ok = marca(comp, o.compensados);
        } else if (nome == QLatin1String("--analitico") || nome == QLatin1String("--sintetico")) {
            o.analitico = nome == QLatin1String("--analitico");
            ok = marca(tipo, o.analitico);
        } else if (nome == QLatin1String("--alfabetica") || nome == QLatin1String("--numerica")) {
            o.alfabetica = nome == QLatin1String("--alfabetica");
            ok = marca(ordem, o.alfabetica);
        } else if (nome == QLatin1String("-o") || nome == QLatin1String("--saida")) {
            const auto v = valor();
            if (!v || v->isEmpty()) {
                faltaValor();
                ok = false;
            } else {
                o.arquivo = *v;
                // Where the name came from, so its bytes can be kept.
                o.argumentoArquivo = i;
                o.inicioArquivo = valorJunto ? argumentos[i].indexOf(u'=') + 1 : 0;
            }
        } else if (nome == QLatin1String("--formato") || nome == QLatin1String("--format")) {
            const auto v = valor();
            if (!v) {
                faltaValor();
                ok = false;
            } else if (v->compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
                formatoPedido = FormatoSaida::Pdf;
            } else if (v->compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) {
                formatoPedido = FormatoSaida::Csv;
            } else if (v->compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) {
                formatoPedido = FormatoSaida::Xlsx;
            } else {
                r.erro = QStringLiteral("Formato desconhecido: \"%1\" (use pdf, csv ou xlsx).").arg(*v);
                ok = false;
            }
        } else if (nome == QLatin1String("--progresso")) {
            ok = semValor();
            o.progresso = true;
        } else if (nome.startsWith(u'-') && nome.size() > 1) {
            r.erro = QStringLiteral("Opção desconhecida: %1").arg(nome);
            ok = false;
        } else {
            r.erro = QStringLiteral("Argumento inesperado: \"%1\" (o arquivo de saída é dado com -o).").arg(nome);
            ok = false;
        }
        if (!ok) {
            if (r.erro.isEmpty())
                r.erro = QStringLiteral("Opção inválida: %1").arg(nome);
            return r;
        }
    }

    if (o.arquivo.isEmpty()) {
        r.erro = QStringLiteral("Informe o arquivo de saída com -o ARQUIVO.");
        return r;
    }
    if (o.arquivo == QLatin1String("-")) {
        // The standard output takes the rows as CSV, for pipes.
        if (formatoPedido && *formatoPedido != FormatoSaida::Csv) {
            r.erro = QStringLiteral("A saída padrão (-o -) só recebe CSV: PDF e xlsx precisam de um arquivo.");
            return r;
        }
        o.formato = FormatoSaida::Csv;
    } else if (formatoPedido) {
        o.formato = *formatoPedido;
    } else {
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

QString textoAjuda(const QString &programa)
{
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
