#pragma once

class QTranslator;

// Loads Qt's own texts in Czech, such as those of the entry field's menu: the game speaks
// Czech whatever the user's locale. False where the translation is not installed.
bool loadCzechQtTexts(QTranslator &translator);
