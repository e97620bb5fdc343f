/*
 * Turns constant tables into the five global field maps and frees them again. Loading walks each
 * table row by row, creates one owned entry per row and publishes the map through its global
 * pointer only when it is complete. A counter pairs loads with unloads, so the maps stay in place
 * until the last matching unload. Entries also count themselves as they are created and destroyed,
 * independently of that counter.
 */
#include "fieldmaps/UDeDadosParaJSON.h"

#include <atomic>
#include <iterator>

namespace {

// Copying an entry is deleted, so the constructor and destructor below are the only places that
// change this count. It is atomic because, unlike the load counter, it does not rely on entries
// living on one thread.
std::atomic<int> gVivos{0};

// Load and unload sections are entered from the library load sequence only,
// on one thread, so a plain counter is enough.
int gInitCount = 0;

using enum TJSONTipoCampo;

// A row holds only pointers to string literals, which lets the tables be constexpr; criaMapa
// copies the texts into QStrings.
struct ParTitulo
{
    // May be empty and may repeat, so a key does not always identify a row.
    const char *chave;
    const char *coluna;
    TJSONTipoCampo tipo;
    // Filled in every row, and the only name that tells apart the rows whose key and column are
    // empty.
    const char *propriedade;
};

// Key, column, kind and JSON property of every pair, in the service's order.
// Pairs without a column are properties the ERP does not fill yet.
constexpr ParTitulo kTitulo[] = {
    {"LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", tpString, "TituloLocalPagamento"},
    {"CONTA_CORRENTE_DEFAULT", "CONTA_CORRENTE_DEFAULT", tpString, "CedenteContaNumero"},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "DIGITO_CONTA_CORRENTE_DEFAULT", tpString, "CedenteContaNumeroDV"},
    {"ID_ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA", tpString, "CedenteConvenioNumero"},
    {"CODIGO_BANCO", "CODIGO_BANCO", tpString, "CedenteContaCodigoBanco"},
    {"CNPJ_CLIENTE", "CNPJ_CLIENTE", tpString, "SacadoCPFCNPJ"},
    {"EMAIL_FINANCEIRO", "EMAIL_FINANCEIRO", tpString, "SacadoEmail"},
    {"ENDERECO_NUMERO_PLUGBOLETO", "ENDERECO_NUMERO_PLUGBOLETO", tpString, "SacadoEnderecoNumero"},
    {"BAIRRO", "BAIRRO", tpString, "SacadoEnderecoBairro"},
    {"CEP", "CEP", tpString, "SacadoEnderecoCep"},
    {"CIDADE", "CIDADE", tpString, "SacadoEnderecoCidade"},
    {"COMPLEMENTO_CEDENTE", "COMPLEMENTO_CEDENTE", tpString, "SacadoEnderecoComplemento"},
    {"ENDERECO", "ENDERECO", tpString, "SacadoEnderecoLogradouro"},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString, "SacadoEnderecoPais"},
    {"UF", "UF", tpString, "SacadoEnderecoUf"},
    {"NOME_CLIENTE", "NOME_CLIENTE", tpString, "SacadoNome"},
    {"SacadoTelefone", "SacadoTelefone", tpString, "SacadoTelefone"},
    {"SacadoCelular", "SacadoCelular", tpString, "SacadoCelular"},
    {"DATA_EMISSAO", "DATA_EMISSAO", tpString, "TituloDataEmissao"},
    {"DATA_VENCIMENTO", "DATA_VENCIMENTO", tpString, "TituloDataVencimento"},
    {"NUMERO_TITULO_BANCO", "NUMERO_TITULO_BANCO", tpString, "TituloNossoNumero"},
    {"NUMERO_TITULO", "NUMERO_TITULO", tpString, "TituloNumeroDocumento"},
    {"VALOR", "VALOR", tpMoney, "TituloValor"},
    {"ACEITE_COBRANCA", "ACEITE_COBRANCA", tpString, "TituloAceite"},
    {"TituloDocEspecie", "TituloDocEspecie", tpString, "TituloDocEspecie"},
    {"", "", tpString, "TituloCodDesconto"},
    {"DATA_DESCONTO", "DATA_DESCONTO", tpString, "TituloDataDesconto"},
    {"DESCONTO", "DESCONTO", tpString, "TituloValorDescontoTaxa"},
    {"", "", tpString, "TituloCodDesconto2"},
    {"", "", tpString, "TituloDataDesconto2"},
    {"", "", tpString, "TituloValorDescontoTaxa2"},
    {"", "", tpString, "TituloCodigoJuros"},
    {"", "", tpString, "TituloDataJuros"},
    {"", "", tpString, "TituloValorJuros"},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString, "TituloCodigoMulta"},
    {"TituloDataMulta", "TituloDataMulta", tpString, "TituloDataMulta"},
    {"MULTA", "MULTA", tpString, "TituloValorMultaTaxa"},
    {"TituloCodProtesto", "TituloCodProtesto", tpString, "TituloCodProtesto"},
    {"DIAS_PROTESTO", "DIAS_PROTESTO", tpString, "TituloPrazoProtesto"},
    {"", "", tpString, "TituloCodBaixaDevolucao"},
    {"", "", tpString, "TituloPrazoBaixa"},
    {"", "", tpString, "TituloSacadorAvalista"},
    {"", "", tpString, "TituloSacadorAvalistaEndereco"},
    {"", "", tpString, "TituloSacadorAvalistaCidade"},
    {"", "", tpString, "TituloSacadorAvalistaCEP"},
    {"", "", tpString, "TituloSacadorAvalistaUF"},
    {"", "", tpString, "TituloInscricaoSacadorAvalista"},
    {"", "", tpString, "TituloEmissaoBoleto"},
    {"", "", tpString, "TituloCategoria"},
    {"", "", tpString, "TituloPostagemBoleto"},
    {"", "", tpString, "TituloCodEmissaoBloqueto"},
    {"", "", tpString, "TituloOutrosAcrescimos"},
    {"", "", tpString, "TituloInformacoesAdicionais"},
    {"", "", tpString, "TituloInstrucoes"},
    {"", "", tpString, "TituloParcela"},
    {"", "", tpString, "TituloVariacaoCarteira"},
    {"", "", tpString, "TituloCodigoReferencia"},
    {"", "", tpString, "TituloTipoCobranca"},
};
// Adding or dropping a row stops the build until this number is changed too, which catches a line
// lost by accident. With the other tables, one load creates 58 + 1 + 11 + 10 + 15 = 95 entries.
static_assert(std::size(kTitulo) == 58);

