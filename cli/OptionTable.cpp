/*
 * Holds the runner's options as one table and derives both the lookup by name and the --help text
 * from it, so a row added here shows up in the two together. The table is built at the first call
 * of optionTable() and shared from then on; findOption() hands out pointers into it. helpText()
 * passes over it once per group, and each described row goes through label() for its names and
 * appendEntry() for its columns. The order of the rows matters: it is the order of the help, and a
 * row without help text is listed with the one before it.
 */
#include "OptionTable.h"

#include "reports/supplier_advances/core/AgeLimits.h"

namespace cli {

namespace {

using O = CommandLineOptions;

QString dayText(const QDate &d)
{
    // In Qt's date formats the capital MM is the month; small mm would mean minutes. MinDate comes
    // out as 14/09/1752.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The last item of a row does more than name a member: its type picks the alternative of
// OptionTarget. &O::company is a pointer to an optional int and so a company code, while
// &O::supplier points to a plain double and is a code of up to 15 digits. Changing a member's type
// in CommandLineOptions therefore changes how its option is read. A row with empty help must come
// directly after the row that describes it, and a name may stand in one row only, as findOption()
// stops at the first match.
std::vector<OptionRow> makeTable()
{
    const QString code = QStringLiteral("CÓDIGO");
    const QString date = QStringLiteral("DD/MM/AAAA");
    const OptionGroup F = OptionGroup::Filter;
    const OptionGroup S = OptionGroup::Output;
    return {
        {F, {"empresa"}, code, QStringLiteral("empresa; 0 = todas as permitidas\n(padrão: a empresa atual da sessão)"),
         &O::company},
        {F, {"data-inicial"}, date,
         QStringLiteral("primeiro dia do período (padrão: data do servidor);\ndatas de %1 a %2")
             .arg(dayText(MinDate), dayText(MaxDate)),
         &O::start},
        {F, {"data-final"}, date, QStringLiteral("último dia do período (padrão: data do servidor)"), &O::end},
        {F, {"fornecedor"}, code, QStringLiteral("fornecedor; 0 = todos (padrão)"), &O::supplier},
        {F, {"rede"}, {}, QStringLiteral("Utiliza Filtro de Fornecedores em Rede"), SetFlag{&O::supplierNetwork}},
        {F, {"conta-contabil", "empenho"}, code,
         QStringLiteral("conta contábil (empenho); 0 = todas (padrão);\ntambém --empenho"), &O::commitment},
        {F, {"ordem-venda"}, code, QStringLiteral("ordem de venda; 0 = todas (padrão)"), &O::salesOrder},
        {F, {"ano-ordem-compra"}, QStringLiteral("ANO"), QStringLiteral("ano da ordem de compra (padrão: ano atual)"),
         &O::purchaseYear},
        {F, {"ordem-compra"}, QStringLiteral("NÚMERO"), QStringLiteral("número da ordem de compra; 0 = todas (padrão)"),
         &O::purchaseNumber},
        {F, {"data-base"}, date, QStringLiteral("data base (padrão: data do servidor)"), &O::base},
        {F, {"pendentes"}, {}, QStringLiteral("adiantamentos pendentes (padrão: incluídos)"), Choose{&O::pending, true}},
        {F, {"sem-pendentes"}, {}, {}, Choose{&O::pending, false}},
        {F, {"compensados"}, {}, QStringLiteral("adiantamentos compensados (padrão: não incluídos)"),
         Choose{&O::settled, true}},
        {F, {"sem-compensados"}, {}, {}, Choose{&O::settled, false}},
        {F, {"analitico"}, {}, QStringLiteral("tipo da listagem (padrão: sintético)"), Choose{&O::analytic, true}},
        {F, {"sintetico"}, {}, {}, Choose{&O::analytic, false}},
        {F, {"idade"}, {}, QStringLiteral("adiantamentos em aberto por idade, com gráfico"), Choose{&O::ageing, true}},
        {F, {"faixas"}, QStringLiteral("DIAS,..."),
         QStringLiteral("limites das faixas de idade, em dias, crescentes\n(padrão: 30,60,90,180; até %1 limites)")
             .arg(advances::ageing::MaxLimits),
         &O::ageLimits},
        {F, {"conciliacao"}, {}, QStringLiteral("conciliação com a contabilidade: por conta e\nfornecedor, o saldo em aberto, o saldo contábil e\nos documentos que explicam a diferença"),
         Choose{&O::reconciliation, true}},
        {F, {"alfabetica"}, {}, QStringLiteral("ordenação dos fornecedores (padrão: numérica)"),
         Choose{&O::alphabetic, true}},
        {F, {"numerica"}, {}, {}, Choose{&O::alphabetic, false}},

        {S, {"o", "saida"}, QStringLiteral("ARQUIVO"),
         QStringLiteral("arquivo a gravar; só é criado se tudo der certo\n"
                        "(um arquivo existente é substituído e mantém as\n"
                        "permissões; \"-\" grava o CSV na saída padrão)"),
         &O::file},
        {S, {"formato", "format"}, QStringLiteral("pdf|csv|xlsx"),
         QStringLiteral("formato (padrão: o da extensão do arquivo);\n"
                        "também --format\n"
                        "pdf:  o relatório como impresso (A4 paisagem)\n"
                        "csv:  as linhas da listagem, separadas por \";\",\n"
                        "      UTF-8, cabeçalho com os nomes das colunas,\n"
                        "      números com vírgula decimal e sem separador\n"
                        "      de milhar, datas dd/mm/aaaa\n"
                        "xlsx: as mesmas linhas, com células tipadas\n"
                        "(listagem analítica: um registro por adiantamento;\n"
                        "sintética e por idade: um por fornecedor e empresa;\n"
                        "conciliação: um por conta, fornecedor e empresa\n"
                        "(TIPO_LINHA L) e um por documento que explica a\n"
                        "diferença (TIPO_LINHA D))"),
         &O::formatAsked},
        {S, {"progresso"}, {}, QStringLiteral("mostra o andamento em stderr (automático quando\nstderr é um terminal)"),
         SetFlag{&O::progress}},
        {S, {"empresa-sessao"}, code,
         QStringLiteral("empresa atual da sessão (padrão: VORTA_EMPRESA\nou 1); define o logotipo e o padrão de --empresa"),
         &O::sessionCompany},
        {S, {"h", "help", "ajuda"}, {}, QStringLiteral("mostra esta ajuda"), EndReading{&O::help}},
        {S, {"version", "versao"}, {}, QStringLiteral("mostra a versão do programa"), EndReading{&O::version}},
    };
}

// How --help names a row: its short names, its first long name, its value.
QString label(const OptionRow &row)
{
    // Short names are collected first, wherever they stand in the row, then one long name. The row
    // {"o", "saida"} gives "-o, --saida ARQUIVO"; {"conta-contabil", "empenho"} gives
    // "--conta-contabil CÓDIGO", and the alias is left to the help text.
    QStringList shown;
    for (const QString &n : row.names)
        if (n.size() == 1)
            shown << u'-' + n;
    for (const QString &n : row.names)
        if (n.size() > 1) {
            shown << QStringLiteral("--") + n;
            break;
        }
    QString l = shown.join(QStringLiteral(", "));
    // The target decides here, not the placeholder: a row that takes a value needs a placeholder,
    // or its label ends in a bare space.
    if (row.takesValue())
        l += u' ' + row.placeholder;
    return l;
}

// "  label   first line", further lines under the first; a label too long
// for its column takes a line of its own.
void appendEntry(QString &text, const QString &label, const QString &help)
{
    constexpr qsizetype Column = 28;
    text += QStringLiteral("  ") + label;
    // Strictly less, so that at least one space parts label and help. "--data-inicial DD/MM/AAAA"
    // has 25 characters, 27 with the indent, and gets one space; "--pendentes, --sem-pendentes"
    // reaches 30, so its help starts on the next line, at the same column.
    if (2 + label.size() < Column)
        text += QString(Column - 2 - label.size(), u' ');
    else
        text += u'\n' + QString(Column, u' ');
    // split() returns at least one element even for an empty text, so first() has something to
    // take.
    const QStringList lines = help.split(u'\n');
    text += lines.first() + u'\n';
    for (qsizetype i = 1; i < lines.size(); ++i)
        text += QString(Column, u' ') + lines[i] + u'\n';
}

// Lists the rows of one group in table order; rows of the other group are passed over, so the
// groups need not be contiguous for this test.
void appendGroup(QString &text, OptionGroup group)
{
    const std::vector<OptionRow> &rows = optionTable();
    for (size_t i = 0; i < rows.size(); ++i) {
        // A row without help has already been printed in the label of the row before it.
        if (rows[i].group != group || rows[i].help.isEmpty())
            continue;
        QString l = label(rows[i]);
        // Gathers the undescribed rows that follow directly. For "analitico" the next row,
        // "sintetico", has no help, so the label becomes "--analitico, --sintetico"; the row after
        // that, "idade", has its own help and ends the loop.
        for (size_t j = i + 1; j < rows.size() && rows[j].help.isEmpty(); ++j)
            l += QStringLiteral(", ") + label(rows[j]);
        appendEntry(text, l, rows[i].help);
    }
}

} // namespace

bool OptionRow::takesValue() const
{
    // Tested by exclusion: the three flag kinds take no value and every other alternative does. A
    // new kind of flag added to OptionTarget has to be named here too, or its option would count
    // as one that expects a value.
    return !std::holds_alternative<SetFlag>(target) && !std::holds_alternative<EndReading>(target)
        && !std::holds_alternative<Choose>(target);
}

const std::vector<OptionRow> &optionTable()
{
    // A local static is initialised once, even if several threads arrive together, and lives until
    // the process ends. References to the table and pointers to its rows therefore stay valid, as
    // long as nobody gets to change the vector, which the const ensures.
    static const std::vector<OptionRow> table = makeTable();
    return table;
}

const OptionRow *findOption(const QString &name)
{
    // A linear search is enough for a table this short. The comparison is case-sensitive and wants
    // the whole name: "saida" finds its row, "Saida" and "sai" give null.
    for (const OptionRow &row : optionTable())
        if (row.names.contains(name))
            return &row;
    return nullptr;
}

QString helpText(const QString &program)
{
    // The text keeps its two %1 markers, in the usage line and in the example, until the arg() at
    // the end fills both at once. The group texts added in between must hold no such marker of
    // their own, as it could be taken for the program's name; makeTable() has already filled in
    // its dates and the number of limits.
    QString text = QStringLiteral(
        "Uso: %1 [opções] -o ARQUIVO\n"
        "\n"
        "Gera o Relatório de Acompanhamento de Adiantamentos a Fornecedores sem\n"
        "interface: a listagem analítica ou sintética em PDF, ou as linhas da\n"
        "listagem em CSV ou xlsx. Os filtros e os padrões são os da janela do\n"
        "relatório, que também confere os valores do mesmo modo.\n"
        "\n"
        "Filtros:\n");
    appendGroup(text, OptionGroup::Filter);
    text += QStringLiteral("\nSaída:\n");
    appendGroup(text, OptionGroup::Output);
    text += QStringLiteral(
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
        "     --analitico --compensados -o adiantamentos.pdf\n");
    // One substitution, as the program's name may hold anything.
    return text.arg(program);
}

} // namespace cli
