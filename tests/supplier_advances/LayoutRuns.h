#pragma once
// Runs of the report window's two layouts on the demo data, read back from
// the page model, for the tests of what the layouts print and where.
#include "ReportFormFixture.h"

#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report_data/DBPipeline.h"
#include "platform/report/PageModel.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/report/PdfDevice.h"
#include "session/UtilRotinas.h"
#include "reports/supplier_advances/core/LayoutParts.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace salayouts {

using Form = TF_RelAcompanhamentoAdiantFornec;
inline constexpr double Margin = 6.35;

struct Filters
{
    int company = 0;
    double supplier = 0;
    QDate base{2026, 12, 31};
    bool pending = true;
    bool settled = true;
    bool analytic = true;
};

// A window driven without a user, run to a PDF; the pages stay in the
// chosen layout.
inline std::shared_ptr<const rpt::PageModel> run(Form &f, const Filters &x)
{
    static QTemporaryDir dir;
    f.setNonInteractive(true);
    f.loadDefaults();
    f.setCompany(x.company);
    f.setSupplier(x.supplier);
    f.setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
    f.setBaseDate(x.base);
    f.setPending(x.pending);
    f.setSettled(x.settled);
    f.setAnalytic(x.analytic);
    f.chosenReport().setFixedPrintDateTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    f.writePdf(dir.filePath(QStringLiteral("run.pdf")));
    // The PDF was written page by page as laid out; the same run again
    // keeps its pages to look at.
    return f.chosenReport().generate();
}

inline const rpt::Component *headerItem(const rpt::Report &r, const char *name)
{
    return r.pageHeader().find(QString::fromLatin1(name));
}

// The band that holds a named element of the analytic layout.
inline const rpt::Component *analyticItem(const Form &f, const QString &name)
{
    const rpt::Report &r = *f.ppReport1;
    const rpt::Band *bands[] = {&r.pageHeader(), &r.detail(), &r.summary(), &r.pageFooter(),
                                &r.groups()[0]->header(), &r.groups()[0]->footer(),
                                &f.analitico().ppSubReport1->detail()};
    for (const rpt::Band *b : bands)
        if (const rpt::Component *c = b->find(name))
            return c;
    return nullptr;
}

inline const rpt::Component *syntheticItem(const Form &f, const QString &name)
{
    const rpt::Report &r = *f.ppReport2;
    for (const rpt::Band *b : {&r.pageHeader(), &r.detail(), &r.summary(), &r.pageFooter()})
        if (const rpt::Component *c = b->find(name))
            return c;
    return nullptr;
}

inline QImage companyLogo(ReportFormDatabase &db, int company)
{
    QByteArray bytes =
        db.scalar(QStringLiteral("select logotipo from vorta_fis.empresa where codigo_empresa = %1").arg(company))
            .toByteArray();
    QBuffer buffer(&bytes);
    return QImageReader(&buffer, "BMP").read();
}

// Index of a supplier's group among the group headers of the run.
inline int supplierIndex(const Form &f, const rpt::PageModel &m, const QString &description)
{
    return int(m.textsOf(analyticItem(f, "txtDescricaoFornecedor")).indexOf(description));
}

inline bool near(double a, double b)
{
    return qAbs(a - b) < 0.05;
}

} // namespace salayouts
