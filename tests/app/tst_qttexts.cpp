/*
 * Checks that the translator loadCzechQtTexts() fills turns the standard context menu of a real
 * line edit into Czech.
 */
#include "app/qttexts.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTranslator>

#include <memory>

class TestQtTexts : public QObject
{
    Q_OBJECT

private slots:
    void entryMenuReadsCzech();
};

// Under the tests' C locale, as under any other.
void TestQtTexts::entryMenuReadsCzech()
{
    QTranslator translator;
    QVERIFY(loadCzechQtTexts(translator));
    // Installed before the menu is created, since the menu takes its texts at that moment.
    QApplication::installTranslator(&translator);
    QLineEdit entry(QStringLiteral("42"));
    const std::unique_ptr<QMenu> menu(entry.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        // Drops the shortcut after the tab and the mnemonic sign: "&Undo\tCtrl+Z" would become
        // "Undo".
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0).remove(u'&'));
    }
    QCOMPARE(texts,
             (QStringList { "Zpět", "Znovu", "Vyjmout", "Kopírovat", "Vložit", "Smazat",
                            "Vybrat vše" }));
}

QTEST_MAIN(TestQtTexts)
#include "tst_qttexts.moc"
