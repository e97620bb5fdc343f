/*
 * Checks the text DisplayFormat makes of numbers, dates and plain values. Each _data function
 * fills a table of inputs and expected texts, and Qt Test runs the function of the same name once
 * per row. Patterns are written with '.' for decimals and ',' for grouping, while the output takes
 * the separators of the locale set before the first test. The last test passes a locale of its
 * own.
 */
#include "TestLocale.h"
#include "platform/report/DisplayFormat.h"

#include <QtTest>

using rpt::DisplayFormat;

// The layouts' display formats with Brazilian separators.
class TestDisplayFormat : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useBrazilianLocale(); }

    void numbers_data();
    void numbers();
    void numericTextIsANumber();
    void dates_data();
    void dates();
    void defaults_data();
    void defaults();
    void otherLocaleSeparators();
};

void TestDisplayFormat::numbers_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // A ';' splits a pattern into sections: the first for positive values, the second for negative
    // ones. The negative section supplies its own sign, so -1234.5 prints as -1.234,50 here and as
    // (1.234,50) with the next pattern.
    const QString amount = QStringLiteral("#,0.00;-#,0.00");
    const QString balance = QStringLiteral("#,0.00;(#,0.00)");
    const QString percent = QStringLiteral("0.00 %");

    QTest::newRow("amount thousands") << amount << 1234567.891 << "1.234.567,89";
    QTest::newRow("amount small") << amount << 0.5 << "0,50";
    QTest::newRow("amount zero") << amount << 0.0 << "0,00";
    QTest::newRow("amount negative") << amount << -1234.5 << "-1.234,50";
    QTest::newRow("amount exactly 1000") << amount << 1000.0 << "1.000,00";
    // Grouping has to follow rounding: 999.995 has three integer digits, but rounds to 1000.00 and
    // then needs a separator.
    QTest::newRow("amount 999.995 carries") << amount << 999.995 << "1.000,00";
    QTest::newRow("amount half away from zero") << amount << 2.345 << "2,35";
    QTest::newRow("amount negative half away") << amount << -2.345 << "-2,35";
    // The double nearest to 1.005 lies slightly below it, so rounding the exact binary value would
    // give 1,00. The decimal digits as written must be rounded instead.
    QTest::newRow("amount binary artefact 1.005") << amount << 1.005 << "1,01";
    QTest::newRow("amount tiny negative is zero") << amount << -0.004 << "0,00";
    QTest::newRow("amount rounds to minus zero") << amount << -0.0049999 << "0,00";
    QTest::newRow("balance positive") << balance << 1234.5 << "1.234,50";
    QTest::newRow("balance negative") << balance << -1234.5 << "(1.234,50)";
    QTest::newRow("balance zero") << balance << 0.0 << "0,00";
    // The section is chosen by the rounded value: -0.001 becomes 0.00 and takes the first section,
    // where choosing by the raw sign would print (0,00).
    QTest::newRow("balance negative rounding to zero") << balance << -0.001 << "0,00";
    QTest::newRow("balance millions") << balance << -9876543.21 << "(9.876.543,21)";
    // The percent sign is plain text here; the value is not multiplied by 100.
    QTest::newRow("percent") << percent << 12.5 << "12,50 %";
    QTest::newRow("percent hundred") << percent << 100.0 << "100,00 %";
    QTest::newRow("percent no thousands") << percent << 1234.5 << "1234,50 %";
    // With a single section, a negative value gets a minus sign in front.
    QTest::newRow("percent negative one section") << percent << -3.456 << "-3,46 %";
    // A third section, when present, is used for zero.
    QTest::newRow("zero section") << "#,0.00;(#,0.00);\"-\"" << 0.0 << "-";
    QTest::newRow("optional decimals") << "#,0.##" << 1234.5 << "1.234,5";
    // Optional decimals that are not needed take the decimal separator with them: "7", not "7,".
    QTest::newRow("optional decimals none") << "#,0.##" << 7.0 << "7";
    QTest::newRow("integer") << "0" << 41.5 << "42";
    QTest::newRow("padded integer") << "000" << 7.0 << "007";
    QTest::newRow("quoted literal") << "'R$ '#,0.00" << 10.0 << "R$ 10,00";
}

