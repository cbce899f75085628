// The long-path form of Windows paths, as a table: a pure text rule, so it is
// checked on every platform; the file calls that use it are checked under
// Wine (scripts/check-windows.sh) and on Windows (tst_windows_files).
#include "WindowsPath.h"

#include <QTest>

class TestWindowsPath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void prefixesFullPaths_data()
    {
        QTest::addColumn<QString>("fullPath");
        QTest::addColumn<QString>("longPath");
        QTest::newRow("drive") << uR"(C:\Photos\card.jpg)"_qs << uR"(\\?\C:\Photos\card.jpg)"_qs;
        QTest::newRow("lower-case drive") << uR"(d:\x.jpg)"_qs << uR"(\\?\d:\x.jpg)"_qs;
        QTest::newRow("drive root") << uR"(E:\)"_qs << uR"(\\?\E:\)"_qs;
        QTest::newRow("non-ASCII") << u"C:\\Fotos \u00e9t\u00e9\\\u65e5\u672c.jpg"_qs
                                   << u"\\\\?\\C:\\Fotos \u00e9t\u00e9\\\u65e5\u672c.jpg"_qs;
        QTest::newRow("network share") << uR"(\\nas\photos\2024\card.jpg)"_qs
                                       << uR"(\\?\UNC\nas\photos\2024\card.jpg)"_qs;
        QTest::newRow("already long") << uR"(\\?\C:\Photos\card.jpg)"_qs << uR"(\\?\C:\Photos\card.jpg)"_qs;
        QTest::newRow("already long share") << uR"(\\?\UNC\nas\p\a.jpg)"_qs << uR"(\\?\UNC\nas\p\a.jpg)"_qs;
        QTest::newRow("device namespace") << uR"(\\.\PhysicalDrive0)"_qs << uR"(\\.\PhysicalDrive0)"_qs;
        QTest::newRow("drive-relative") << uR"(C:Photos\a.jpg)"_qs << uR"(C:Photos\a.jpg)"_qs;
        QTest::newRow("relative") << uR"(Photos\a.jpg)"_qs << uR"(Photos\a.jpg)"_qs;
        QTest::newRow("not a drive letter") << uR"(1:\a.jpg)"_qs << uR"(1:\a.jpg)"_qs;
        QTest::newRow("empty") << QString() << QString();
    }

    void prefixesFullPaths()
    {
        QFETCH(QString, fullPath);
        QFETCH(QString, longPath);
        QCOMPARE(QString::fromStdWString(winfile::withLongPathPrefix(fullPath.toStdWString())), longPath);
    }
};

QTEST_GUILESS_MAIN(TestWindowsPath)
#include "tst_windows_path.moc"
