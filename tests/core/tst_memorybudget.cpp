#include "concurrency/MemoryBudget.h"
#include "qr-reader-ffi/ReadMemory.h"

#include <QTest>

static constexpr qint64 MiB = 1024 * 1024;

class TestMemoryBudget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void budgetForReads_data();
    void budgetForReads();
    void readsInFlight_data();
    void readsInFlight();
    void thisMachineIsKnown();
};

void TestMemoryBudget::budgetForReads_data()
{
    QTest::addColumn<qint64>("physical");
    QTest::addColumn<qint64>("budget");
    QTest::newRow("a workstation keeps 1 GiB") << 64 * 1024 * MiB << 1024 * MiB;
    QTest::newRow("a small laptop, a quarter") << 2 * 1024 * MiB << 512 * MiB;
    QTest::newRow("memory unknown") << qint64(0) << 1024 * MiB;
}

void TestMemoryBudget::budgetForReads()
{
    QFETCH(qint64, physical);
    QFETCH(qint64, budget);
    QCOMPARE(MemoryBudget::forReads(physical), budget);
}

void TestMemoryBudget::readsInFlight_data()
{
    QTest::addColumn<int>("cores");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<qint64>("qrLimit");
    QTest::addColumn<int>("reads");
    QTest::newRow("default mode, 16 cores") << 16 << 1024 * MiB << qint64(1500) << 16;
    QTest::newRow("Maximize Accuracy, 16 cores") << 16 << 1024 * MiB << qint64(0) << 3;
    QTest::newRow("Maximize Accuracy, 2 cores") << 2 << 1024 * MiB << qint64(0) << 2;
    QTest::newRow("2 GiB machine, 8 cores") << 8 << 512 * MiB << qint64(0) << 1;
    QTest::newRow("less than one read still reads") << 4 << 10 * MiB << qint64(1500) << 1;
}

void TestMemoryBudget::readsInFlight()
{
    QFETCH(int, cores);
    QFETCH(qint64, budget);
    QFETCH(qint64, qrLimit);
    QFETCH(int, reads);
    QCOMPARE(MemoryBudget::tasksWithin(cores, budget, peakMemoryOfRead(qrLimit)), reads);
}

void TestMemoryBudget::thisMachineIsKnown()
{
    // Every platform this builds for can tell; 0 would silently fall back.
    QVERIFY(MemoryBudget::physicalMemory() > 256 * MiB);
}

QTEST_GUILESS_MAIN(TestMemoryBudget)
#include "tst_memorybudget.moc"
