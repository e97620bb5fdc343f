/*
 * Turns UTF-8 JSON bytes into a tree of JsonNode by recursive descent. parseJson() decodes the
 * bytes and hands the text to a Parser, whose document() reads one value and then insists that
 * only white space follows. value() picks a reader from the character at the cursor, and object()
 * and array() call it again one level deeper. The readers share the cursor pos and leave it just
 * past what they consumed, and fail() turns it into the line and column of the error.
 */
#include "platform/soap/JsonText.h"

#include "platform/soap/SoapError.h"

#include <QSet>
#include <QStringDecoder>

namespace soap {

// Compares names exactly. The pointer refers into members, so it lasts only while this node and
// its member list stay unchanged. A member whose value is JSON null still gives a pointer, to a
// node of kind Null.
const JsonNode *JsonNode::member(const QString &name) const
{
    for (const auto &m : members)
        if (m.first == name)
            return &m.second;
    return nullptr;
}

// The article is part of each phrase because expectKind() puts it straight into a sentence, as in
// "a text is expected, not a list".
QString JsonNode::kindName() const
{
    switch (kind) {
    case Kind::Null: return QStringLiteral("null");
    case Kind::Boolean: return QStringLiteral("true or false");
    case Kind::Number: return QStringLiteral("a number");
    case Kind::String: return QStringLiteral("a text");
    case Kind::Array: return QStringLiteral("a list");
    case Kind::Object: return QStringLiteral("an object");
    }
    return {};
}

namespace {

class Parser
{
public:
    Parser(const QString &text, int maxDepth) : s(text), maxDepth(maxDepth) {}

    JsonNode document()
    {
        JsonNode root = value(0);
        space();
        if (pos < s.size())
            fail(QStringLiteral("text after the JSON value"));
        return root;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        int line = 1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < pos && i < s.size(); ++i)
            if (s[i] == QLatin1Char('\n')) {
                ++line;
                lineStart = i + 1;
            }
        throw SoapError(SoapError::Kind::Usage, QStringLiteral("JSON line %1, column %2: %3")
                                                    .arg(line)
                                                    .arg(pos - lineStart + 1)
                                                    .arg(what));
    }

    void space()
    {
        while (pos < s.size() && (s[pos] == QLatin1Char(' ') || s[pos] == QLatin1Char('\t') ||
                                  s[pos] == QLatin1Char('\n') || s[pos] == QLatin1Char('\r')))
            ++pos;
    }

    bool take(QLatin1String word)
    {
        if (QStringView(s).mid(pos, word.size()) != word)
            return false;
        pos += word.size();
        return true;
    }

    JsonNode value(int depth)
    {
        // The root is depth 0, so with a maxDepth of 2 the text [[[1]]] fails at the 1, which is
        // depth 3. The limit also bounds the recursion and thus the stack it uses.
        if (depth > maxDepth)
            fail(QStringLiteral("values nested deeper than %1 levels").arg(maxDepth));
        space();
        if (pos >= s.size())
            fail(QStringLiteral("the text ends where a value is expected"));
        JsonNode n;
        const QChar c = s[pos];
        if (c == QLatin1Char('{')) {
            object(n, depth);
        } else if (c == QLatin1Char('[')) {
            array(n, depth);
        } else if (c == QLatin1Char('"')) {
            n.kind = JsonNode::Kind::String;
            n.text = string();
        } else if (c == QLatin1Char('-') || c.isDigit()) {
            n.kind = JsonNode::Kind::Number;
            n.text = number();
        } else if (take(QLatin1String("true"))) {
            n.kind = JsonNode::Kind::Boolean;
            n.boolean = true;
        } else if (take(QLatin1String("false"))) {
            n.kind = JsonNode::Kind::Boolean;
        } else if (take(QLatin1String("null"))) {
            n.kind = JsonNode::Kind::Null;
        } else {
            fail(QStringLiteral("unexpected character '%1'").arg(c));
        }
        return n;
    }

    // Past an opening bracket: true when the closing one follows at once.
    bool opensEmpty(char close)
    {
        ++pos;
        space();
        return skip(close);
    }

    // After an item: true at the closing bracket, false past a comma.
    bool closesAfterItem(char close)
    {
        space();
        // After a comma the caller's loop reads another item, so a trailing comma as in [1,] fails
        // there: value() meets the bracket where an item must start.
        if (skip(','))
            return false;
        if (skip(close))
            return true;
        fail(QStringLiteral("',' or '%1' is expected").arg(QLatin1Char(close)));
    }

    bool skip(char c)
    {
        if (pos >= s.size() || s[pos] != QLatin1Char(c))
            return false;
        ++pos;
        return true;
    }

