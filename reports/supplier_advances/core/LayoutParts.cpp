#include "LayoutParts.h"
#include "Statements.h"

#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report_data/DBPipeline.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <algorithm>
#include <QDir>
#include <QHash>
#include <QStandardPaths>

#include <memory>
#include <vector>

namespace layout {

rpt::Font arial(double size, bool bold, bool italic)
{
    return rpt::Font(QStringLiteral("Arial"), size, bold, italic);
}

void configuraPagina(rpt::Report &report)
{
    rpt::PageSetup &p = report.page;
    p.paper = QPageSize::A4;
    p.paperWidth = 210.0;
    p.paperHeight = 297.0;
    p.orientation = QPageLayout::Landscape;
    p.marginTop = p.marginBottom = p.marginLeft = p.marginRight = 6.35;
    report.deviceType = rpt::DeviceScreen;
    // A file device without a name of its own writes here.
    report.outputFileName =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Report.pdf"));
}

rpt::Line &regua(rpt::Band &band, double top, const QString &name)
{
    rpt::Line &l = band.addLine(QRectF(0, top, LarguraUtil, 0.3), rpt::LinePosition::Top);
    l.name = name;
    return l;
}

rpt::Label &rotulo(rpt::Band &band, const QString &name, const QString &text, const QRectF &mm,
                   const rpt::Font &font, Qt::Alignment align)
{
    rpt::Label &l = band.addLabel(text, mm, font, align);
    l.name = name;
    return l;
}

rpt::DBText &campo(rpt::Band &band, const QString &name, const QString &field, const QRectF &mm,
                   const rpt::Font &font, Qt::Alignment align, const QString &format)
{
    rpt::DBText &t = band.addDBText(field, mm, font, align, format);
    t.name = name;
    return t;
}

CabecalhoComum montaCabecalhoComum(rpt::Band &header, const PosicoesCabecalho &p)
{
    CabecalhoComum c;

    c.logo = &header.addImage(QRectF(0, 0, 37.0, 14.8));
    c.logo->name = p.nomeLogo;
    c.logo->stretch = true;
    c.logo->center = true;

    c.titulo = &rotulo(header, QStringLiteral("lblTitulo"), p.titulo, QRectF(101.0, 4.2, 180.0, 6.4),
                       arial(14, true), Qt::AlignRight);
    regua(header, 15.9, QStringLiteral("lnTitulo"));

    const rpt::Font checkFont(QStringLiteral("MS Sans Serif"), 10);
    auto check = [&](const QString &name, double x, const QString &caption) {
        rpt::CheckBox &box = header.addCheckBox(QRectF(x, 16.1, 6.0, 6.0));
        box.name = name;
        box.color = Qt::black;
        // The label's box stops at the page's printable edge.
        const double left = x + 6.8;
        rotulo(header, QStringLiteral("lbl") + name, caption, QRectF(left, 17.0, std::min(24.0, LarguraUtil - left), 4.4),
               checkFont);
        return &box;
    };
    c.pendentes = check(p.nomeCheckPendentes, p.xCheckPendentes, QStringLiteral("Pendentes"));
    c.compensados = check(p.nomeCheckCompensados, p.xCheckCompensados, QStringLiteral("Compensados"));

    const QRectF caixa(269.9, p.topoCodigo, 14.6, 5.0);
    c.caixaCodigo = &header.addShape(caixa, QColor(215, 215, 215), false);
    c.caixaCodigo->name = QStringLiteral("shpCodigo");
    c.codigo = &rotulo(header, QStringLiteral("lblCodigo"), QStringLiteral("FIN081"),
                       caixa.adjusted(0, 0.7, 0, -0.7), arial(9, true), Qt::AlignHCenter);
    return c;
}

RodapeComum montaRodape(rpt::Band &footer, const PosicoesRodape &p)
{
    RodapeComum r;
    const rpt::Font f = arial(8);
    constexpr double top = 1.6;
    constexpr double h = 3.4;
    regua(footer, 0.3, QStringLiteral("lnRodape"));
    r.software = &rotulo(footer, QStringLiteral("lblSoftware"), QStringLiteral("CORVANE Software"),
                         QRectF(1.3, top, 26.4, h), f, Qt::AlignHCenter);
    r.usuario = &rotulo(footer, p.nomeUsuario, QStringLiteral("ppNomeUsuario"), QRectF(83.6, top, 80.0, h), f);
    r.rotuloEmissao = &rotulo(footer, QStringLiteral("lblEmissao"), QStringLiteral("Emissão:"),
                              QRectF(p.xRotuloEmissao, top, p.xEmissao - p.xRotuloEmissao - 0.5, h), f);
    r.emissao = &footer.addSystemVariable(rpt::SystemVar::PrintDateTime, QRectF(p.xEmissao, top, 28.0, h), f,
                                          Qt::AlignLeft, FormatoEmissao);
    r.emissao->name = QStringLiteral("svEmissao");
    r.rotuloPagina = &rotulo(footer, QStringLiteral("lblPagina"), QStringLiteral("Página:"),
                             QRectF(p.xRotuloPagina, top, p.xPagina - p.xRotuloPagina - 0.3, h), f);
    r.pagina = &footer.addSystemVariable(rpt::SystemVar::PageNumber, QRectF(p.xPagina, top, 8.0, h), f);
    r.pagina->name = QStringLiteral("svPagina");
    return r;
}

bool semLinhas(const rpt::DataPipeline *listagem)
{
    return listagem && listagem->isOpen() && listagem->recordCount() == 0;
}

namespace {

// The header captions for the filters bound to the listing's query, by the
// statements' column names; dates as the header prints them.
QHash<QString, QString> legendasDosFiltros(rpt::DataPipeline *listagem)
{
    QHash<QString, QString> legendas;
    auto *dados = dynamic_cast<rpt::DBPipeline *>(listagem);
    if (!dados || !dados->query())
        return legendas;
    Query &filtros = *dados->query();
    Query q(nullptr, filtros.databaseAlias());
    q.setSql(reportStatement(QStringLiteral("Q_Cabecalho")));
    for (const QString &nome : q.paramNames())
        if (filtros.hasParam(nome))
            q.paramByName(nome).setValue(filtros.paramByName(nome).value());
    q.open();
    for (int i = 0; i < q.fieldCount(); ++i) {
        const QVariant v = q.value(i);
        QString texto = v.toString();
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            texto = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        legendas.insert(q.fieldName(i).toUpper(), texto);
    }
    q.close();
    return legendas;
}

struct Gemeo
{
    rpt::DBText *campo;
    rpt::Label *legenda;
    QString coluna;
};

} // namespace

void preparaListagemVazia(rpt::Report &report, rpt::DataPipeline *listagem, const QString &colunaFornecedor)
{
    rpt::Band &header = report.pageHeader();
    auto gemeos = std::make_shared<std::vector<Gemeo>>();
    std::vector<rpt::DBText *> campos;
    for (const auto &c : header.components())
        if (c->kind() == rpt::ComponentKind::DBText)
            campos.push_back(static_cast<rpt::DBText *>(c.get()));
    for (rpt::DBText *campo : campos) {
        rpt::Label &legenda = rotulo(header, campo->name + QStringLiteral("Filtro"), QString(), campo->geometry,
                                     campo->font, campo->alignment);
        legenda.visible = false;
        const QString coluna = campo->field == QLatin1String("RAZAO_FORNECEDOR") ? colunaFornecedor : campo->field;
        gemeos->push_back({campo, &legenda, coluna});
    }
    auto anterior = header.beforePrint;
    header.beforePrint = [gemeos, listagem, anterior] {
        if (anterior)
            anterior();
        const bool vazia = semLinhas(listagem);
        const QHash<QString, QString> legendas = vazia ? legendasDosFiltros(listagem) : QHash<QString, QString>();
        for (Gemeo &g : *gemeos) {
            g.campo->visible = !vazia;
            g.legenda->visible = vazia;
            g.legenda->text = legendas.value(g.coluna);
        }
    };

    // The detail area's one line, printed where the first row would be.
    rpt::Band &titulo = report.title();
    titulo.height = 6.0;
    titulo.visible = false;
    rotulo(titulo, QStringLiteral("lblSemLinhas"), AvisoSemLinhas, QRectF(1.1, 1.5, 200.0, 4.0), arial(9, true));
    rpt::Band *banda = &titulo;
    titulo.beforePrint = [banda, listagem] { banda->visible = semLinhas(listagem); };
}

} // namespace layout
