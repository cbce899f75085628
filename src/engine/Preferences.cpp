/*
 * Keeps settings between starts in one QSettings store, each value under a fixed text key. Getters
 * convert what is stored on every call and setters write straight through, so nothing is cached
 * here beyond QSettings itself. Choices are stored as words and matched against name tables on the
 * way back; a word that matches none leaves the default in place. Lists share one pair of helpers
 * that split them into a path and a column. nameTheStore() has to run before a Preferences is
 * constructed, because QSettings takes the application's names at construction.
 */
#include "Preferences.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPreferences, "velmora.preferences")

static const QString formatKey = QStringLiteral("format");
// These texts are the stored format: changing one makes values saved under the old key
// unreachable.
static const QString orderKey = QStringLiteral("order");
static const QString cardPhotosKey = QStringLiteral("cardPhotos");
static const QString lastFolderKey = QStringLiteral("lastFolder");
// Never a value by itself: storedList() and storeList() append to it, giving "roster/path" and
// "roster/column" beside "roster/codePart".
static const QString rosterKey = QStringLiteral("roster");
static const QString cardListKey = QStringLiteral("cards/list");
static const QString cardsPerPageKey = QStringLiteral("cards/perPage");
static const QString cardPaperKey = QStringLiteral("cards/paper");
static const QString cardCaptionKey = QStringLiteral("cards/text");
static const QString rosterCodePartKey = QStringLiteral("roster/codePart");
static const QString rosterParameterKey = QStringLiteral("roster/parameter");

// The parts of a code by the words the store keeps them under.
static const std::pair<QStringView, CodeKeyRule::Part> codePartNames[] = {
    { u"whole", CodeKeyRule::Part::Whole },
    { u"first", CodeKeyRule::Part::FirstPart },
    { u"query", CodeKeyRule::Part::QueryParameter },
};
static const QString dismissedRunKey = QStringLiteral("dismissedRun");

void Preferences::nameTheStore()
{
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
}

QString Preferences::defaultFormat()
{
    // format() does not fall back to this; it returns std::nullopt and leaves the choice to the
    // caller.
    return QStringLiteral("{qr} {file-name}");
}

std::optional<QString> Preferences::format() const
{
    if (!_settings.contains(formatKey)) return std::nullopt;
    const QVariant value = _settings.value(formatKey);
    // toString() on a list of several texts gives an empty text, which would pass for a format
    // stored empty.
    if (value.typeId() != QMetaType::QString) {
        qCWarning(lcPreferences) << "Ignoring a stored format that is not text:" << value;
        return std::nullopt;
    }
    return value.toString();
}

void Preferences::setFormat(const QString& format)
{
    _settings.setValue(formatKey, format);
}

ShootOptions Preferences::shootOptions() const
{
    // What this version does not know, a later one wrote: the default stands.
    ShootOptions options;
    // Each of the two falls back separately, so an unknown order does not cost a valid card photos
    // choice.
    options.order
        = ShootOptions::named(ShootOptions::orderNames(), _settings.value(orderKey).toString()).value_or(options.order);
    options.cardPhotos = ShootOptions::named(ShootOptions::cardPhotosNames(), _settings.value(cardPhotosKey).toString())
                             .value_or(options.cardPhotos);
    return options;
}

void Preferences::setShootOptions(const ShootOptions& options)
{
    // Stored by name, not by enum number, so reordering the enumerators leaves saved choices
    // intact.
    _settings.setValue(orderKey, ShootOptions::nameOf(ShootOptions::orderNames(), options.order));
    _settings.setValue(cardPhotosKey, ShootOptions::nameOf(ShootOptions::cardPhotosNames(), options.cardPhotos));
}

QString Preferences::lastFolder() const
{
    return _settings.value(lastFolderKey).toString();
}

void Preferences::setLastFolder(const QString& folder)
{
    _settings.setValue(lastFolderKey, folder);
}

// A list is kept as its path and column under one key each.
static Preferences::StoredList storedList(const QSettings& settings, const QString& key)
{
    return { settings.value(key + QStringLiteral("/path")).toString(),
        settings.value(key + QStringLiteral("/column")).toString() };
}

static void storeList(QSettings& settings, const QString& key, const Preferences::StoredList& list)
{
    // Both keys are written even when empty, so a list without a column does not inherit the
    // previous list's.
    settings.setValue(key + QStringLiteral("/path"), list.path);
    settings.setValue(key + QStringLiteral("/column"), list.column);
}

Preferences::StoredList Preferences::rosterList() const
{
    return storedList(_settings, rosterKey);
}

void Preferences::setRosterList(const StoredList& list)
{
    storeList(_settings, rosterKey, list);
}

CodeKeyRule Preferences::rosterCodeRule() const
{
    CodeKeyRule rule;
    const QString part = _settings.value(rosterCodePartKey).toString();
    // A missing key reads as empty text, which matches no row, and the rule keeps its default
    // part.
    for (const auto& [name, named] : codePartNames) {
        if (name == part) rule.part = named;
    }
    // The parameter is read for this part alone: a rule saved as "first" with parameter "id" comes
    // back without "id".
    if (rule.part == CodeKeyRule::Part::QueryParameter) rule.parameter = _settings.value(rosterParameterKey).toString();
    return rule;
}

void Preferences::setRosterCodeRule(const CodeKeyRule& rule)
{
    for (const auto& [name, part] : codePartNames) {
        // A part without a row in codePartNames writes nothing and the earlier word stays, so a
        // new part needs its row there.
        if (part == rule.part) _settings.setValue(rosterCodePartKey, name.toString());
    }
    _settings.setValue(rosterParameterKey, rule.parameter);
}

Preferences::StoredList Preferences::cardList() const
{
    return storedList(_settings, cardListKey);
}

void Preferences::setCardList(const StoredList& list)
{
    storeList(_settings, cardListKey, list);
}

int Preferences::cardsPerPage() const
{
    // Text that is no number also gives 0; the range is not checked here.
    return _settings.value(cardsPerPageKey).toInt();
}

void Preferences::setCardsPerPage(int perPage)
{
    _settings.setValue(cardsPerPageKey, perPage);
}

QString Preferences::cardPaper() const
{
    return _settings.value(cardPaperKey).toString();
}

void Preferences::setCardPaper(const QString& paper)
{
    _settings.setValue(cardPaperKey, paper);
}

std::optional<QString> Preferences::cardCaption() const
{
    // Tells a caption never stored from one stored empty, which toString() alone would merge.
    if (!_settings.contains(cardCaptionKey)) return std::nullopt;
    return _settings.value(cardCaptionKey).toString();
}

void Preferences::setCardCaption(const QString& caption)
{
    _settings.setValue(cardCaptionKey, caption);
}

QString Preferences::dismissedRun() const
{
    return _settings.value(dismissedRunKey).toString();
}

void Preferences::setDismissedRun(const QString& id)
{
    _settings.setValue(dismissedRunKey, id);
}
