// Text widths as the layout measures them: amounts and dates take a short
// way (the sum of their characters' advances), which must give exactly what
// shaping the whole text gives, in every font and size the layouts use;
// other texts, and the cache that keeps them, likewise.
#include "platform/report/FontTable.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// The layout's measuring device: 40 pixels per millimetre.
double shapedMm(const rpt::Font &spec, const QString &text)
{
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(40000);
    device.setDotsPerMeterY(40000);
    return QFontMetricsF(rpt::FontTable::qfontOf(spec), &device).horizontalAdvance(text) / 40.0;
}

QString randomText(QRandomGenerator &rng, const QString &alphabet, int maxLength)
{
    QString t;
    const int length = int(rng.bounded(maxLength + 1));
    for (int i = 0; i < length; ++i)
        t += alphabet.at(int(rng.bounded(alphabet.size())));
    return t;
}

} // namespace

class TstFontTable : public QObject
{
    Q_OBJECT
private slots:
    void widthsAsShaped_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("Arial 7") << "Arial" << 7.0 << false << false;
        QTest::newRow("Arial 8 bold") << "Arial" << 8.0 << true << false;
        QTest::newRow("Arial 10") << "Arial" << 10.0 << false << false;
        QTest::newRow("Arial 12 bold italic") << "Arial" << 12.0 << true << true;
        QTest::newRow("Courier New 9") << "Courier New" << 9.0 << false << false;
        QTest::newRow("Times New Roman 11") << "Times New Roman" << 11.0 << false << true;
    }

    void widthsAsShaped()
    {
        QFETCH(QString, family);
        QFETCH(double, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const rpt::Font spec(family, size, bold, italic);
        rpt::FontTable fonts;
        const int index = fonts.indexOf(spec);
        QRandomGenerator rng(20270105);
        const QString plain = QStringLiteral("0123456789 .,-/:()%+ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        // Plain characters beside letters and others: those are shaped whole.
        const QString mixed = plain + QStringLiteral("ffiflTAVWYo\u00e7\u00e3\u00c9\u2026");
        // The short way is taken once the font has shaped a few hundred
        // texts: the texts below cover both sides of that.
        QStringList texts{QString(), QStringLiteral("0"), QStringLiteral("1.234.567,89"), QStringLiteral("-0,01"),
                          QStringLiteral("31/12/2026"), QStringLiteral("..."), QStringLiteral("--"),
                          QStringLiteral("NF - 1234"), QStringLiteral("office"), QStringLiteral("100%")};
        for (int i = 0; i < 3000; ++i)
            texts << randomText(rng, plain, 14) << randomText(rng, mixed, 10);
        // Twice: the second time from what was kept.
        for (int pass = 0; pass < 2; ++pass)
            for (const QString &t : texts)
                QVERIFY2(fonts.widthMm(index, t) == shapedMm(spec, t),
                         qPrintable(QStringLiteral("\"%1\": %2 against %3")
                                        .arg(t).arg(fonts.widthMm(index, t), 0, 'g', 17)
                                        .arg(shapedMm(spec, t), 0, 'g', 17)));
        // The fonts here give plain texts the sum of their characters, so
        // the comparisons above went both ways.
        QVERIFY(fonts.sumsPlainTexts(index));
    }
};

QTEST_MAIN(TstFontTable)
#include "tst_font_table.moc"
