#pragma once

#include <QString>

#include <cstdint>

// The amount of money in Russian words, as written on payment documents:
// "Одна тысяча двести тридцать четыре рубля 56 копеек".
QString AmountInWords(double amount);
