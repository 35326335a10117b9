// Two estimators under their own logins on one server: an edit made from a
// dialog opened before a colleague saved, and an undo of what a colleague
// changed since, are refused with what is there now, and leave the
// colleague's work as it is; an undo that touches nothing of theirs goes
// through.

#include "serverfixture.h"
#include "sheet/model/sheettypedline.h"
#include "sheet/store/sheetstore.h"
#include "sheetfixtures.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A typed line with a fixed caption and unit, so turns differ only in the formula.
Calculation line(const QString &formula)
{
    return SheetTypedLine::calculation(QStringLiteral("垫层"), QStringLiteral("m³"), formula);
}

// Id of the current project's section with this name, created when absent. Because the lookup is
// by name, A and B asking for different names land in different sections.
qint64 sectionNamed(SheetStore &store, const QString &name)
{
    for (const SheetSection &section : store.sections(store.currentProject())) {
        if (section.name == name)
            return section.id;
    }
    return store.createSection(store.currentProject(), name);
}

// Name of the item's section within the current project. An empty string comes back when that
// section is not among the current project's.
QString sectionOf(SheetStore &store, qint64 item)
{
    const qint64 id = store.item(item).sectionId;
    for (const SheetSection &section : store.sections(store.currentProject())) {
        if (section.id == id)
            return section.name;
    }
    return QString();
}

// What A and B do to the item, in order; A's last change is what must be
// refused (or go through), and what the item shows afterwards.
struct Turns
{
    // run returns the outcome of A's or B's last change. shown reads the value the row compares
    // afterwards, through the reader's store.
    std::function<bool(SheetStore &a, SheetStore &b, qint64 item)> run;
    std::function<QString(SheetStore &store, qint64 item)> shown;
};

} // namespace

// Needed so that QTest can carry Turns in a data column and QFETCH can read it back.
Q_DECLARE_METATYPE(Turns)

class TestServerColleagues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void lastChangeIsChecked_data();
    void lastChangeIsChecked();

private:
    // The store is opened but its state is not checked here. A login that fails would show up in
    // the turns instead.
    std::unique_ptr<SheetStore> open(const QString &user)
    {
        auto store = std::make_unique<SheetStore>(m_fixture.server(user));
        store->open();
        return store;
    }

    ServerFixture m_fixture;
};

void TestServerColleagues::initTestCase()
{
    SERVER_FIXTURE_START(m_fixture);
}

void TestServerColleagues::init()
{
    QString error;
    QVERIFY2(m_fixture.freshTables(&error), qPrintable(error));
}