constexpr ParTitulo kImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", tpInteger, "TipoImpressao"},
};

// The bank-account maps are keyed by the JSON property and carry only the
// kind: their values do not come from a dataset column.
struct ParTipo
{
    // Must be the exact property name, since the entry built from this row has no other text.
    const char *chave;
    TJSONTipoCampo tipo;
};

constexpr ParTipo kCedente[] = {
    {"CedenteRazaoSocial", tpString},
    {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},
    {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},
    {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},
    {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString},
    {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};
static_assert(std::size(kCedente) == 11);

constexpr ParTipo kConta[] = {
    {"ContaCodigoBanco", tpString},
    {"ContaAgencia", tpString},
    {"ContaAgenciaDV", tpString},
    {"ContaNumero", tpString},
    {"ContaNumeroDV", tpString},
    {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString},
    {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean},
    {"ContaImpressaoAtualizada", tpBoolean},
};
static_assert(std::size(kConta) == 10);

// "ConvenioApiId", "ConvenioApiKey" and "ConvenioApiSecret" are property
// names only; the values come from the consumer's settings.
constexpr ParTipo kConvenio[] = {
    {"ConvenioNumero", tpString},
    {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},
    {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},
    {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},
    {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},
    {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},
    {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},
    {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};
static_assert(std::size(kConvenio) == 15);

// N is deduced from the array, so the loop covers the whole table without a separate length. The
// element type selects between this overload and the one for ParTipo.
template <std::size_t N>
fieldmaps::FieldMap *criaMapa(const ParTitulo (&pares)[N])
{
    // Held by a unique_ptr while it fills: if an allocation throws halfway, the partial map and
    // its entries are freed here and the global pointer is never assigned.
    auto mapa = std::make_unique<fieldmaps::FieldMap>();
    for (const ParTitulo &p : pares) {
        // Rows are appended in table order, so reordering a table reorders what a consumer walking
        // the map meets.
        mapa->add(QString::fromLatin1(p.chave),
                  std::make_unique<TDeDadosParaJSON>(QString::fromLatin1(p.coluna),
                                                     QString::fromLatin1(p.propriedade), p.tipo));
    }
    // The caller gets a raw owning pointer; releaseFieldMap is what later deletes it.
    return mapa.release();
}

template <std::size_t N>
fieldmaps::FieldMap *criaMapa(const ParTipo (&pares)[N])
{
    auto mapa = std::make_unique<fieldmaps::FieldMap>();
    // Column and property stay empty, so NomeColunaAPI() gives nothing for these maps and the
    // property name has to be read from the pair's key.
    for (const ParTipo &p : pares)
        mapa->add(QString::fromLatin1(p.chave), std::make_unique<TDeDadosParaJSON>(QString(), QString(), p.tipo));
    return mapa.release();
}

// Takes the pointer by reference so that the global itself is cleared. Any copy of the pointer
// taken earlier dangles after this call.
void releaseFieldMap(fieldmaps::FieldMap *&mapa)
{
    // A load that failed partway leaves the later maps null, and this lets the same cleanup serve
    // that case as well as a full unload.
    if (!mapa)
        return;
    // Entries go first, each under its own guard; deleting the map then only has an empty list to
    // destroy.
    mapa->releaseEntries();
    delete mapa;
    mapa = nullptr;
}

void releaseFieldMaps()
{
    releaseFieldMap(MapaTitulo);
    releaseFieldMap(MapaImpressao);
    releaseFieldMap(MapaCedente);
    releaseFieldMap(MapaConta);
    releaseFieldMap(MapaConvenio);
}

} // namespace

// Constant initialization sets these to null before any code of the program runs, so a test for
// null is valid even before the first load.
fieldmaps::FieldMap *MapaTitulo = nullptr;
fieldmaps::FieldMap *MapaImpressao = nullptr;
fieldmaps::FieldMap *MapaCedente = nullptr;
fieldmaps::FieldMap *MapaConta = nullptr;
fieldmaps::FieldMap *MapaConvenio = nullptr;

TDeDadosParaJSON::TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet)
    , FNomeColunaAPI(ANomeColunaAPI)
    , FTipoDoCampoJSON(ATipoDoCampoJSon)
{
    ++gVivos;
}

