#pragma once
#include "platform/report/Components.h"

#include <QString>

namespace rpt {
class Band;
class DataPipeline;
class Report;
}

// What the two layouts of the report share: paper, formats, the top of the
// page header (logo, title, rule, the filter check boxes, the report code)
// and the page footer. Positions in millimetres from the band's top left.
namespace layout {

inline const QString FormatoValor = QStringLiteral("#,0.00;-#,0.00");
inline const QString FormatoSaldo = QStringLiteral("#,0.00;(#,0.00)");
inline const QString FormatoData = QStringLiteral("dd/mm/yyyy");
inline const QString FormatoEmissao = QStringLiteral("dd/mm/yyyy hh:nn");
inline const QString FormatoPercentual = QStringLiteral("0.00 %");

// Printable width of A4 landscape with 6.35 mm margins.
constexpr double LarguraUtil = 284.3;

rpt::Font arial(double size, bool bold = false, bool italic = false);

// A4 landscape, 6.35 mm margins, the screen as device.
void configuraPagina(rpt::Report &report);

// A full-width rule whose line lies `top` mm below the band's top.
rpt::Line &regua(rpt::Band &band, double top, const QString &name);

struct CabecalhoComum
{
    rpt::Image *logo = nullptr;
    rpt::Label *titulo = nullptr;
    rpt::CheckBox *pendentes = nullptr;
    rpt::CheckBox *compensados = nullptr;
    rpt::Shape *caixaCodigo = nullptr;
    rpt::Label *codigo = nullptr;
};

struct PosicoesCabecalho
{
    QString titulo;
    QString nomeLogo;
    QString nomeCheckPendentes;
    double xCheckPendentes;
    QString nomeCheckCompensados;
    double xCheckCompensados;
    double topoCodigo;   // the "FIN081" box
};

CabecalhoComum montaCabecalhoComum(rpt::Band &header, const PosicoesCabecalho &p);

struct RodapeComum
{
    rpt::Label *software = nullptr;
    rpt::Label *usuario = nullptr;
    rpt::Label *rotuloEmissao = nullptr;
    rpt::SystemVariable *emissao = nullptr;
    rpt::Label *rotuloPagina = nullptr;
    rpt::SystemVariable *pagina = nullptr;
};

struct PosicoesRodape
{
    QString nomeUsuario;
    double xRotuloEmissao;
    double xEmissao;
    double xRotuloPagina;
    double xPagina;
};

RodapeComum montaRodape(rpt::Band &footer, const PosicoesRodape &p);

// A label with a name, for the captions that tests and handlers find.
rpt::Label &rotulo(rpt::Band &band, const QString &name, const QString &text, const QRectF &mm,
                   const rpt::Font &font, Qt::Alignment align = Qt::AlignLeft);
rpt::DBText &campo(rpt::Band &band, const QString &name, const QString &field, const QRectF &mm,
                   const rpt::Font &font, Qt::Alignment align = Qt::AlignLeft, const QString &format = {});

// A listing whose statement returned no rows still says what was asked:
// each caption field of the page header gets a twin label that then shows
// the caption the statements give for the filters bound to `listagem`'s
// query (the header fields have no row to read), and the title band prints
// once the line that no advance was found. `colunaFornecedor` names the
// supplier caption's form (the two listings write it differently).
void preparaListagemVazia(rpt::Report &report, rpt::DataPipeline *listagem, const QString &colunaFornecedor);

// True while `listagem` is open without rows.
bool semLinhas(const rpt::DataPipeline *listagem);

inline const QString AvisoSemLinhas = QStringLiteral("Nenhum adiantamento para os filtros informados.");

} // namespace layout
