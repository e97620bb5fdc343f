#pragma once
#include "Filters.h"

#include <QString>
#include <optional>

namespace advances {

enum class Severity { Warning, Error };

// A filter the report refuses: the message users read, how grave it is (the
// window's box: warning or error) and the field it concerns, by the report
// window's name for it (empty for the period).
struct Refusal
{
    QString message;
    Severity severity = Severity::Warning;
    QString field;
};

// A code's check: the text shown beside its field, and the refusal when
// the code cannot be used.
struct CodeCheck
{
    QString name;
    std::optional<Refusal> refusal;
};

// Each check on its own, as a field is left. Codes are read on "Data_Base".
CodeCheck checkSupplier(double code);
CodeCheck checkCommitment(double code);
// Only orders of `company`; with 0 ("<Todas>") none is found.
CodeCheck checkSalesOrder(double id, qint64 company);
// Any order with that number (and year, unless 0), in any company: the
// number and the year as their fields' texts (empty: 0).
CodeCheck checkPurchaseOrder(const QString &yearText, const QString &numberText);
// A date the field could not read: `typed` is what it holds.
Refusal dateRefusal(const QString &typed, const QString &field);
// The age buckets' limits of the listing by age (the window's field
// "edtFaixas"); other listings take no limits.
std::optional<Refusal> checkAgeLimits(const Filters &filters);
// The period's last day before its first.
std::optional<Refusal> checkPeriod(const Filters &filters);

// Every check a run makes, in the window's order (the period's dates, the
// supplier, the commitment, the sales order, the purchase order, the base
// date, the period, then the age limits): the first refusal, or none.
std::optional<Refusal> checkFilters(const Filters &filters);

// A whole number as a numeric field writes it ("1001", never "1.001").
QString wholeNumberText(double value);

} // namespace advances