TDeDadosParaJSON::~TDeDadosParaJSON()
{
    --gVivos;
}

// The setters change the entry inside the shared map, so everyone reading that map sees the new
// value until unload. The next load builds from the tables again.
void TDeDadosParaJSON::SetNomeColunaDataSet(const QString &Value)
{
    FNomeColunaDataSet = Value;
}

void TDeDadosParaJSON::SetNomeColunaAPI(const QString &Value)
{
    FNomeColunaAPI = Value;
}

void TDeDadosParaJSON::SetTipoDoCampoJSON(TJSONTipoCampo Value)
{
    FTipoDoCampoJSON = Value;
}

int TDeDadosParaJSON::liveCount()
{
    return gVivos.load();
}

void fieldmaps::initializeMaps()
{
    // Two loads leave the counter at 2 and the maps untouched, so pointers handed out after the
    // first load remain valid.
    if (gInitCount > 0) {
        ++gInitCount;
        return;
    }
    // A half-built set must not outlive a failed load: free what exists and
    // leave the counter at zero so a later load starts clean.
    try {
        // Each assignment happens only after its map is complete. If the third build throws, the
        // first two pointers are set and the other three are still null.
        MapaTitulo = criaMapa(kTitulo);
        MapaImpressao = criaMapa(kImpressao);
        MapaCedente = criaMapa(kCedente);
        MapaConta = criaMapa(kConta);
        MapaConvenio = criaMapa(kConvenio);
    } catch (...) {
        releaseFieldMaps();
        // The caller must see the failure: no load was counted, so no finalizeMaps is owed for it.
        throw;
    }
    // Set last on purpose. Counting before the maps exist would make the next load after a failure
    // merely add one and leave the pointers null.
    gInitCount = 1;
}

void fieldmaps::finalizeMaps()
{
    // Keeps the counter from going negative, which would upset the pairing of later loads and
    // unloads.
    if (gInitCount == 0)
        return;
    // With two loads, the first unload goes from 2 to 1 and stops here; the second reaches 0 and
    // frees the maps.
    if (--gInitCount > 0)
        return;
    releaseFieldMaps();
}
