#include "face/prerenderedfaces.h"
#include "face/trefomatface.h"
#include "face/trefomaticon.h"

#include <QTest>

class TestTrefomatIcon : public QObject
{
    Q_OBJECT

private slots:
    void carriesTheFacesItWouldDraw();
    void drawsAnyOtherSize();
};

// The faces built into the program are the drawing's own, to the byte: a window manager
// gets the same icon as from the drawing.
void TestTrefomatIcon::carriesTheFacesItWouldDraw()
{
    const QList<int> sizes = prerenderedFaceSizes();
    QCOMPARE(sizes, (QList<int> { 16, 32, 48 }));
    for (const int size : sizes) {
        const QImage drawn = trefomatFace(size);
        const QImage carried = prerenderedFace(size);
        QCOMPARE(carried.format(), drawn.format());
        QCOMPARE(carried.colorTable(), drawn.colorTable());
        QCOMPARE(carried, drawn);
        QCOMPARE(trefomatIcon().pixmap(size).toImage(), QPixmap::fromImage(drawn).toImage());
    }
}

void TestTrefomatIcon::drawsAnyOtherSize()
{
    QVERIFY(prerenderedFace(64).isNull());
    QCOMPARE(trefomatIcon().pixmap(64).toImage(), QPixmap::fromImage(trefomatFace(64)).toImage());
}

QTEST_MAIN(TestTrefomatIcon)
#include "tst_trefomaticon.moc"
