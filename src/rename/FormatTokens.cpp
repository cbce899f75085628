/*
 * Finds the brace tokens in a rename format and replaces them with one file's values. The table
 * that all() builds once gives each token's name, its fill function and its check of arguments,
 * and nextOf() is the scanner behind every search. filled() rewrites the text one token at a time
 * in table order, while occurrences() and withoutTokens() work on the format as typed. Text in
 * braces that no token accepts stays as it is.
 */
#include "FormatTokens.h"

#include <algorithm>
#include <optional>

namespace FormatTokens {

// "{seq:3}" writes 001; wider than a name would ever want is no width.
static constexpr int widestSequence = 9;

static Token token(
    QString name, QString label, QString description, QString (*fill)(const Values& values, const QString& argument))
{
    Token made;
    made.name = name;
    made.text = u'{' + name + u'}';
    made.label = std::move(label);
    made.description = std::move(description);
    made.fill = fill;
    return made;
}

static bool isColumn(const QString& column)
{
    return !column.trimmed().isEmpty();
}

// An empty width passes, so both {seq} and {seq:} count as the token. {seq:0} and {seq:12} are
// refused and stay in the name as typed.
static bool isWidth(const QString& width)
{
    if (width.isEmpty()) return true;
    // isDigit() also accepts the digits of other scripts; the comparison with '9' leaves only
    // ASCII ones.
    if (width.size() > 1 || !width[0].isDigit() || width[0].unicode() > u'9') return false;
    return width.toInt() >= 1 && width.toInt() <= widestSequence;
}

// Pads but never cuts: with width 3, 7 gives 007 and 1234 stays 1234.
static QString sequenceText(const Values& values, const QString& width)
{
    return QString::number(values.sequence).rightJustified(width.isEmpty() ? 0 : width.toInt(), u'0');
}

// The order of the rows matters: text that one token brings in is scanned again for the tokens
// below it, so moving a row can change names. Each Occurrence that occurrences() returns points
// into this list, which is never modified once built.
const QList<Token>& all()
{
    static const QList<Token> tokens = [] {
        Token qr = token(QStringLiteral("qr"), QStringLiteral("QR Data"),
            QStringLiteral("the text of the last QR code read"),
            [](const Values& values, const QString&) { return values.qr; });
        qr.fromValue = true;
        Token seq = token(QStringLiteral("seq"), QStringLiteral("Counter"),
            QStringLiteral("1, 2, 3... for the photos of one name; {seq:3}: 001"), sequenceText);
        seq.takes = isWidth;
        // A column that is not among the fields fills in as empty text.
        Token roster = token(QStringLiteral("roster"), QStringLiteral("Roster"),
            QStringLiteral("a column of the code's row on the roster"),
            [](const Values& values, const QString& column) { return values.fields.value(column.trimmed()); });
        roster.text = QStringLiteral("{roster:COLUMN}");
        roster.takes = isColumn;
        roster.fromValue = true;
        return QList<Token> {
            qr,
            token(QStringLiteral("file-name"), QStringLiteral("File Name"),
                QStringLiteral("the file's name without its extension"),
                [](const Values& values, const QString&) { return values.stem; }),
            token(QStringLiteral("file-number"), QStringLiteral("File Number"),
                QStringLiteral("the last number in the file's name, as written"),
                [](const Values& values, const QString&) { return values.fileNumberText; }),
            seq,
            roster,
        };
    }();
    return tokens;
}

// The name must be in the table: the search result is dereferenced without a check for the end.
static const Token& named(QStringView name)
{
    const QList<Token>& tokens = all();
    return *std::find_if(tokens.cbegin(), tokens.cend(), [name](const Token& token) { return token.name == name; });
}

const Token& value()
{
    return named(u"qr");
}

const Token& rosterField()
{
    return named(u"roster");
}

const Token& sequence()
{
    return named(u"seq");
}

// Built from name rather than text, because the roster's text carries the placeholder COLUMN.
QString textOf(const Token& token, const QString& argument)
{
    return argument.isEmpty() ? u'{' + token.name + u'}' : QStringLiteral("{%1:%2}").arg(token.name, argument);
}

// The occurrence of token that starts at from or after it, in text.
static std::optional<Occurrence> nextOf(const Token& token, const QString& text, qsizetype from)
{
    // Only a prefix: "{seq" also matches the start of "{sequel}", so the character after it
    // decides.
    const QString opening = u'{' + token.name;
    for (qsizetype start = text.indexOf(opening, from); start >= 0; start = text.indexOf(opening, start + 1)) {
        const qsizetype after = start + opening.size();
        if (after >= text.size()) return std::nullopt;
        if (text[after] == u'}') {
            // {roster} alone is passed over here, since isColumn() refuses an empty argument.
            if (!token.takes || token.takes({})) return Occurrence { &token, {}, start, after + 1 - start };
            continue;
        }
        if (text[after] != u':' || !token.takes) continue;
        const qsizetype closing = text.indexOf(u'}', after + 1);
        // With no closing brace from here on, no later occurrence could be complete either.
        if (closing < 0) return std::nullopt;
        const QString argument = text.mid(after + 1, closing - after - 1);
        if (token.takes(argument)) return Occurrence { &token, argument, start, closing + 1 - start };
    }
    return std::nullopt;
}

QList<Occurrence> occurrences(const QString& format)
{
    QList<Occurrence> found;
    for (const Token& token : all()) {
        for (std::optional<Occurrence> next = nextOf(token, format, 0); next;
             next = nextOf(token, format, next->start + next->size))
            found.append(*next);
    }
    std::sort(found.begin(), found.end(), [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
    // "{roster:{qr}}" is one token: the first to open wins the text it spans.
    QList<Occurrence> apart;
    for (const Occurrence& occurrence : std::as_const(found)) {
        // In "{roster:{qr}}" the roster token covers 0 to 11, up to the first closing brace, so
        // {qr} at 8 is dropped and the last brace remains plain text.
        if (apart.isEmpty() || occurrence.start >= apart.last().start + apart.last().size) apart.append(occurrence);
    }
    return apart;
}

// Looks for this token alone, so it also finds the {qr} inside "{roster:{qr}}" that occurrences()
// leaves out.
bool holds(const QString& format, const Token& token)
{
    return nextOf(token, format, 0).has_value();
}

QStringList argumentsOf(const QString& format, const Token& token)
{
    QStringList arguments;
    for (std::optional<Occurrence> next = nextOf(token, format, 0); next;
         next = nextOf(token, format, next->start + next->size)) {
        // Trimmed as the roster's fill does, so {roster:Class} and {roster: Class } count as one
        // column.
        const QString argument = next->argument.trimmed();
        if (!arguments.contains(argument)) arguments.append(argument);
    }
    return arguments;
}

bool namesByValue(const QString& format)
{
    const QList<Token>& tokens = all();
    return std::any_of(
        tokens.cbegin(), tokens.cend(), [&](const Token& token) { return token.fromValue && holds(format, token); });
}

// With qr "A7" and sequence 3, "{qr}_{seq:2}" becomes "A7_{seq:2}" and then "A7_03".
QString filled(const QString& format, const Values& values)
{
    QString result = format;
    for (const Token& token : all()) {
        // Left to right, each occurrence replaced by its text as it is
        // inserted: what a value brings in is not looked at again by the
        // token that inserted it.
        QString next;
        qsizetype done = 0;
        // The offsets refer to result, which must stay unchanged until the whole pass is collected
        // in next.
        for (std::optional<Occurrence> found = nextOf(token, result, 0); found;
             found = nextOf(token, result, found->start + found->size)) {
            next += QStringView(result).mid(done, found->start - done);
            next += token.fill(values, found->argument);
            done = found->start + found->size;
        }
        // An occurrence is never empty, so 0 means that this token was not found.
        if (done == 0) continue;
        next += QStringView(result).mid(done);
        result = next;
    }
    return result;
}

QString withoutTokens(const QString& format)
{
    QString text = format;
    const QList<Occurrence> found = occurrences(format);
    // Removing from the right keeps the start offsets of the occurrences further left valid.
    for (auto occurrence = found.crbegin(); occurrence != found.crend(); ++occurrence)
        text.remove(occurrence->start, occurrence->size);
    return text;
}

} // namespace FormatTokens
