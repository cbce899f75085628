#include "Usage.h"

#include "files/ImageFormats.h"
#include "rename/FormatTokens.h"
#include "tools/PspaIndex.h"

namespace Usage {

QString general()
{
    return QStringLiteral("Usage: velmora-cli COMMAND [options] ...\n"
                          "\n"
                          "Renames photographs after the QR code pictured in them, with the engine of\n"
                          "the Velmora window, and makes sheets of QR cards.\n"
                          "\n"
                          "Commands:\n"
                          "  rename       read the photos' codes and rename the photos after them\n"
                          "  undo         take back a run, the window's or this program's\n"
                          "  cards        make a PDF of QR cards from a list\n"
                          "  export-pspa  write the last run's portraits and INDEX.TXT for a yearbook\n"
                          "\n"
                          "velmora-cli COMMAND --help tells more of each; velmora-cli --version\n"
                          "prints the version.\n"
                          "\n"
                          "Exit codes: one error gives one code, whichever command meets it.\n"
                          "  0    nothing failed\n"
                          "  1    a photo failed (it could not be read, its rename failed or would fail,\n"
                          "       undo could not take it back), or the report, sheet or PSPA folder\n"
                          "       could not be written, or there is no run to export, or the QR reader\n"
                          "       library is missing\n"
                          "  2    a usage error, said in one line before any photo is read or renamed:\n"
                          "       an unknown option or value, a path, list or roster that is not there\n"
                          "       or cannot be read, a CSV list or table roster without the column\n"
                          "       named, a format that would rename nothing, a report, sheet or PSPA\n"
                          "       folder that may not or cannot be written there, a PATH without image\n"
                          "       files\n"
                          "  130  stopped by Ctrl+C\n");
}

QString version()
{
    return QStringLiteral("velmora-cli " VELMORA_VERSION);
}

// The tokens of the format, one a line, from the token table.
static QString tokenLines()
{
    QString lines;
    for (const FormatTokens::Token& token : FormatTokens::all())
        lines += QStringLiteral("  %1 %2\n").arg(token.text, -22).arg(token.description);
    return lines;
}

// The image files a folder gives, from the format table, wrapped.
static QString imageExtensionLines()
{
    QString lines = QStringLiteral(" ");
    qsizetype width = 1;
    for (const QString& extension : ImageFormats::extensions()) {
        if (width + extension.size() + 1 > 78) {
            lines += QStringLiteral("\n ");
            width = 1;
        }
        lines += u' ' + extension;
        width += extension.size() + 1;
    }
    return lines + u'\n';
}

QString rename()
{
    return QStringLiteral("Usage: velmora-cli rename [options] PATH...\n"
                          "\n"
                          "Loads the photos of each PATH (a file, or a folder's image files, not its\n"
                          "subfolders), ordered by file number as the window orders them (or by\n"
                          "capture time), reads their QR codes and renames each photo after the last\n"
                          "code read before it.\n"
                          "\n"
                          "Options:\n"
                          "  --format TEXT          the rename format, e.g. \"{qr} {file-name}\"; the one\n"
                          "                         the window keeps by default\n"
                          "  --dry-run              print the new names, rename nothing\n"
                          "  --maximize-accuracy    read every photo at full size (slower)\n"
                          "  --roster FILE          the shoot's roster: plain text, one entry a line, or\n"
                          "                         a table (CSV, comma, semicolon or tab separated)\n"
                          "                         with a header row; names take its columns with\n"
                          "                         {roster:COLUMN}, and the codes read are checked\n"
                          "                         against it\n"
                          "  --roster-column NAME   the column of a table roster that holds the keys;\n"
                          "                         it makes a table of any FILE\n"
                          "  --code-part PART       what of a code is the key: whole (the default),\n"
                          "                         first (the part before \"|\"), or query:NAME (a\n"
                          "                         link's parameter NAME, as in https://...?id=10234)\n"
                          "  --report FILE.csv      write a CSV report of the run to FILE.csv\n"
                          "  --force                replace FILE.csv when a file is already there\n"
                          "  --order file-number|time\n"
                          "                         the order the photos are read in: by the number in\n"
                          "                         their names (the default) or by the time the camera\n"
                          "                         gives, for a shoot with several cameras\n"
                          "  --camera-offset BODY=SECONDS\n"
                          "                         with --order time: seconds to add to the times of\n"
                          "                         one camera body (its model or serial number, as its\n"
                          "                         photos give it); once a body\n"
                          "  --card-photos rename|leave|cards-folder\n"
                          "                         the photos of the cards: renamed like the photos\n"
                          "                         after them (the default), left as they are, or moved\n"
                          "                         into a folder _cards beside the photos\n"
                          "  --json                 one JSON object a line: one a file, then the summary\n"
                          "  -h, --help             this help\n"
                          "\n"
                          "Tokens of the format:\n")
        + tokenLines()
        + QStringLiteral("\n"
                         "A folder gives its files with these extensions, in any case:\n")
        + imageExtensionLines()
        + QStringLiteral("\n"
                         "Prints one line a file, OLD<TAB>NEW<TAB>QR<TAB>STATUS (NEW empty when the\n"
                         "file keeps its name; a tab, line break or backslash inside a field written\n"
                         "\\t, \\n, \\r or \\\\), then an empty line and the summary. STATUS is one of\n"
                         "renamed, would be renamed, unchanged, failed, not handled. Progress goes to\n"
                         "standard error when it is a terminal; Ctrl+C stops reading and lets the\n"
                         "renames already started finish. A run that renames is kept among the runs\n"
                         "the window keeps: velmora-cli undo takes it back, and so does the window's\n"
                         "History... While another Velmora window or velmora-cli renames, a run\n"
                         "renames nothing and says so.\n"
                         "\n"
                         "With --json each file is {\"type\":\"file\",\"path\",\"newPath\" (null when it\n"
                         "keeps its name),\"qr\",\"status\",\"reason\",\"card\",\"valueFrom\"}, a companion\n"
                         "(the other picture of a shot, a sidecar) naming its \"photo\" too, and the\n"
                         "end {\"type\":\"summary\",\"summary\",\"dryRun\",\"stopped\",\"files\",\"renamed\",\n"
                         "\"wouldBeRenamed\",\"unchanged\",\"failed\",\"notHandled\",\"heldBack\",\"cards\"},\n"
                         "with \"roster\" when one is given.\n"
                         "\n"
                         "A format that would rename nothing (no {qr} nor roster field, a root or a\n"
                         "\"..\" step, a character no file name may hold) is a usage error; a brace\n"
                         "token that is none is warned of on standard error and written as typed.\n"
                         "\n"
                         "The report is written whole, never through a link, over a photo or over\n"
                         "the roster; a file already there is replaced only with --force. A report\n"
                         "it will not or cannot write is a usage error, said before any photo is read.\n"
                         "\n"
                         "Exit codes: 0 nothing failed, 1 a file failed (or the report could not be\n"
                         "written), 2 a usage error (said before any photo is read), 130 stopped.\n");
}

QString undo()
{
    return QStringLiteral("Usage: velmora-cli undo [--run ID] [--include-changed] [--json]\n"
                          "       velmora-cli undo --list [--json]\n"
                          "\n"
                          "Takes back a run that renamed photos, made in the window or with velmora-cli\n"
                          "rename: the newest that can be taken back, or run ID. The last 20 runs are\n"
                          "kept; they go back newest first (an older one once no later run still holds\n"
                          "a photo it moved). Every photo still where the run put it goes back to its\n"
                          "old name, edited since or not, and the folders the run made go once they\n"
                          "are empty. A photo moved or replaced since the run is left alone, and so is\n"
                          "one that is probably the run's but was written anew (its picture data the\n"
                          "same, its file another), unless --include-changed is given.\n"
                          "\n"
                          "Options:\n"
                          "  --list                 print the runs kept, newest first:\n"
                          "                         ID<TAB>STARTED<TAB>FOLDER<TAB>PHOTOS<TAB>STATE, STATE\n"
                          "                         one of can be undone, undone, after a later run\n"
                          "  --run ID               take back run ID\n"
                          "  --include-changed      take back photos probably edited since the run too\n"
                          "  -h, --help             this help\n"
                          "\n"
                          "Prints one line a photo, NOW<TAB>BACK<TAB>QR<TAB>STATUS (BACK empty when it\n"
                          "stays), STATUS one of renamed back, failed, left alone; then an empty line\n"
                          "and the summary. With --json, {\"type\":\"file\",\"path\",\"back\",\"qr\",\n"
                          "\"status\"} a photo and {\"type\":\"summary\",\"summary\",\"planned\",\n"
                          "\"renamedBack\",\"failed\"} at the end; with --list --json, {\"type\":\"run\",\n"
                          "\"id\",\"started\",\"folder\",\"photos\",\"state\"} a run. A journal that cannot be\n"
                          "read whole is kept beside itself and named; the records of it that check\n"
                          "out are used all the same.\n"
                          "\n"
                          "Exit codes: 0 every photo is back (or there was no run to take back), 1 a\n"
                          "photo could not go back or was left alone, a journal could not be read, or\n"
                          "another Velmora window or velmora-cli is renaming; 2 a usage error.\n");
}

QString exportPspa()
{
    QString fields;
    for (const PspaIndex::Field field : PspaIndex::fields()) {
        if (PspaIndex::takesColumn(field)) fields += QStringLiteral("  %1\n").arg(PspaIndex::nameOf(field));
    }
    return QStringLiteral("Usage: velmora-cli export-pspa --roster FILE [options] OUT\n"
                          "\n"
                          "Writes the PSPA folder of the last run that renamed photos, made in the\n"
                          "window or with velmora-cli rename: OUT/INDEX.TXT, one record a pupil in\n"
                          "the PSPA layout (13 tab-separated fields: volume, image folder, image file\n"
                          "name, grade, last name, first name, homeroom, period, teacher name, track,\n"
                          "department, title, image size), and beside it the folders the run put the\n"
                          "photos in (\"Images\" where it made none), with one portrait a pupil: the\n"
                          "first photo renamed after them that is not their card. A portrait is a\n"
                          "hard link to the photo where the disk takes one, else a copy; the photos\n"
                          "stay where they are. OUT must be a new folder or an empty one.\n"
                          "\n"
                          "Options:\n"
                          "  --roster FILE          the roster the run named the photos after\n"
                          "  --roster-column NAME   the column of a table roster that holds the keys\n"
                          "  --code-part PART       what of a code is the key: whole, first, query:NAME\n"
                          "  --map COLUMN=FIELD     fill FIELD of each record from the roster's COLUMN,\n"
                          "                         e.g. --map Last=\"Last Name\" --map Class=Homeroom\n"
                          "  --volume NAME          the volume field (default VOL1)\n"
                          "  -h, --help             this help\n"
                          "\n"
                          "The fields --map fills:\n")
        + fields
        + QStringLiteral("\n"
                         "Exit codes: 0 written, 1 no run to export or the folder could not be\n"
                         "written, 2 a usage error, a roster that cannot be read or an OUT it will not\n"
                         "write.\n");
}

QString cards()
{
    return QStringLiteral("Usage: velmora-cli cards [options] LIST OUT.pdf\n"
                          "\n"
                          "Makes a PDF of QR cards, one card an entry of LIST: the code of exactly the\n"
                          "entry's text, the text printed beneath it, cut marks around the cards.\n"
                          "LIST is UTF-8: plain text, one entry a line, or CSV with --column.\n"
                          "\n"
                          "Options:\n"
                          "  --per-page N           cards a page: 1, 2, 4 or 8 (default 4)\n"
                          "  --page A4|Letter       the paper (default A4)\n"
                          "  --column NAME          the column of a CSV list that holds the entries\n"
                          "  --text TEXT            what each card of a CSV list prints, its columns as\n"
                          "                         {roster:COLUMN}: \"{roster:First} {roster:Last}\"; the\n"
                          "                         code holds the --column's entry (default: the entry)\n"
                          "  --force                replace OUT.pdf when a file is already there\n"
                          "  -h, --help             this help\n"
                          "\n"
                          "The sheet is written whole, never through a link, over a photo or over\n"
                          "LIST; a file already there is replaced only with --force.\n"
                          "\n"
                          "Exit codes: 0 written, 1 the sheet could not be written (an entry too long\n"
                          "for its card, a failed write), 2 a usage error: a LIST that is not there or\n"
                          "cannot be read, a CSV LIST without the column named, an OUT.pdf it will not\n"
                          "or cannot write.\n");
}

} // namespace Usage
