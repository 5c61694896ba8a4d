#pragma once

#include <QString>

// Entry masks as the program writes them ("99.99", "aa.aa.aaaa", twenty "9"s): "9" an optional
// digit, "0" a required digit, "a" an optional letter or digit, "A" a required one, "l"/"L" a
// letter, "c"/"C" any character, "#" a digit or sign, "\" the next character literally; an
// optional ";..." tail is ignored. Everything else is a literal. Returns the same mask in
// QLineEdit::inputMask terms, with "_" as the blank; an empty mask gives an empty text.
QString toQtInputMask(const QString &mask);