void TestDisplayFormat::numbers()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat(pattern).format(QVariant(value)), expected);
    // Both entry points must agree on every row.
    QCOMPARE(DisplayFormat(pattern).formatNumber(value), expected);
}

void TestDisplayFormat::numericTextIsANumber()
{
    // Numeric columns may arrive as text; an integer column as an integer.
    const DisplayFormat f(QStringLiteral("#,0.00;-#,0.00"));
    // Numeric text is read with '.' as its decimal point, even though the output uses a comma.
    QCOMPARE(f.format(QVariant(QStringLiteral("-1234.5"))), QStringLiteral("-1.234,50"));
    QCOMPARE(f.format(QVariant(qlonglong(1500))), QStringLiteral("1.500,00"));
    QCOMPARE(f.format(QVariant(QStringLiteral("abc"))), QStringLiteral("abc"));
    QCOMPARE(f.format(QVariant()), QString());
    // A null that still has the type double prints as empty text, not as 0,00.
    QCOMPARE(f.format(QVariant(QMetaType::fromType<double>())), QString());
}

void TestDisplayFormat::dates_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // Day, month, hour, minute and second all differ, so a mixed-up field shows in the result.
    const QDateTime dt(QDate(2026, 3, 7), QTime(9, 5, 42));
    QTest::newRow("date of a date") << "dd/mm/yyyy" << QVariant(QDate(2026, 3, 7)) << "07/03/2026";
    QTest::newRow("date of a timestamp") << "dd/mm/yyyy" << QVariant(dt) << "07/03/2026";
    QTest::newRow("print time, nn is minutes") << "dd/mm/yyyy hh:nn" << QVariant(dt) << "07/03/2026 09:05";
    QTest::newRow("mm after hh is minutes") << "hh:mm" << QVariant(dt) << "09:05";
    QTest::newRow("seconds") << "hh:nn:ss" << QVariant(dt) << "09:05:42";
    QTest::newRow("short forms") << "d/m/yy" << QVariant(dt) << "7/3/26";
    // The quotes keep the 'd' of "de" from being read as a day field; the month name comes from
    // the locale.
    QTest::newRow("quoted text") << "dd 'de' mmmm 'de' yyyy" << QVariant(dt) << "07 de março de 2026";
    QTest::newRow("null date") << "dd/mm/yyyy" << QVariant(QMetaType::fromType<QDate>()) << "";
}

void TestDisplayFormat::dates()
{
    QFETCH(QString, pattern);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat(pattern).format(value), expected);
}

void TestDisplayFormat::defaults_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QVariant(QStringLiteral("Fornecedor A")) << "Fornecedor A";
    QTest::newRow("integer") << QVariant(123456) << "123456";
    QTest::newRow("double without grouping") << QVariant(1234.5) << "1234,5";
    QTest::newRow("date") << QVariant(QDate(2026, 1, 2)) << "02/01/2026";
    // Without a pattern, a timestamp at exactly midnight shows only its date.
    QTest::newRow("midnight timestamp") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(0, 0))) << "02/01/2026";
    QTest::newRow("timestamp") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(13, 4, 5))) << "02/01/2026 13:04:05";
    QTest::newRow("null") << QVariant() << "";
}

void TestDisplayFormat::defaults()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat().format(value), expected);
}

void TestDisplayFormat::otherLocaleSeparators()
{
    // The separators follow the locale, not the pattern's characters.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The locale argument wins over the Brazilian one: the same pattern and value give (1.234,50)
    // in the number table.
    QCOMPARE(DisplayFormat(QStringLiteral("#,0.00;(#,0.00)")).format(QVariant(-1234.5), us),
             QStringLiteral("(1,234.50)"));
    QCOMPARE(DisplayFormat(QStringLiteral("0.00 %")).format(QVariant(12.5), us), QStringLiteral("12.50 %"));
}

QTEST_GUILESS_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"