    void object(JsonNode &n, int depth)
    {
        n.kind = JsonNode::Kind::Object;
        if (opensEmpty('}'))
            return;
        QSet<QString> names;
        do {
            space();
            if (pos >= s.size() || s[pos] != QLatin1Char('"'))
                fail(QStringLiteral("a member name in quotes is expected"));
            const qsizetype at = pos;
            QString name = string();
            if (names.contains(name)) {
                pos = at;
                fail(QStringLiteral("member \"%1\" given twice").arg(name));
            }
            space();
            if (!skip(':'))
                fail(QStringLiteral("':' is expected"));
            // The set must take its copy before the name is moved into the node.
            names.insert(name);
            n.members.emplace_back(std::move(name), value(depth + 1));
        } while (!closesAfterItem('}'));
    }

    void array(JsonNode &n, int depth)
    {
        n.kind = JsonNode::Kind::Array;
        if (opensEmpty(']'))
            return;
        do
            n.items.push_back(value(depth + 1));
        while (!closesAfterItem(']'));
    }

    // Checks the JSON number grammar but converts nothing: -12.50e+3 comes back exactly as
    // written. value() calls it only with a minus or a digit at pos, so the first read is in
    // bounds.
    QString number()
    {
        const qsizetype start = pos;
        auto digits = [&] {
            const qsizetype from = pos;
            while (pos < s.size() && s[pos] >= QLatin1Char('0') && s[pos] <= QLatin1Char('9'))
                ++pos;
            if (pos == from)
                fail(QStringLiteral("a digit is expected"));
        };
        if (s[pos] == QLatin1Char('-'))
            ++pos;
        if (pos < s.size() && s[pos] == QLatin1Char('0'))
            ++pos;   // no leading zeros in JSON
        else
            digits();
        if (pos < s.size() && s[pos] == QLatin1Char('.')) {
            ++pos;
            digits();
        }
        if (pos < s.size() && (s[pos] == QLatin1Char('e') || s[pos] == QLatin1Char('E'))) {
            ++pos;
            if (pos < s.size() && (s[pos] == QLatin1Char('+') || s[pos] == QLatin1Char('-')))
                ++pos;
            digits();
        }
        return s.mid(start, pos - start);
    }

    int hex4()
    {
        int v = 0;
        // pos moves with each digit, so a failure points at the bad one. For 00e9 v goes 0, 0, 14,
        // 233. Past the end c is 0, which is no hex digit and fails too.
        for (int i = 0; i < 4; ++i, ++pos) {
            const char16_t c = pos < s.size() ? s[pos].unicode() : 0;
            const int value = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (value < 0)
                fail(QStringLiteral("four hex digits are expected after \\u"));
            v = v * 16 + value;
        }
        return v;
    }

    // Builds the unescaped text one UTF-16 unit at a time, so escapes for the two halves of a
    // surrogate pair join into one character. Expects pos on the opening quote and leaves it past
    // the closing one.
    QString string()
    {
        ++pos;   // the opening quote
        QString out;
        while (true) {
            if (pos >= s.size())
                fail(QStringLiteral("the text ends inside a string"));
            const QChar c = s[pos++];
            if (c == QLatin1Char('"'))
                return out;
            if (c.unicode() < 0x20) {
                --pos;
                fail(QStringLiteral("a control character must be escaped in a string"));
            }
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            if (pos >= s.size())
                fail(QStringLiteral("the text ends inside a string"));
            switch (s[pos++].unicode()) {
            case '"': out += QLatin1Char('"'); break;
            case '\\': out += QLatin1Char('\\'); break;
            case '/': out += QLatin1Char('/'); break;
            case 'b': out += QChar(0x8); break;
            case 'f': out += QChar(0xC); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            // A lone surrogate is kept as it is: whoever writes it out decides.
            case 'u': out += QChar(char16_t(hex4())); break;
            default:
                --pos;
                fail(QStringLiteral("unknown escape \\%1").arg(s[pos]));
            }
        }
    }

    const QString s;
    const int maxDepth;
    // Index into s in UTF-16 units. It goes back only right before fail(), to mark the error.
    qsizetype pos = 0;
};

} // namespace

JsonNode parseJson(const QByteArray &text, int maxDepth)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoding happens as the result is stored in the QString, so hasError() means something
    // only after this line. Stateless makes a sequence cut off at the end an error rather than
    // input awaiting more.
    const QString decoded = decoder.decode(text);
    if (decoder.hasError())
        throw SoapError(SoapError::Kind::Usage, QStringLiteral("the JSON text is not UTF-8"));
    // A byte order mark is not JSON; some editors write one all the same.
    QStringView view(decoded);
    if (view.startsWith(QChar(0xFEFF)))
        view = view.mid(1);
    return Parser(view.toString(), maxDepth).document();
}

} // namespace soap