void TestServerColleagues::lastChangeIsChecked_data()
{
    QTest::addColumn<Turns>("turns");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("told"); // in the refusal
    QTest::addColumn<QString>("shown");

    // Each reader takes only the field its row changes: the item remark, the first input text, or
    // the section name.
    const auto remark = [](SheetStore &s, qint64 item) { return s.item(item).remark; };
    const auto formula = [](SheetStore &s, qint64 item) {
        return s.item(item).inputTexts.value(0);
    };
    const auto section = [](SheetStore &s, qint64 item) { return sectionOf(s, item); };

    QTest::newRow("typed line saved from a dialog opened before a colleague saved")
        << Turns{[](SheetStore &a, SheetStore &b, qint64 item) {
                     // opened stands for B's dialog: the version B read before A's save. a.item()
                     // makes A read the item first, so A's own replace is not stale.
                     const qint64 opened = b.item(item).version;
                     a.item(item);
                     if (!a.replaceItem(item, line(QStringLiteral("3.6*2.4*0.15"))))
                         return true; // not the change under test: fail below
                     // B's window reads A's change meanwhile; its dialog does not.
                     b.rows();
                     // onVersion(opened) asks the server to refuse unless the item is still at the
                     // version the dialog saw. A's save has already moved that version.
                     return b.replaceItem(item, line(QStringLiteral("3.6*2.4*0.10")),
                                          SheetExpectation::onVersion(opened));
                 },
                 formula}
        << false << QStringLiteral("别人") << QStringLiteral("3.6*2.4*0.15");
    QTest::newRow("备注 typed into an editor opened before a colleague's")
        << Turns{[](SheetStore &a, SheetStore &b, qint64 item) {
                     b.rows();
                     // The editor opens on the version B's rows last showed, which is before A's
                     // remark.
                     const qint64 opened = b.seenVersion(item);
                     a.rows();
                     a.setItemRemark(item, QStringLiteral("Z5"));
                     b.rows();
                     // B has re-read the rows, but the expectation still names the old version, so
                     // the remark is refused and A's Z5 stays.
                     return b.setItemRemark(item, QStringLiteral("L4"),
                                            SheetExpectation::onVersion(opened));
                 },
                 remark}
        << false << QStringLiteral("别人") << QStringLiteral("Z5");
    QTest::newRow("undo of a 备注 a colleague changed since")
        << Turns{[](SheetStore &a, SheetStore &b, qint64 item) {
                     a.rows();
                     // A's first remark expects no remark before it, as an undo record would.
                     a.setItemRemark(item, QStringLiteral("Z5"),
                                     SheetExpectation::remarkIs(QString()));
                     b.rows();
                     b.setItemRemark(item, QStringLiteral("L5"));
                     a.rows();
                     // A's undo expects Z5, but B has since written L5. The refusal quotes L5, and
                     // L5 stays.
                     return a.setItemRemark(item, QString(),
                                            SheetExpectation::remarkIs(QStringLiteral("Z5")));
                 },
                 remark}
        << false << QStringLiteral("“L5”") << QStringLiteral("L5");
    QTest::newRow("undo of a first 备注: back to none")
        << Turns{[](SheetStore &a, SheetStore &, qint64 item) {
                     a.rows();
                     a.setItemRemark(item, QStringLiteral("一层"));
                     // An undo of A's own first remark: the remark is still the expected value, so
                     // it goes through and leaves an empty remark.
                     return a.setItemRemark(item, QString(),
                                            SheetExpectation::remarkIs(QStringLiteral("一层")));
                 },
                 remark}
        << true << QString() << QString();
    QTest::newRow("undo of a move a colleague moved on")
        << Turns{[](SheetStore &a, SheetStore &b, qint64 item) {
                     // The places before the move are what the undo puts back.
                     const QVector<SheetPlace> places = a.places({item});
                     const qint64 there = sectionNamed(a, QStringLiteral("A区"));
                     a.moveItems({item}, there);
                     b.moveItems({item}, sectionNamed(b, QStringLiteral("B区")));
                     SheetExpectation left;
                     // The undo expects the item still in A's section. B has moved it to another
                     // section, so it is refused.
                     left.sections.insert(item, there);
                     return a.restorePlaces(places, left);
                 },
                 section}
        << false << QStringLiteral("“B区”") << QStringLiteral("B区");
    QTest::newRow("undo of a move after a colleague's 备注: goes through")
        << Turns{[](SheetStore &a, SheetStore &b, qint64 item) {
                     const QVector<SheetPlace> places = a.places({item});
                     const qint64 there = sectionNamed(a, QStringLiteral("A区"));
                     a.moveItems({item}, there);
                     // B changes only the remark, which the move's expectation does not look at,
                     // so the undo still passes and the item returns to its starting section.
                     b.setItemRemark(item, QStringLiteral("L5"));
                     SheetExpectation left;
                     left.sections.insert(item, there);
                     return a.restorePlaces(places, left);
                 },
                 section}
        << true << QString() << QStringLiteral("未分部位");
    QTest::newRow("undo and redo of a recalculation of an item with a row deleted")
        << Turns{[](SheetStore &a, SheetStore &, qint64) {
                     const qint64 pipe =
                         a.addItem(pipeCalculation(QStringLiteral("100")), a.currentSection());
                     // Clears the first of the new item's result rows, leaving two shown rows.
                     a.clear(a.resultIds({pipe}).mid(0, 1));
                     const auto figures = [&a, pipe] {
                         QStringList shown;
                         for (const SheetResult &result : a.item(pipe).results)
                             shown << result.caption + QLatin1Char(' ') + result.text;
                         return shown;
                     };
                     const QStringList was = figures();
                     // As the window keeps it: every row, each back in its place.
                     const Calculation before = a.keptCalculation(pipe);
                     const Calculation after = pipeCalculation(QStringLiteral("200"));
                     // Recalculate, undo expecting the recalculated form, then redo expecting the
                     // original. The shown figures must match before and after the undo, and must
                     // stay at two rows, so the cleared row is not brought back. The test item
                     // itself is untouched, so the formula shown is its original one.
                     return a.replaceItem(pipe, after) &&
                            a.replaceItem(pipe, before, SheetExpectation::calculationIs(after)) &&
                            figures() == was && was.size() == 2 &&
                            a.replaceItem(pipe, after, SheetExpectation::calculationIs(before));
                 },
                 formula}
        << true << QString() << QStringLiteral("3.6*2.4*0.2");
    QTest::newRow("undo of a typed line a colleague changed since")
        << Turns{[](SheetStore &a, SheetStore &b, qint64 item) {
                     a.rows();
                     // The calculation as A last read it, which the undo should restore.
                     const Calculation before = a.item(item).calculation();
                     const Calculation after = line(QStringLiteral("1*2"));
                     a.replaceItem(item, after);
                     b.rows();
                     b.replaceItem(item, line(QStringLiteral("1*3")));
                     a.rows();
                     // The undo expects A's 1*2, but B's 1*3 is there now. The refusal quotes 1*3,
                     // and 1*3 stays.
                     return a.replaceItem(item, before, SheetExpectation::calculationIs(after));
                 },
                 formula}
        << false << QStringLiteral("1*3") << QStringLiteral("1*3");
}

void TestServerColleagues::lastChangeIsChecked()
{
    QFETCH(Turns, turns);
    QFETCH(bool, done);
    QFETCH(QString, told);
    QFETCH(QString, shown);
    // Two separate logins, so the server sees two estimators and not one user twice.
    const std::unique_ptr<SheetStore> a = open(QStringLiteral("writer"));
    const std::unique_ptr<SheetStore> b = open(QStringLiteral("colleague"));
    // Every row's turns start from this item, which is added by A to A's current section.
    const qint64 item = a->addItem(line(QStringLiteral("3.6*2.4*0.2")), a->currentSection());
    QVERIFY(item != 0);
    QCOMPARE(turns.run(*a, *b, item), done);
    // Either store may be the one refused, depending on the row, so the expected text may be in
    // either error.
    if (!done)
        QVERIFY2(a->lastError().contains(told) || b->lastError().contains(told),
                 qPrintable(a->lastError() + QStringLiteral(" / ") + b->lastError()));
    // A reader store opened only after the turns, so the value shown comes from the server and not
    // from A's or B's memory.
    const std::unique_ptr<SheetStore> reader = open(QStringLiteral("reader"));
    QCOMPARE(turns.shown(*reader, item), shown);
    // Nothing is ever kept as NULL: a 备注 taken back to none is an empty text.
    QCOMPARE(m_fixture.count(QStringLiteral("SELECT count(*) FROM item WHERE remark IS NULL")),
             qint64(0));
}

QTEST_GUILESS_MAIN(TestServerColleagues)
#include "tst_servercolleagues.moc"
