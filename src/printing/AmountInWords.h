#pragma once

// The amount of money in Russian words, as written on payment documents:
// "Одна тысяча двести тридцать четыре рубля 56 копеек". Pure text work, no locale.

#include "ground/Value.h"

#include <QString>

// Grammatical gender of the counted unit.
constexpr int kGenderMasculine = 0; // один рубль
constexpr int kGenderFeminine = 1;  // одна тысяча
constexpr int kGenderNeuter = 2;    // одно

// Which form of a unit follows n: 0 after 1 ("рубль"), 1 after 2-4 ("рубля"), 2 after 0, 5-9
// and 11-19 ("рублей"). Negative n counts by its magnitude.
int PluralForm(qint64 n);

// 0 to 999 in words for the gender, single blanks between the words, "" for 0: 215 ->
// "двести пятнадцать", 205 -> "двести пять". Other n are taken
// by the last three digits of their magnitude.
QString TripletInWords(int gender, int n);

// n in words followed by the unit form that fits it (none when all three forms are empty),
// the words separated by single blanks: 1000 with the rouble forms gives "одна тысяча рублей",
// 101 "сто один рубль". 0 gives "ноль" and the form. Groups above the trillions
// take their own words (квадриллион, квинтиллион), so the whole 64-bit range reads correctly.
// A negative n is read as "минус " and its magnitude.
QString NumberInWords(qint64 n, int gender, const QString &form0, const QString &form1, const QString &form2);

// The amount written out: roubles in words, kopecks in two digits, first letter upper case,
// "Минус ..." for negatives. Kopecks are rounded on the decimal digits of the double (2.675
// has kopecks 68, not the 67 its binary value would give), a true half kopeck to even
// (0.125 -> 12); kopecks rounded up to 100 carry into the roubles. An amount that rounds to
// zero has no minus. NaN, the infinities and amounts whose roubles do not fit into a 64-bit
// integer cannot be written in words and give the empty text.
QString AmountInWords(double amount);
// The same for an exact amount.
QString AmountInWords(Money amount);

// True when a report template calls the amount-in-words function ("VeskSummaString", in any
// letter case).
bool IsAmountInWordsFunction(const QString &name);
