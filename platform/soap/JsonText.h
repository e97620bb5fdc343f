#pragma once

// JSON read exactly: numbers keep the literal text they were written with
// (a 64-bit integer or a decimal of forty digits passes through no double),
// members keep their order, and strings keep every code unit, lone
// surrogates included, so that the request writer can name what XML cannot
// carry.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace soap {

struct JsonNode
{
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    Kind kind = Kind::Null;
    QString text;   // String: its text; Number: the literal as written
    bool boolean = false;
    std::vector<JsonNode> items;                          // Array
    std::vector<std::pair<QString, JsonNode>> members;    // Object, in order

    bool isNull() const { return kind == Kind::Null; }
    // The member of an object, or null when there is none.
    const JsonNode *member(const QString &name) const;
    // "a text", "a number", "a list", ... for messages.
    QString kindName() const;
};

// Throws SoapError (Usage) naming the line and column of the fault: not JSON,
// not UTF-8, a member given twice, nesting deeper than maxDepth.
JsonNode parseJson(const QByteArray &text, int maxDepth = 100);

} // namespace soap
